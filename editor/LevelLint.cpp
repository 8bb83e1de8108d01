/*
 * Builds a parsed field, searches it for what makes it impossible to win, and clears it again.
 * Both the star check and the monster check rest on reach, a breadth-first search over floor and
 * position: the hero's search may dig, a monster's may not. Problems are gathered as sentences, so
 * one fault does not hide the next.
 */
#include "editor/LevelLint.h"

#include <queue>
#include <set>
#include <typeinfo>
#include <utility>

#include "actors/Diamond.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Widget.h"
#include "world/Cell.h"
#include "world/EmptyCell.h"
#include "world/GameField.h"
#include "world/Tile.h"
#include "world/TileWithDownStaircase.h"
#include "world/TileWithUpStaircase.h"

namespace {

using Place = std::pair<int, int>;  // floor, position

// Where someone starting at `from` can stand or pass: along the floor over passable cells,
// up and down staircases, dropping through gaps; with `dig` also down through a hole dug
// in a breakable tile beside him. Positions passed over a gap count as visited (a widget
// there is taken on the way).
std::set<Place> reach(const GameField& field, Place from, bool dig) {
    // `seen` is the answer, `stood` the places already queued. They differ because a cell passed
    // over a gap is seen but not stood on; if someone can stand there by another way, it must
    // still be queued. Since `stood` lets a place in once, the search ends even where staircases
    // lead in circles.
    std::set<Place> seen{from};
    std::set<Place> stood{from};
    std::queue<Place> todo;
    todo.push(from);
    auto standAt = [&](Place p) {
        seen.insert(p);
        if (stood.insert(p).second) todo.push(p);
    };
    while (!todo.empty()) {
        const auto [f, p] = todo.front();
        todo.pop();
        for (int d : {-1, 1}) {
            const int np = p + d;
            Cell* next = field.cellAt(f, np);
            if (!next) continue;
            if (next->isPassable()) {
                seen.insert({f, np});
                standAt({field.landingFloor(f, np), np});
            }
            // A hole drops him to where a fall from the floor below ends. Floor 0 has nothing
            // under it, so it is left out.
            if (dig && f > 0 && dynamic_cast<Tile*>(next))
                standAt({field.landingFloor(f - 1, np), np});
        }
        Cell* here = field.cellAt(f, p);
        if (Cell* other = here ? here->partnerCell() : nullptr)
            standAt({other->floor, other->position});
    }
    return seen;
}

}  // namespace

std::vector<std::string> lintField(GameField& field) {
    std::vector<std::string> problems;
    if (field.floorLength > kMaxFloorLength)
        problems.push_back("the floors are " + std::to_string(field.floorLength) +
                           " cells long; at most " + std::to_string(kMaxFloorLength) +
                           " fit the screen");
    int heroes = 0;
    // Actor lines are the even ones; an 'M' in a floor line does not count.
    for (size_t i = 0; i < field.lines.size(); i += 2)
        for (char c : field.lines[i]) heroes += c == 'M';
    if (heroes != 1)
        problems.push_back("the field has " + std::to_string(heroes) + " \"M\", not one");

    field.build();
    for (int f = 0; f < field.floorCount; ++f)
        for (int p = 0; p < field.floorLength; ++p) {
            auto* foot = dynamic_cast<TileWithUpStaircase*>(field.cellAt(f, p));
            if (foot && !foot->partner)
                problems.push_back("the staircase foot at floor " + std::to_string(f) + ", pos " +
                                   std::to_string(p) + " has no top");
        }

    // Without an 'M' there is no start to search from, so the stars are not judged.
    if (heroObject && heroes > 0) {
        const std::set<Place> heroReach =
            reach(field, {heroObject->floor, heroObject->position}, true);
        for (Widget* widget : field.widgets)
            if (widget->mustCollect() && !heroReach.count({widget->floor, widget->position}))
                problems.push_back("the star at floor " + std::to_string(widget->floor) + ", pos " +
                                   std::to_string(widget->position) + " cannot be reached");
    }

    for (Monster* monster : field.monsters) {
        if (!monster->isMortal()) continue;
        const std::set<Place> floors = reach(field, {monster->floor, monster->position}, false);
        bool killable = false;
        // A hole at floor f drops the monster to the landing floor counted from f - 1. From floor
        // 3 with a landing at floor 1 the fall is 3 - 1 = 2 floors: enough for a threshold of 2,
        // not for 3. One such tile within its reach will do.
        for (const auto& [f, p] : floors) {
            if (f == 0 || !dynamic_cast<Tile*>(field.cellAt(f, p))) continue;
            if (f - field.landingFloor(f - 1, p) >= monster->killThreshold) {
                killable = true;
                break;
            }
        }
        if (!killable)
            problems.push_back("the monster at floor " + std::to_string(monster->floor) + ", pos " +
                               std::to_string(monster->position) + " needs a fall of " +
                               std::to_string(monster->killThreshold) +
                               " floors and has no tile to fall that far through");
    }
    // Runs last, since the checks above use the cells, widgets and monsters of the built field.
    field.clear();
    return problems;
}
