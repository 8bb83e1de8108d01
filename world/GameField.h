#pragma once
// One level: its text as parsed from the parameters file, and while it is played the world
// built from it (cells, staircases, monsters, widgets, ghosts), advanced once per game tick
// and asked by the actors about the floors.

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "world/Depths.h"

class Cell;
class ClipState;
class Ghost;
class Grubler;
class Monster;
class Route;
class Tile;
class Widget;

class GameField {
  public:
    GameField() = default;
    // Clears whatever world is still built.
    ~GameField();

    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    // An independent copy of the field as it stands: its text, and of a built field every
    // cell, hole, pole, the hero, the monsters, the widgets lying and in reserve, the ghosts,
    // with their sprites, scenarios and plans, the timers and the route-search stamps; every
    // link between them points into the copy. Made the current field (start's `currentField`
    // and `heroObject`, see playHere), the copy plays on exactly as the original would with
    // the same commands and the same random numbers.
    std::unique_ptr<GameField> copy() const;
    // A field of the same text and number, not built: what a game builds a level from.
    std::unique_ptr<GameField> unbuiltCopy() const;
    // Makes this the field the actors ask about (`currentField`) and its hero the hero
    // (`heroObject`), without starting anything.
    void playHere();

    // Reads the field text from just after its opening ":::" line up to and including its
    // closing ":::" line. Throws GameFieldException ("Line %d - ..." or "Level %d, floor %d,
    // pos %d - ...") on the first fault. Set levelNumber before.
    void parse(std::istream& in);
    // Creates the cells, staircases, monsters, widgets and the hero from the parsed text.
    // Throws GameFieldException on a bad symbol, staircase or widget letter.
    void build();

    // Makes this the current field and shows its cells and actors on the game window.
    void start();
    // Deletes the hero, the actors and the cells: the level can be built again.
    void clear();
    // One game tick: widget reappearance, then every monster, widget and ghost.
    void tick(uint32_t now);
    // The sprites' part of a game tick at world time `now`, after the actors': every sprite
    // on the stage shows its next frame when its time has come (ClipState::advance).
    void advanceClips(uint32_t now);
    // Every sprite of the level: the cells', the poles', the hero's, the monsters', the
    // widgets' lying on the level and the ghosts'. Sprites off the stage are visited too.
    void visitClips(const std::function<void(ClipState&)>& visit);
    void visitClips(const std::function<void(const ClipState&)>& visit) const;

    // The cell at (floor, pos); nullptr when pos is off the floor. A floor outside the field
    // throws std::out_of_range.
    Cell* cellAt(int floor, int pos) const;
    // Whether an actor may move into or across (floor, pos); false off the floor.
    bool isPassable(int floor, int pos) const;
    // Passable and with floor under foot.
    bool isWalkable(int floor, int pos) const;
    // Off the floor, or no floor there.
    bool isVoid(int floor, int pos) const;
    // The floor an actor at (floor, pos) comes to rest on, falling through holes and gaps.
    // The search stops at floor 0.
    int landingFloor(int floor, int pos) const;
    // Whether every position from posA to posB (either order) has floor and, with
    // respectBarriers, can be walked.
    bool isClearBetween(int floor, int posA, int posB, bool respectBarriers) const;
    // The first ghost whose centre is within 15 pixels of the monster's both ways.
    Ghost* ghostNear(const Monster* monster) const;
    // Whether a later monster of the same class and state stands almost on this one.
    bool sameKindNear(const Monster* monster) const;
    // Breadth-first route from start to target: one wave per cell, three waves per floor
    // of staircase. Fills route with at most maxSegments segments of the way found; false
    // (empty route) when there is none or start is target. Cells in stopSet are not entered;
    // barrier cells beside start are added to it.
    bool findRoute(Cell* start, Cell* target, Route& route, int maxSegments, bool respectBarriers,
                   std::set<Cell*>* stopSet);

    // The monster leaves the level: it is deleted, and the level may be won.
    void removeMonster(Monster* monster);
    // The widget was collected: kept in reserve if it comes back, else deleted; the level
    // may be won.
    void removeWidget(Widget* widget);
    // A dwarf died: a ghost appears where it stood.
    void addGhost(Monster* monster);
    // The ghost leaves the level and is deleted.
    void removeGhost(Ghost* ghost);
    // The hole of `tile` closed: every monster is told.
    void tileRestored(Tile* tile);
    // Brings one collected widget back to its place, chosen at random; nothing if none.
    void reappearWidget();

    // Sprite position of the cell at (floor, pos).
    int cellX(int pos) const { return 28 * pos + 8; }
    int cellY(int floor) const { return 114 * (floorCount - floor) + 4; }
    // Base of the depth band of a floor (world/Depths.h).
    int depthBase(int floor) const { return depths::floorBase(floorCount, floor); }

    Grubler* hero = nullptr;               // built from the field's text; owned
    int32_t floorCount = 0;                // 2 to 4
    int32_t floorLength = 0;               // cells per floor
    std::vector<std::string> lines;        // the field lines, top line first
    std::vector<std::vector<Cell*>> rows;  // floor 0 first, position 0 first; owned
    std::vector<Monster*> monsters;        // in creation order; owned
    std::vector<Widget*> widgets;          // lying on the level; owned
    std::vector<Widget*> reserveWidgets;   // collected, may come back; owned
    std::vector<Ghost*> ghosts;            // owned
    int32_t levelNumber = 0;               // 1-based
    int32_t widgetTimer = 0;               // ticks to the next reappearance test
    int32_t searchStamp = 0;               // number of the current route search

  private:
    bool won = false;  // the level has been won since it was built
    // The level is won when no mortal monster and no star is left.
    void testEndOfLevel();
    [[noreturn]] void positionError(int floor, int pos, const char* message) const;
};

// The field last started; the cells and the actors ask it about the floors.
extern GameField* currentField;

class OwnedField;
// The level the rules of this thread ask about: the level of a world stepped apart (playApart),
// else the current field.
GameField* fieldInPlay();
// The hero of that level: the level's own while a world is stepped apart, else `heroObject`.
Grubler* heroInPlay();
// While `level` is set, the rules on this thread ask it (a World that is not the installed one
// is being stepped) and leave the process's current field and hero alone; nullptr ends that.
// Returns the level it replaces.
const OwnedField* playApart(const OwnedField* level);
// Whether a world is being stepped apart on this thread.
bool playingApart();

// Lines read from the level section of the parameters file so far, by the level set and
// the field parser; it numbers the "Line %d" messages. Never reset by the game.
extern int32_t levelReaderLine;
// The next line of the level section, its newline dropped (empty at the end of the text),
// counted in levelReaderLine.
std::string readLevelLine(std::istream& in);
