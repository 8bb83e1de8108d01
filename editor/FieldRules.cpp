/*
 * Checks one edited field against the rules of play and returns a mark, a cell with a sentence,
 * for each breach found. Heroes, poles and the level's aim are checked on the symbols alone; only
 * with one hero and every pole top matched is the field parsed as a GameField and given to
 * lintField, whose messages are turned into marks. An empty list means that no breach was found.
 */
#include "editor/FieldRules.h"

#include <cstdio>
#include <sstream>

#include "data/GameFieldException.h"
#include "editor/LevelDocument.h"
#include "editor/LevelLint.h"
#include "world/GameField.h"

namespace {

// Symbols that a pole may pass through between its top and its foot.
bool open(char c) {
    return c == ' ' || c == '|';
}

}  // namespace

std::vector<RuleMark> fieldRuleMarks(const EditedField& field) {
    std::vector<RuleMark> marks;
    const int floors = field.floorCount(), length = field.floorLength();
    int heroes = 0;
    for (int f = 0; f < floors; ++f)
        for (int p = 0; p < length; ++p) heroes += field.actorAt(f, p) == 'M';
    bool poles = true;
    // Goes from the top floor down, so the marks of this pass come in that order; the editor's
    // rule line quotes the first mark of the list.
    for (int f = floors - 1; f >= 0; --f)
        for (int p = 0; p < length; ++p) {
            // With two heroes both are marked, as either could be the one to remove.
            if (heroes > 1 && field.actorAt(f, p) == 'M')
                marks.push_back(
                    {f, p,
                     "There are " + std::to_string(heroes) + " heroes; a field has exactly one."});
            const char c = field.floorAt(f, p);
            if (c == 'v') {
                // Walks down to the first symbol that is not open. With 'v' on floor 3, '|' on 2
                // and '-' on 1 it stops at 1 and reports a tile; running past floor 0 means there
                // is no foot.
                int g = f - 1;
                while (g >= 0 && open(field.floorAt(g, p))) --g;
                if (g < 0) {
                    marks.push_back({f, p, "This pole top has no foot below it."});
                    poles = false;
                } else if (field.floorAt(g, p) != '^') {
                    marks.push_back({f, p, "This pole top stands over a tile, not over a foot."});
                    poles = false;
                }
            } else if (c == '^') {
                // The same walk upwards. A foot without a top is marked but leaves poles true, so
                // it does not hold back the deeper checks.
                int g = f + 1;
                while (g < floors && open(field.floorAt(g, p))) ++g;
                if (g >= floors || field.floorAt(g, p) != 'v')
                    marks.push_back({f, p, "This pole foot has no top above it."});
            }
        }
    // A missing thing has no cell of its own, so the mark goes to the first cell of the top floor.
    if (heroes == 0) marks.push_back({floors - 1, 0, "The field has no hero: place one (M)."});
    // A level ends when its last star is taken and its last mortal monster has fallen.
    bool aim = false;
    for (int f = 0; f < floors; ++f)
        for (int p = 0; p < length; ++p) {
            const char c = field.actorAt(f, p);
            // '7' does not count: a field with only fire monsters still gets the mark below.
            aim = aim || c == 'd' || (c >= '1' && c <= '6');
        }
    if (!aim)
        marks.push_back({floors - 1, 0,
                         "Nothing here ends the level: place a star or a monster that can die."});
    if (heroes != 1 || !poles) return marks;

    // The deeper checks work on the field as the game builds it.
    GameField built;
    built.levelNumber = 1;
    std::istringstream in(field.body());
    try {
        built.parse(in);
        for (const std::string& problem : lintField(built)) {
            int f = 0, p = 0, fall = 0;
            // Recognises a problem by the wording lintField uses, so the two must change together.
            // A result of 2 means both numbers were read; a message that fits none of the three
            // forms adds no mark.
            if (std::sscanf(problem.c_str(), "the star at floor %d, pos %d", &f, &p) == 2)
                marks.push_back({f, p, "No way leads the hero to this star."});
            else if (std::sscanf(problem.c_str(),
                                 "the monster at floor %d, pos %d needs a fall of %d", &f, &p,
                                 &fall) == 3)
                marks.push_back({f, p,
                                 "This monster needs a fall of " + std::to_string(fall) +
                                     (fall == 1 ? " floor" : " floors") +
                                     " and no hole it can reach gives one."});
            else if (problem.find("cells long") != std::string::npos)
                marks.push_back({floors - 1, length - 1, "The field is wider than the screen."});
        }
    } catch (const GameFieldException& e) {
        // A field that does not parse keeps the marks found so far and gains the parser's own
        // message.
        built.clear();
        marks.push_back({floors - 1, 0, e.message()});
    }
    return marks;
}
