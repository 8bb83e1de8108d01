// The level text: what the parser and the builder accept, what they make of it,
// and the message of every fault.
#include <gtest/gtest.h>

#include <sstream>

#include "actors/Cup.h"
#include "actors/Diamond.h"
#include "actors/Grubler.h"
#include "actors/Heart.h"
#include "actors/MutableMonster.h"
#include "actors/Sandwich.h"
#include "actors/SimpleMonster.h"
#include "actors/UnvulnerableMonster.h"
#include "data/GameFieldException.h"
#include "tests/world/WorldTestSupport.h"
#include "world/EmptyCell.h"
#include "world/Staircase.h"
#include "world/Tile.h"
#include "world/TileUnvulnerable.h"
#include "world/TileWithDownStaircase.h"
#include "world/TileWithUpStaircase.h"

namespace {

struct FaultCase {
    const char* what;
    const char* text;  // everything after the opening ":::" line
    const char* message;
};

// Parses, then builds; the first fault's message, or "" when both succeed.
std::string firstFault(const char* text, int levelNumber) {
    // The counter is global and parse goes on counting from it, so without the reset the "Line N"
    // messages would depend on the cases run before.
    levelReaderLine = 0;
    std::istringstream in(text);
    GameField field;
    field.levelNumber = levelNumber;
    try {
        field.parse(in);
        field.build();
    } catch (const GameFieldException& e) {
        // heroObject is global and clear sets it back to null, so the field is cleared on both
        // ways out, also when build stops halfway.
        field.clear();
        return e.message();
    }
    field.clear();
    return "";
}

const FaultCase kFaults[] = {
    {"a well-formed field", ":    M     :\n:----------:\n:          :\n:----------:\n:::\n", ""},
    {"the text ends before the closing line",
     ":    M     :\n:----------:\n:          :\n:----------:\n", "Line 5 - Too short line"},
    {"a short line", ":    M     :\n:---:\n", "Line 2 - Too short line"},
    {"ten characters are still too short", ":    M   :\n", "Line 1 - Too short line"},
    {"no opening SEP", " :   M     :\n", "Line 1 - Line must begin with SEP"},
    {"no closing SEP", ":    M      \n", "Line 1 - Line must end with SEP"},
    {"an odd number of lines", ":    M     :\n:----------:\n:          :\n:::\n",
     "Line 4 - The game field must have the even number of lines"},
    {"one floor", ":    M     :\n:----------:\n:::\n", "Line 3 - No floors on the game field"},
    {"five floors",
     ":    M     :\n:----------:\n:          :\n:----------:\n:          "
     ":\n:----------:\n"
     ":          :\n:----------:\n:          :\n:----------:\n:::\n",
     "Line 11 - Too many floors on the game field"},
    {"a line of another length", ":    M     :\n:----------:\n:         :\n:----------:\n:::\n",
     "Level 7, floor 2, pos 0 - Bad floor length"},
    {"a bad floor symbol", ":    M     :\n:----------:\n:          :\n:---x------:\n:::\n",
     "Level 7, floor 0, pos 3 - Bad symbol in the game field"},
    {"a staircase top on the bottom floor",
     ":    M     :\n:----------:\n:          :\n:-v--------:\n:::\n",
     "Level 7, floor 0, pos 1 - Up- and downstairs discrepancy"},
    {"a staircase top over gaps only",
     ":    M     :\n:-v--------:\n:          :\n:- --------:\n:::\n",
     "Level 7, floor 1, pos 1 - Up- and downstairs discrepancy"},
    {"a staircase top over a plain tile",
     ":    M     :\n:-v--------:\n:          :\n:----------:\n:::\n",
     "Level 7, floor 1, pos 1 - Up- and downstairs non-coordination"},
    {"an unknown widget letter", ":    M  q  :\n:----------:\n:          :\n:----------:\n:::\n",
     "Bad widget: q"},
    {"free decoration in the actor line",
     ":  -|M089XZ:\n:----------:\n:          :\n:----------:\n:::\n", ""},
    {"a remark and a carriage return after the closing SEP",
     ":    M     : remark\n:----------:\r\n:          :\n:----------:\n::: "
     "end\n",
     ""},
};

TEST(FieldText, EveryFaultHasItsMessage) {
    for (const FaultCase& c : kFaults) EXPECT_EQ(firstFault(c.text, 7), c.message) << c.what;
}

TEST(FieldText, ParseKeepsTheContentBetweenTheSeparators) {
    levelReaderLine = 0;
    // The last SEP of a line closes it, so those before it belong to the content: ":ab:cd    M::"
    // keeps "ab:cd    M:", 11 characters. The other lines come out at the same length, which
    // floorLength reports.
    std::istringstream in(
        ":ab:cd    M:: remark\n:----------::\r\n:           "
        ":\n:-----------:\n:::x\nnext\n");
    GameField field;
    field.parse(in);
    ASSERT_EQ(field.lines.size(), 4u);
    EXPECT_EQ(field.lines[0], "ab:cd    M:");
    EXPECT_EQ(field.lines[1], "----------:");
    EXPECT_EQ(field.floorCount, 2);
    EXPECT_EQ(field.floorLength, 11);
    EXPECT_EQ(levelReaderLine, 5);
    // The closing line is consumed, whatever follows it on that line; nothing
    // more is read.
    std::string rest;
    // The stream has to stand at the start of the next line, since several fields follow each
    // other in one text.
    std::getline(in, rest);
    EXPECT_EQ(rest, "next");
}

TEST(FieldText, BuildMakesTheCellsAndActorsOfTheText) {
    FakeServices services;
    // Fewer than 3 lives, or the "h" would make no widget and the cup would move up to widgets[1].
    services.livesLeft = 2;
    auto field = parsedField({
        "  7       ",  // floor 2: actors, then cells
        "--v--v ---",  //
        " 1 4 c s  ",  // floor 1
        "  ^ |  ---",  //
        "M 3 6 d h ",  // floor 0
        "-----^--^-",
    });
    field->build();
    ASSERT_EQ(field->floorCount, 3);
    ASSERT_EQ(field->floorLength, 10);
    // The same "-" gives an unvulnerable tile on the bottom floor and a plain tile above it.
    EXPECT_NE(dynamic_cast<TileUnvulnerable*>(field->cellAt(0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<Tile*>(field->cellAt(1, 8)), nullptr);
    EXPECT_NE(dynamic_cast<EmptyCell*>(field->cellAt(1, 4)), nullptr);  // "|"
    EXPECT_NE(dynamic_cast<EmptyCell*>(field->cellAt(2, 6)), nullptr);
    // A position off either edge gives null, so a neighbour can be asked for and tested; a floor
    // out of range throws instead.
    EXPECT_EQ(field->cellAt(0, -1), nullptr);
    EXPECT_EQ(field->cellAt(0, 10), nullptr);
    EXPECT_THROW(field->cellAt(3, 0), std::out_of_range);

    // "v" over "^" spans one floor; "v" over a gap over "^" spans two.
    auto* top1 = dynamic_cast<TileWithDownStaircase*>(field->cellAt(2, 2));
    auto* foot1 = dynamic_cast<TileWithUpStaircase*>(field->cellAt(1, 2));
    ASSERT_TRUE(top1 && foot1);
    // Both ends point at each other and share one Staircase, whose span is the difference of their
    // floors: 2 - 1 = 1 here, 2 - 0 = 2 for the one at position 5.
    EXPECT_EQ(top1->partner, foot1);
    EXPECT_EQ(foot1->partner, top1);
    EXPECT_EQ(top1->staircase, foot1->staircase);
    EXPECT_EQ(foot1->staircase->span, 1);
    EXPECT_EQ(top1->otherEndFloor(), 1);
    auto* top2 = dynamic_cast<TileWithDownStaircase*>(field->cellAt(2, 5));
    ASSERT_TRUE(top2);
    EXPECT_EQ(top2->staircase->span, 2);
    EXPECT_EQ(top2->partner, field->cellAt(0, 5));
    EXPECT_EQ(top2->otherEndFloor(), 0);
    // Both upper floors have a plain tile at position 8. A foot without a top is no fault, unlike
    // a top without a foot.
    auto* lonelyFoot = dynamic_cast<TileWithUpStaircase*>(field->cellAt(0, 8));
    ASSERT_TRUE(lonelyFoot);
    EXPECT_EQ(lonelyFoot->partner, nullptr);  // a foot no top reaches

    ASSERT_NE(heroObject, nullptr);
    EXPECT_EQ(heroObject->floor, 0);
    EXPECT_EQ(heroObject->position, 0);

    // Floor 0 first, left to right.
    ASSERT_EQ(field->monsters.size(), 5u);
    EXPECT_NE(dynamic_cast<SimpleMonster*>(field->monsters[0]), nullptr);
    // The digit picks class and threshold: 3 gives a SimpleMonster with 3, 6 a MutableMonster with
    // 6 - 3 = 3, 4 one with 4 - 3 = 1, and 7 an UnvulnerableMonster with 100.
    EXPECT_EQ(field->monsters[0]->killThreshold, 3);
    EXPECT_NE(dynamic_cast<MutableMonster*>(field->monsters[1]), nullptr);
    EXPECT_EQ(field->monsters[1]->killThreshold, 3);
    EXPECT_EQ(field->monsters[2]->killThreshold, 1);
    EXPECT_EQ(field->monsters[2]->floor, 1);
    EXPECT_NE(dynamic_cast<MutableMonster*>(field->monsters[3]), nullptr);
    EXPECT_EQ(field->monsters[3]->killThreshold, 1);
    EXPECT_NE(dynamic_cast<UnvulnerableMonster*>(field->monsters[4]), nullptr);
    EXPECT_EQ(field->monsters[4]->killThreshold, 100);

    ASSERT_EQ(field->widgets.size(), 4u);
    EXPECT_NE(dynamic_cast<Diamond*>(field->widgets[0]), nullptr);
    EXPECT_NE(dynamic_cast<Heart*>(field->widgets[1]), nullptr);
    EXPECT_NE(dynamic_cast<Cup*>(field->widgets[2]), nullptr);
    EXPECT_NE(dynamic_cast<Sandwich*>(field->widgets[3]), nullptr);
    EXPECT_EQ(field->widgets[3]->floor, 1);
    EXPECT_EQ(field->widgets[3]->position, 7);
    field->clear();
    EXPECT_EQ(heroObject, nullptr);
    EXPECT_TRUE(field->rows.empty());
}

TEST(FieldText, AHeartOnlyForAPlayerShortOfLives) {
    FakeServices services;
    auto field = parsedField({"M   h     ", "----------", "          ", "----------"});
    // Lives are read when the field is built, not when the text is parsed: one parsed field gives
    // no heart at 3 lives and one heart at 2.
    for (int lives : {3, 2}) {
        services.livesLeft = lives;
        field->build();
        EXPECT_EQ(field->widgets.size(), lives < 3 ? 1u : 0u) << lives << " lives";
        field->clear();
    }
}

TEST(FieldText, ALevelBuildsTheSameEveryTimeWithAFreshHero) {
    auto field = parsedField({"M 1   d   ", "--v-------", "  M       ", "--^-------"});
    // The second round builds from the lines that parse left in the field. Anything clear forgot
    // would show up as doubled counts, such as 2 monsters instead of 1.
    for (int round = 0; round < 2; ++round) {
        field->build();
        // With two "M" the last one in building order (the upper floor) wins.
        ASSERT_NE(heroObject, nullptr);
        EXPECT_EQ(heroObject->floor, 1);
        EXPECT_EQ(heroObject->position, 0);
        EXPECT_EQ(field->monsters.size(), 1u);
        EXPECT_EQ(field->widgets.size(), 1u);
        EXPECT_EQ(field->rows.size(), 2u);
        field->clear();
        EXPECT_EQ(heroObject, nullptr);
    }
}

}  // namespace
