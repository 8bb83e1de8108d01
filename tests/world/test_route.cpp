// The route search of the clever monsters: breadth first, one wave per cell,
// three per floor of staircase, the first seeded way winning a tie.
#include <gtest/gtest.h>

#include "actors/Route.h"
#include "tests/world/WorldTestSupport.h"
#include "world/Cell.h"
#include "world/Tile.h"

namespace {

using Moves = std::vector<uint8_t>;
constexpr uint8_t U = Route::kUp, D = Route::kDown, L = Route::kLeft, R = Route::kRight;

struct RouteCase {
    const char* what;
    std::vector<std::string> rows;  // actor and floor lines, top floor first
    int fromFloor, fromPos, toFloor, toPos;
    int maxSegments;
    bool respectBarriers;
    bool found;
    Moves moves;
};

const std::vector<std::string> kTwoStairs = {
    "M         ",  //
    "----v-----",  //
    "          ",  //
    "----^-----",
};
const std::vector<std::string> kTwins = {
    "M          ",  //
    "---v---v---",  //
    "           ",  //
    "---^---^---",
};
const std::vector<std::string> kGap = {
    "M         ",  //
    "--- ------",  //
    "          ",  //
    "----------",
};

const RouteCase kRoutes[] = {
    {"a straight walk left", kTwoStairs, 1, 8, 1, 3, 3, false, true, {L, L, L, L, L}},
    {"a straight walk right", kTwoStairs, 0, 0, 0, 3, 3, false, true, {R, R, R}},
    {"up a staircase and on", kTwoStairs, 0, 1, 1, 7, 3, false, true, {R, R, R, U, R, R, R}},
    {"down a staircase", kTwoStairs, 1, 4, 0, 2, 3, false, true, {D, L, L}},
    {"one segment only", kTwoStairs, 0, 1, 1, 7, 1, false, true, {R, R, R}},
    {"two segments", kTwoStairs, 0, 1, 1, 7, 2, false, true, {R, R, R, U}},
    {"equal ways: the left one was seeded first",
     kTwins,
     0,
     5,
     1,
     5,
     3,
     false,
     true,
     {L, L, U, R, R}},
    {"a gap cuts the floor", kGap, 1, 0, 1, 6, 3, false, false, {}},
    {"to itself", kTwoStairs, 1, 2, 1, 2, 3, false, false, {}},
};

TEST(Route, WavesFindTheShortestWay) {
    for (const RouteCase& c : kRoutes) {
        auto field = parsedField(c.rows);
        field->build();
        Route route;
        route.add(R, 9);  // whatever was planned before is forgotten
        const bool found = field->findRoute(field->cellAt(c.fromFloor, c.fromPos),
                                            field->cellAt(c.toFloor, c.toPos), route, c.maxSegments,
                                            c.respectBarriers, nullptr);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(route.remaining(), c.moves) << c.what;
        field->clear();
    }
}

TEST(Route, BarriersAndTheStopSet) {
    auto field = parsedField({
        "M          ",  //
        "---v-------",  //
        "           ",  //
        "---^-------",
    });
    field->build();
    auto* cracked = dynamic_cast<Tile*>(field->cellAt(1, 6));
    ASSERT_NE(cracked, nullptr);
    cracked->holeState = Tile::kFirstCrack;
    Cell* start = field->cellAt(1, 5);
    Cell* target = field->cellAt(1, 8);
    Route route;

    // Without the barrier test a cracked tile further on is floor like any other.
    EXPECT_TRUE(field->findRoute(field->cellAt(1, 4), target, route, 3, false, nullptr));
    EXPECT_EQ(route.remaining(), (Moves{R, R, R, R}));
    // With it there is no way round on this floor.
    EXPECT_FALSE(field->findRoute(field->cellAt(1, 4), target, route, 3, true, nullptr));
    EXPECT_TRUE(route.remaining().empty());
    // Right beside the start it bars the way either way.
    EXPECT_FALSE(field->findRoute(start, target, route, 3, false, nullptr));

    // The barrier beside the start joins the stop set, and the stop set is never
    // entered.
    std::set<Cell*> stopSet;
    EXPECT_FALSE(field->findRoute(start, target, route, 1, false, &stopSet));
    EXPECT_EQ(stopSet, (std::set<Cell*>{cracked}));

    // A stopped cell on the way left sends the search down the staircase and
    // back.
    std::set<Cell*> avoid{field->cellAt(1, 2)};
    EXPECT_FALSE(field->findRoute(start, field->cellAt(1, 0), route, 3, false, &avoid));
    EXPECT_TRUE(field->findRoute(start, field->cellAt(0, 0), route, 3, false, &avoid));
    EXPECT_EQ(route.remaining(), (Moves{L, L, D, L, L, L}));
    field->clear();
}

TEST(Route, SearchesDoNotDisturbEachOther) {
    auto field = parsedField(kTwoStairs);
    field->build();
    Route first, second;
    ASSERT_TRUE(
        field->findRoute(field->cellAt(0, 1), field->cellAt(1, 7), first, 3, false, nullptr));
    ASSERT_TRUE(
        field->findRoute(field->cellAt(0, 1), field->cellAt(1, 7), second, 3, false, nullptr));
    EXPECT_EQ(first.remaining(), second.remaining());
    EXPECT_EQ(field->searchStamp, 2);
    field->clear();
}

}  // namespace
