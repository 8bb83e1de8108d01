// The HUD values: score and level counters, the lives display, the strength meter.

#include <gtest/gtest.h>

#include <vector>

#include "engine/OClip.h"
#include "shell/DigitalScreen.h"
#include "shell/ForceScreen.h"
#include "shell/LivesScreen.h"
#include "support_level.h"
#include "world/Strength.h"

namespace {

// Reads the frame each digit clip shows, left to right; the tests rely on frame n being the
// picture of digit n.
std::vector<int> shown(const DigitalScreen& screen) {
    std::vector<int> out;
    for (OClip* digit : screen.digits) out.push_back(digit->current);
    return out;
}

TEST(DigitalScreen, ShowsTheLowestDigitsWithLeadingZeros) {
    fixture::loadClips();
    // Four digits spaced 28 pixels apart, so 12345 loses its leading 1 and the last digit sits at
    // 694 + 84 = 778.
    DigitalScreen screen(nullptr, 694, 528, 4, 28, 12345);
    EXPECT_EQ(shown(screen), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(screen.digits[3]->absX, 694 + 3 * 28);
    EXPECT_EQ(screen.digits[3]->absY, 528);
    // 10000 shows as 0000, yet screen.value must keep the full number.
    const std::pair<int, std::vector<int>> cases[] = {
        {7, {0, 0, 0, 7}}, {0, {0, 0, 0, 0}}, {10000, {0, 0, 0, 0}}, {9999, {9, 9, 9, 9}}};
    for (const auto& [value, digits] : cases) {
        screen.show(value);
        EXPECT_EQ(shown(screen), digits) << value;
        EXPECT_EQ(screen.value, value);
    }
}

TEST(LivesScreen, ShowsOneFigurePerLifeUpToThree) {
    fixture::loadClips();
    // Made with one life, but all three figures must exist from the start, because setLives() only
    // switches their visibility.
    LivesScreen lives(nullptr, 294, 510, 1);
    ASSERT_EQ(lives.figures.size(), 3u);  // room for the lives a heart gives later
    EXPECT_EQ(lives.figures[2]->absX, 294 + 2 * 58);
    EXPECT_EQ(lives.figures[0]->current, 22);
    // The values jump up and down so that figures are both shown and hidden again; 5 is stored as
    // 3 and -1 as 0.
    const std::pair<int, int> cases[] = {{1, 1}, {5, 3}, {2, 2}, {0, 0}, {-1, 0}, {3, 3}};
    for (auto [set, stored] : cases) {
        lives.setLives(set);
        EXPECT_EQ(lives.lives, stored) << set;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lives.figures[i]->visible, i < stored) << set;
    }
}

TEST(ForceScreen, ShowsTheStrengthInUnitsOfLiquid) {
    fixture::loadClips();
    ForceScreen meter(nullptr, 12, 502);
    EXPECT_EQ(meter.maximum, 100);  // a bottle top 102 pixels high
    EXPECT_EQ(meter.bottleBottom->absY, 502 + 102);
    // 120 * 50 = 6000 ticks spread over 100 units gives 60 ticks a unit.
    Strength strength(meter.maximum, 100, 120, 50);
    EXPECT_EQ(strength.current, 100);
    EXPECT_EQ(strength.unitTicks, 60);
    meter.show(strength);
    // A full meter puts the liquid 2 pixels below the top of the bottle; each lost unit lowers it
    // by one pixel.
    EXPECT_EQ(meter.liquid->absY, 502 + 2);
    strength.addPercent(30);
    EXPECT_EQ(strength.current, 100);
    // 150 drops from 100 units: the last 50 must leave the value at 0 and not below.
    for (int i = 0; i < 150; ++i) strength.drop();
    EXPECT_EQ(strength.current, 0);
    EXPECT_EQ(strength.percent(), 0);
    meter.show(strength);
    EXPECT_EQ(meter.liquid->absY, 502 + 102);
    strength.setPercent(1);
    EXPECT_EQ(strength.percent(), 1);
    strength.setPercent(90);
    // 90 + 20 would be 110, so the result is capped at the maximum of 100.
    strength.addPercent(20);
    EXPECT_EQ(strength.current, 100);
    strength.setPercent(45);
    EXPECT_EQ(strength.current, 45);
    meter.show(strength);
    // With 45 units left the liquid starts 100 - 45 + 2 = 57 pixels down, at 559.
    EXPECT_EQ(meter.liquid->absY, 502 + 100 - 45 + 2);
}

TEST(Strength, RunsDownOneUnitEachTimeItsCountdownEnds) {
    Strength strength(100, 100, 120, 50);  // 60 ticks a unit
    // 59 ticks are one short of a unit, so nothing is lost until the next tick.
    for (int i = 0; i < 59; ++i) strength.tick();
    EXPECT_EQ(strength.current, 100);
    strength.tick();
    EXPECT_EQ(strength.current, 99);
    // 99 units remain at 60 ticks each, so 5940 more ticks empty the bottle exactly.
    for (int i = 0; i < 60 * 99; ++i) strength.tick();
    EXPECT_EQ(strength.current, 0);
    strength.tick();
    EXPECT_EQ(strength.current, 0) << "an empty bottle stays empty";
    const Strength copy = strength;
    EXPECT_EQ(copy, strength);
    EXPECT_EQ(Strength().percent(), 100) << "full before the game makes its meter";
}

}  // namespace
