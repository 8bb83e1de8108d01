// Window styles and alignment edges are bit sets: combining, masking and clearing their
// bits keeps the enum's type and gives the same numbers as the plain bits did.

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/OGraph.h"
#include "engine/OWindowSetup.h"

namespace {

using S = OWindowSetup;
using G = OGraph;

static_assert(std::is_same_v<decltype(S::styleNoCaption | S::styleBorder), S::Style>);
static_assert(std::is_same_v<decltype(G::alignLeft & G::alignTop), G::Align>);
static_assert(std::is_same_v<decltype(~G::alignLeft), G::Align>);
static_assert(sizeof(G::Align) == 1 && sizeof(S::Style) == 4, "the widths of the old fields");

TEST(EnumBits, CombinationsGiveTheNumbersOfTheirBits) {
    const struct {
        unsigned value, expected;
    } cases[] = {
        {S::styleNoCaption | S::styleFixedSize, 3},
        {S::styleNoCaption | S::styleFixedSize | S::styleBorder, 7},
        {S::styleBorder | S::styleBorder, 4},
        {G::alignLeft | G::alignRight | G::alignTop | G::alignBottom, 15},
        {G::alignTop | G::alignBottom, 12},
        {(G::alignLeft | G::alignBottom) & G::alignBottom, 8},
        {(G::alignLeft | G::alignBottom) & G::alignTop, 0},
        {S::Style(7) & ~S::styleFixedSize, 5},
        {G::Align(15) & ~G::alignLeft, 14},
        {unsigned(~G::alignLeft), 0xFE},  // stays in the byte of the field
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected);
}

TEST(EnumBits, CompoundAssignmentsChangeTheSetInPlace) {
    S::Style s = S::styleBorder;
    s |= S::styleNoCaption;
    EXPECT_EQ(s, 5u);
    s &= ~S::styleBorder;
    EXPECT_EQ(s, S::styleNoCaption);
    G::Align a{};
    a |= G::alignRight;
    a |= G::alignBottom;
    EXPECT_EQ(a, 10u);
    EXPECT_TRUE(a & G::alignRight);
    EXPECT_FALSE(a & G::alignLeft);
}

}  // namespace
