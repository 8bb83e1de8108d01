/*
 * Turns level text into cells and actors, steps them, finds routes between cells and decides when
 * the level is won. parse stores the text, build makes the objects from it and start places them;
 * after that tick runs the monsters, widgets and ghosts while advanceClips plays the sprites. The
 * field owns its cells and actors: clear deletes them, and copy makes a second field whose links
 * point at its own objects. While a level is set through playApart, build and start leave the
 * global field and hero alone, and fieldInPlay and heroInPlay answer from that level.
 */
#include "world/GameField.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "actors/ActorSupport.h"
#include "actors/Cup.h"
#include "actors/Diamond.h"
#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Heart.h"
#include "actors/Monster.h"
#include "actors/MutableMonster.h"
#include "actors/Route.h"
#include "actors/Sandwich.h"
#include "actors/SimpleMonster.h"
#include "actors/UnvulnerableMonster.h"
#include "actors/Widget.h"
#include "data/GameFieldException.h"
#include "data/ParameterStore.h"
#include "world/EmptyCell.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"
#include "world/OwnedField.h"
#include "world/Staircase.h"
#include "world/Tile.h"
#include "world/TileUnvulnerable.h"
#include "world/TileWithDownStaircase.h"
#include "world/TileWithUpStaircase.h"
#include "world/WorldRandom.h"

GameField* currentField = nullptr;
int32_t levelReaderLine = 0;

namespace {
// The level of the world being stepped apart on this thread, if one is.
thread_local const OwnedField* apartLevel = nullptr;
}  // namespace

// A level set on this thread hides currentField completely: if it holds no field, the answer is
// nullptr and not the global field.
GameField* fieldInPlay() {
    return apartLevel ? apartLevel->get() : currentField;
}

Grubler* heroInPlay() {
    if (!apartLevel) return heroObject;
    const GameField* level = apartLevel->get();
    return level ? level->hero : nullptr;
}

// Returns the level set before, so that a caller can restore it with a second call and such calls
// can nest. Only the pointer is kept, so the level must outlive its use here.
const OwnedField* playApart(const OwnedField* level) {
    const OwnedField* before = apartLevel;
    apartLevel = level;
    return before;
}

bool playingApart() {
    return apartLevel != nullptr;
}

namespace {

constexpr char SEP = ':';

[[noreturn]] void lineError(const char* message) {
    char text[200];
    std::snprintf(text, sizeof text, "Line %d - %s", levelReaderLine, message);
    throw GameFieldException(text);
}

int reappearancePeriod() {
    const ParameterStore& store = globalParameterStore();
    // The product is taken in 64 bits because two large settings could overflow an int, then
    // clamped: 60 and 25 give 1500 ticks, a negative product gives 0.
    const long long ticks = 1LL * store.getInt("Game:widgetAppearTime") * store.getInt("Game:fps");
    return static_cast<int>(std::clamp(ticks, 0LL, static_cast<long long>(INT_MAX)));
}

// One branch of a route search.
struct SearchEntry {
    // Index in searchTable of the branch this one grew from, -1 for a seed. Indices stay right
    // when the table grows and moves; pointers would not.
    int parent = -1;
    // Filled in only after the search has succeeded, along the winning chain.
    int next = -1;
    // The cell the branch has reached; origin stays where it began.
    Cell* cell = nullptr;
    Cell* origin = nullptr;
    int direction = 0;  // a Route move
    bool active = true;
    // Waves a staircase branch still has to wait before it comes out at the other end.
    int delay = 0;
    // Cells walked so far; a finished staircase counts as one step, however many floors it spans.
    int steps = 0;
};

// The table the route search grows its branches in; reused by every search of its thread, so
// that fields played on two threads at once search apart.
thread_local std::vector<SearchEntry> searchTable;

void addEntry(Cell* cell, int direction, int parent) {
    SearchEntry e;
    e.parent = parent;
    e.cell = cell;
    e.origin = cell;
    e.direction = direction;
    // A staircase costs as many waves as walking three cells per floor: 3 for one floor, 6 for
    // two. The search can therefore prefer a slightly longer walk to a climb.
    if (direction == Route::kUp || direction == Route::kDown)
        e.delay = 3 * std::abs(cell->otherEndFloor() - cell->floor);
    searchTable.push_back(e);
}

// Takes the item off the list without deleting it. The result tells the caller whether the list
// held it, so that only a listed object is deleted or moved on.
template <class T>
bool takeOut(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

// At the end of the stream this gives an empty line and still counts it; parse then rejects that
// line as too short, so a level without its ":::" line ends in an error and not in an endless
// loop.
std::string readLevelLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line)) line.clear();
    ++levelReaderLine;
    return line;
}

GameField::~GameField() {
    if (!rows.empty() || !monsters.empty() || !widgets.empty() || !reserveWidgets.empty() ||
        !ghosts.empty() || hero)
        clear();
    // The global pointer is dropped only when it is this field; another field may have taken over
    // by now.
    if (!playingApart() && currentField == this) currentField = nullptr;
}

// Always throws, so build never goes on with a null cell or staircase foot.
void GameField::positionError(int floor, int pos, const char* message) const {
    char text[200];
    std::snprintf(text, sizeof text, "Level %d, floor %d, pos %d - %s", levelNumber, floor, pos,
                  message);
    throw GameFieldException(text);
}

void GameField::parse(std::istream& in) {
    for (;;) {
        const std::string line = readLevelLine(in);
        if (line.compare(0, 3, ":::") == 0) break;
        if (line.size() <= 10) lineError("Too short line");
        if (line[0] != SEP) lineError("Line must begin with SEP");
        // The closing SEP is the last one among positions 1 to 200.
        size_t closing = 0;
        // Searching from the back drops whatever follows the closing separator: ":----------: top"
        // has it at index 11 and stores the ten dashes. A further ':' in the trailing text would
        // be taken as the closing one instead.
        const size_t last = std::min<size_t>(200, line.size() - 1);
        for (size_t i = last; i >= 1; --i) {
            if (line[i] == SEP) {
                closing = i;
                break;
            }
        }
        if (closing == 0) lineError("Line must end with SEP");
        lines.push_back(line.substr(1, closing - 1));
    }
    // Each floor takes two lines, first its actors and then its cells, so 2 to 4 floors mean 4 to
    // 8 lines.
    if (lines.size() % 2 != 0) lineError("The game field must have the even number of lines");
    floorCount = static_cast<int32_t>(lines.size() / 2);
    if (floorCount > 4) lineError("Too many floors on the game field");
    if (floorCount < 2) lineError("No floors on the game field");
    floorLength = static_cast<int32_t>(lines[0].size());
    // build indexes each line up to floorLength without checking, so all of them must be as long
    // as the first.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].size() != lines[0].size())
            positionError(static_cast<int>(i), 0, "Bad floor length");
}

void GameField::build() {
    won = false;
    for (int f = 0; f < floorCount; ++f) {
        const std::string& floorLine = lines[2 * (floorCount - 1 - f) + 1];
        const std::string& actorLine = lines[2 * (floorCount - 1 - f)];
        rows.emplace_back();
        for (int p = 0; p < floorLength; ++p) {
            Cell* cell = nullptr;
            switch (floorLine[p]) {
                case ' ':
                case '|':
                    cell = new EmptyCell(f, p);
                    break;
                case '-':
                    // Holes cannot be dug in the bottom floor.
                    if (f == 0)
                        cell = new TileUnvulnerable(f, p);
                    else
                        cell = new Tile(f, p);
                    break;
                case '^':
                    cell = new TileWithUpStaircase(f, p);
                    break;
                case 'v': {
                    // Looks down through empty cells for the foot; the first other cell must be
                    // one made from '^'. A 'v' on floor 2 over a gap on floor 1 and a '^' on floor
                    // 0 gives a span of 2.
                    int g = f - 1;
                    while (g >= 0 && dynamic_cast<EmptyCell*>(cellAt(g, p))) --g;
                    if (g < 0) positionError(f, p, "Up- and downstairs discrepancy");
                    auto* foot = dynamic_cast<TileWithUpStaircase*>(cellAt(g, p));
                    if (!foot) positionError(f, p, "Up- and downstairs non-coordination");
                    auto* top = new TileWithDownStaircase(f, p);
                    // Both ends point at this one object, so whatever replaces or deletes it has
                    // to update the two of them.
                    auto* staircase = new Staircase;
                    staircase->span = f - g;
                    staircase->lower = foot;
                    staircase->upper = top;
                    if (foot->staircase) {
                        // A second top over the same foot: the foot keeps the newest one.
                        if (foot->partner) foot->partner->staircase = nullptr;
                        delete foot->staircase;
                    }
                    foot->partner = top;
                    foot->staircase = staircase;
                    top->partner = foot;
                    top->staircase = staircase;
                    cell = top;
                    break;
                }
                default:
                    positionError(f, p, "Bad symbol in the game field");
            }
            rows.back().push_back(cell);

            const char a = actorLine[p];
            switch (a) {
                case 'M':
                    // A further 'M' moves the hero already made, so the last one met wins and
                    // there is never a second hero.
                    if (hero) {
                        hero->floor = f;
                        hero->position = p;
                    } else {
                        hero = new Grubler(f, p);
                    }
                    if (!playingApart()) heroObject = hero;
                    break;
                case '1':
                case '2':
                case '3':
                    monsters.push_back(new SimpleMonster(f, p, a - '0'));
                    break;
                case '4':
                case '5':
                case '6':
                    // The digits 4 to 6 become 1 to 3, the same range SimpleMonster gets from the
                    // digits 1 to 3.
                    monsters.push_back(new MutableMonster(f, p, a - '3'));
                    break;
                case '7':
                    monsters.push_back(new UnvulnerableMonster(f, p, 100));
                    break;
                case 'c':
                    widgets.push_back(new Cup(f, p));
                    break;
                case 'd':
                    widgets.push_back(new Diamond(f, p));
                    break;
                case 'h':
                    // With three lives or more the heart is left out of the level altogether.
                    if (actors::lives() < 3) widgets.push_back(new Heart(f, p));
                    break;
                case 's':
                    widgets.push_back(new Sandwich(f, p));
                    break;
                default:
                    // Only an unknown small letter is an error; other unknown characters, such as
                    // a space, place no actor.
                    if (a >= 'a' && a <= 'z')
                        throw GameFieldException(std::string("Bad widget: ") + a);
                    break;
            }
        }
    }
}

void GameField::start() {
    if (!playingApart()) currentField = this;
    searchStamp = 0;
    won = false;
    widgetTimer = reappearancePeriod();
    // Cells are numbered in depth from the end of the floor to its start: the last one stands at
    // the floor's base plus 50, and on a floor of 20 cells the first one at plus 69.
    for (int f = floorCount - 1; f >= 0; --f) {
        int depth = depthBase(f) + depths::kCells;
        for (int p = floorLength - 1; p >= 0; --p) {
            Cell* cell = rows.at(f)[p];
            cell->placeSprite(cellX(p), cellY(f), depth);
            ++depth;
        }
    }
    if (hero) {
        if (!playingApart()) heroObject = hero;
        hero->init(depthBase(hero->floor) + depths::kActorStart);
    }
    for (size_t i = 0; i < monsters.size(); ++i)
        monsters[i]->init(depthBase(monsters[i]->floor) + depths::kActorStart);
    for (size_t i = 0; i < widgets.size(); ++i)
        widgets[i]->init(depthBase(widgets[i]->floor) + depths::kWidget);
}

// Empties the field but keeps the text and its measures, so build can make the level again. Actors
// go before the cells, because the two are linked to each other.
void GameField::clear() {
    delete hero;  // no longer the hero of the game either
    hero = nullptr;
    auto deleteAll = [](auto& list) {
        // Each item leaves the list before it is deleted, so the list never holds a pointer to a
        // dead object while a destructor runs.
        while (!list.empty()) {
            auto* item = list.back();
            list.pop_back();
            delete item;
        }
    };
    deleteAll(widgets);
    deleteAll(reserveWidgets);
    deleteAll(ghosts);
    deleteAll(monsters);
    for (int f = static_cast<int>(rows.size()) - 1; f >= 0; --f) {
        std::vector<Cell*>& row = rows[f];
        for (int p = static_cast<int>(row.size()) - 1; p >= 0; --p) delete row[p];
        row.clear();
    }
    rows.clear();
}

void GameField::tick(uint32_t now) {
    // The timer starts afresh whether or not a widget came back, so a chance missed through enough
    // strength is not made up later.
    if (--widgetTimer == 0) {
        if (actors::strengthPercent() < 45) reappearWidget();
        widgetTimer = reappearancePeriod();
    }
    // An actor that leaves its list during its own tick moves the later ones up.
    for (size_t i = 0; i < monsters.size(); ++i) monsters[i]->tick(now);
    // The size is read again on every round because actors can join or leave meanwhile. A ghost
    // added during the monsters' ticks already gets its first tick in this same call. The hero is
    // not ticked here.
    for (size_t i = 0; i < widgets.size(); ++i) widgets[i]->tick(now);
    for (size_t i = 0; i < ghosts.size(); ++i) ghosts[i]->tick(now);
}

// Works in passes whose order matters: cells, then actors, then the actors' links to cells, then
// the cells' links to actors and staircases. A link can be translated only once the copy it should
// point at exists.
std::unique_ptr<GameField> GameField::copy() const {
    auto field = std::make_unique<GameField>();
    GameField& to = *field;
    to.floorCount = floorCount;
    to.floorLength = floorLength;
    to.lines = lines;
    to.levelNumber = levelNumber;
    to.widgetTimer = widgetTimer;
    to.searchStamp = searchStamp;
    to.won = won;

    // The copies first, then every link re-aimed from the original's objects to the copy's.
    to.rows.reserve(rows.size());
    for (const std::vector<Cell*>& row : rows) {
        to.rows.emplace_back();
        to.rows.back().reserve(row.size());
        for (const Cell* cell : row) to.rows.back().push_back(cell->copy());
    }
    // A cell stands at its own floor and position among the rows.
    auto cellOf = [this, &to](const Cell* cell) -> Cell* {
        // Finds the counterpart by place and not by a table. A cell that is not the one standing
        // at its own floor and position here becomes nullptr, so the copy never points into the
        // original field.
        if (!cell || cell->floor < 0 || size_t(cell->floor) >= rows.size()) return nullptr;
        const std::vector<Cell*>& row = rows[size_t(cell->floor)];
        const size_t at = size_t(cell->position);
        if (cell->position < 0 || at >= row.size() || row[at] != cell) return nullptr;
        return to.rows[size_t(cell->floor)][at];
    };
    // Pairs each original with its copy; actorOf searches it from the front, and an actor in none
    // of the lists becomes nullptr in the copy.
    std::vector<std::pair<const Actor*, Actor*>> actors;
    actors.reserve(monsters.size() + widgets.size() + reserveWidgets.size() + ghosts.size() + 1);
    auto copyAll = [&](const auto& from, auto& into) {
        into.reserve(from.size());
        for (const auto* actor : from) {
            auto* mine = static_cast<std::remove_const_t<std::remove_pointer_t<
                typename std::remove_reference_t<decltype(from)>::value_type>>*>(actor->copy());
            actors.emplace_back(actor, mine);
            into.push_back(mine);
        }
    };
    copyAll(monsters, to.monsters);
    copyAll(widgets, to.widgets);
    copyAll(reserveWidgets, to.reserveWidgets);
    copyAll(ghosts, to.ghosts);
    if (hero) {
        to.hero = static_cast<Grubler*>(hero->copy());
        actors.emplace_back(hero, to.hero);
    }
    for (auto& [original, mine] : actors) mine->aimAt(*original, cellOf);
    auto actorOf = [&actors](const Actor* actor) -> Actor* {
        if (!actor) return nullptr;
        for (const auto& [original, mine] : actors)
            if (original == actor) return mine;
        return nullptr;
    };

    for (size_t f = 0; f < rows.size(); ++f)
        for (size_t p = 0; p < rows[f].size(); ++p) {
            const Cell* original = rows[f][p];
            Cell* mine = to.rows[f][p];
            mine->hangingMonster = static_cast<Monster*>(actorOf(original->hangingMonster));
            mine->widgetHere = static_cast<Widget*>(actorOf(original->widgetHere));
            // Only the two ends of a staircase say they have one: no type test needed.
            if (mine->hasUpStaircase()) {
                auto* foot = static_cast<TileWithUpStaircase*>(mine);
                const auto* was = static_cast<const TileWithUpStaircase*>(original);
                foot->partner = static_cast<TileWithDownStaircase*>(cellOf(was->partner));
                foot->staircase = nullptr;
                // The foot is the end that makes the copy's staircase, a separate object with both
                // ends re-aimed, so the two fields never share one.
                if (was->staircase) {
                    foot->staircase = new Staircase(*was->staircase);
                    foot->staircase->lower =
                        static_cast<TileWithUpStaircase*>(cellOf(was->staircase->lower));
                    foot->staircase->upper =
                        static_cast<TileWithDownStaircase*>(cellOf(was->staircase->upper));
                }
            } else if (mine->hasDownStaircase()) {
                auto* top = static_cast<TileWithDownStaircase*>(mine);
                const auto* was = static_cast<const TileWithDownStaircase*>(original);
                top->partner = static_cast<TileWithUpStaircase*>(cellOf(was->partner));
                top->staircase = nullptr;  // the foot's copy is handed over below
            }
        }
    // A top shares its foot's staircase, when the foot's is the top's.
    for (size_t f = 0; f < rows.size(); ++f)
        for (size_t p = 0; p < rows[f].size(); ++p) {
            if (!rows[f][p]->hasDownStaircase()) continue;
            if (const auto* was = static_cast<const TileWithDownStaircase*>(rows[f][p]);
                was->staircase && was->staircase->lower) {
                auto* foot = static_cast<TileWithUpStaircase*>(cellOf(was->staircase->lower));
                // A top whose staircase is no longer the one its foot holds keeps the nullptr set
                // above, and is not tied to a staircase that belongs to another top.
                if (foot && foot->staircase && was->staircase->lower->staircase == was->staircase)
                    static_cast<TileWithDownStaircase*>(to.rows[f][p])->staircase = foot->staircase;
            }
        }
    return field;
}

// Carries over only the text, its measures and the level number: the result has no cells or actors
// until build and start are run on it.
std::unique_ptr<GameField> GameField::unbuiltCopy() const {
    auto field = std::make_unique<GameField>();
    field->floorCount = floorCount;
    field->floorLength = floorLength;
    field->lines = lines;
    field->levelNumber = levelNumber;
    return field;
}

// Field and hero change together, so the global hero always belongs to the global field. Unlike
// start, this does not ask whether a level is being played apart.
void GameField::playHere() {
    currentField = this;
    heroObject = hero;
}

namespace {

// Calls visit on every clip of the field: the cells' and their staircases', then the actors'.
// Every tick of every world goes through here, so it asks each cell with one virtual call.
template <typename Visit>
void eachClip(GameField& field, Visit&& visit) {
    for (auto& row : field.rows)
        for (Cell* cell : row) {
            visit(cell->sprite);
            if (ClipState* staircase = cell->staircaseSprite()) visit(*staircase);
        }
    if (field.hero) visit(field.hero->clip);
    for (Monster* monster : field.monsters) visit(monster->clip);
    // Widgets waiting in reserveWidgets are not visited, so their clips stand still until
    // reappearWidget lists them again.
    for (Widget* widget : field.widgets) visit(widget->clip);
    for (Ghost* ghost : field.ghosts) visit(ghost->clip);
}

}  // namespace

void GameField::advanceClips(uint32_t now) {
    eachClip(*this, [now](ClipState& clip) { clip.advance(now); });
}

void GameField::visitClips(const std::function<void(ClipState&)>& visit) {
    eachClip(*this, visit);
}

void GameField::visitClips(const std::function<void(const ClipState&)>& visit) const {
    // The cast only reuses the other overload; the visitor itself still receives each clip as
    // const.
    const_cast<GameField*>(this)->visitClips([&visit](ClipState& clip) { visit(clip); });
}

// A position off either end gives nullptr, so callers may probe the neighbours of an edge cell,
// but a floor that does not exist throws std::out_of_range. The row's own size is checked too, as
// a row is shorter than floorLength while build fills it.
Cell* GameField::cellAt(int floor, int pos) const {
    const std::vector<Cell*>& row = rows.at(static_cast<size_t>(floor));
    if (pos < 0 || pos >= floorLength || static_cast<size_t>(pos) >= row.size()) return nullptr;
    return row[static_cast<size_t>(pos)];
}

bool GameField::isPassable(int floor, int pos) const {
    const Cell* cell = cellAt(floor, pos);
    return cell && cell->isPassable();
}

// Passable is not enough here, since an empty cell is passable too: there must be ground to stand
// on.
bool GameField::isWalkable(int floor, int pos) const {
    const Cell* cell = cellAt(floor, pos);
    return cell && cell->isPassable() && !dynamic_cast<const EmptyCell*>(cell);
}

// Off the ends of a floor counts as void. A cell that is neither void nor walkable is a barrier, a
// distinction findRoute relies on.
bool GameField::isVoid(int floor, int pos) const {
    const Cell* cell = cellAt(floor, pos);
    return !cell || dynamic_cast<const EmptyCell*>(cell);
}

// Falling from floor 3 with open cells on floors 3 and 2 ends on floor 1. Floor 0 always holds,
// and a position off the level gives back the starting floor.
int GameField::landingFloor(int floor, int pos) const {
    int f = floor;
    while (f > 0) {
        const Cell* cell = cellAt(f, pos);
        if (!cell || !cell->canFallThrough()) break;
        --f;
    }
    return f;
}

// Both ends are tested too and may come in either order. Without respectBarriers only a void
// breaks the way; with it, an impassable cell does as well.
bool GameField::isClearBetween(int floor, int posA, int posB, bool respectBarriers) const {
    const int from = std::min(posA, posB);
    const int to = std::max(posA, posB);
    for (int p = from; p <= to; ++p) {
        if (isVoid(floor, p)) return false;
        if (respectBarriers && !isWalkable(floor, p)) return false;
    }
    return true;
}

Ghost* GameField::ghostNear(const Monster* monster) const {
    // Both differences must be below 15, so exactly 15 is already too far. With several ghosts in
    // reach the first in the list is returned.
    for (Ghost* ghost : ghosts)
        if (std::abs(ghost->centreX - monster->centreX) < 15 &&
            std::abs(ghost->centreY - monster->centreY) < 15)
            return ghost;
    return nullptr;
}

bool GameField::sameKindNear(const Monster* monster) const {
    auto it = std::find(monsters.begin(), monsters.end(), monster);
    if (it == monsters.end()) return false;
    // Only monsters later in the list are compared, so of two that overlap just the earlier one
    // gets true. The typeid test wants exactly the same class, not a shared base.
    for (++it; it != monsters.end(); ++it) {
        const Monster* other = *it;
        if (std::abs(other->centreX - monster->centreX) < 7 &&
            std::abs(other->centreY - monster->centreY) < 10 &&
            other->monsterState == monster->monsterState && typeid(*other) == typeid(*monster))
            return true;
    }
    return false;
}

// Searches in waves: every active branch moves one cell, or waits on its staircase, per wave, so
// the first to reach the target took the fewest waves. The route receives at most maxSegments
// leading segments, each a direction and a step count. It stays empty, with false returned, when
// there is no way, a cell is null or start is the target.
bool GameField::findRoute(Cell* start, Cell* target, Route& route, int maxSegments,
                          bool respectBarriers, std::set<Cell*>* stopSet) {
    route.clear();
    if (!start || !target || start == target) return false;
    // A new stamp makes the marks of earlier searches stale at once, without a pass over the cells
    // to reset them.
    ++searchStamp;
    searchTable.clear();

    const int floor = start->floor;
    const int pos = start->position;
    // A neighbour must be walkable to start a branch, even when respectBarriers is false. If it is
    // a barrier, it joins the caller's stopSet, which also keeps longer branches from walking into
    // it later in this search.
    if (isWalkable(floor, pos - 1))
        addEntry(start, Route::kLeft, -1);
    else if (stopSet && !isVoid(floor, pos - 1))
        stopSet->insert(cellAt(floor, pos - 1));
    if (isWalkable(floor, pos + 1))
        addEntry(start, Route::kRight, -1);
    else if (stopSet && !isVoid(floor, pos + 1))
        stopSet->insert(cellAt(floor, pos + 1));
    if (start->hasUpStaircase()) addEntry(start, Route::kUp, -1);
    if (start->hasDownStaircase()) addEntry(start, Route::kDown, -1);

    int winner = -1;
    while (winner < 0) {
        // Branches added during a wave wait for the next one, which keeps all of them in step.
        const size_t waveSize = searchTable.size();
        bool anyActive = false;
        for (size_t i = 0; i < waveSize && winner < 0; ++i) {
            if (!searchTable[i].active) continue;
            anyActive = true;
            SearchEntry& e = searchTable[i];
            Cell* next = nullptr;
            if (e.direction == Route::kUp || e.direction == Route::kDown) {
                // A delay of 3 lets two waves pass and comes out on the third.
                if (--e.delay > 0) continue;
                next = e.origin->partnerCell();
                if (!next) {
                    e.active = false;
                    continue;
                }
            } else {
                const int np = e.cell->position + (e.direction == Route::kLeft ? -1 : 1);
                const int nf = e.cell->floor;
                next = cellAt(nf, np);
                // The void test comes first, so a null cell is never looked up in stopSet. This
                // all comes before the test for the target, so a target in stopSet can be reached
                // only by staircase.
                if (isVoid(nf, np) || (respectBarriers && !isWalkable(nf, np)) ||
                    (stopSet && stopSet->count(next))) {
                    e.active = false;
                    continue;
                }
            }
            if (next == target) {
                e.cell = target;
                ++e.steps;
                winner = static_cast<int>(i);
                break;
            }
            // Another branch was here in this wave or an earlier one, so this one cannot do better
            // and ends.
            if (next->searchStamp == searchStamp) {
                e.active = false;
                continue;
            }
            e.cell = next;
            ++e.steps;
            next->searchStamp = searchStamp;
            // Copied out because addEntry may move the table, after which e must not be used.
            const int direction = e.direction;
            // A turn ends the branch and grows two from it: left and right after a staircase,
            // straight on and onto the staircase at one of its ends. The ended entry keeps its
            // step count as a finished segment.
            if (direction == Route::kUp || direction == Route::kDown) {
                e.active = false;
                addEntry(next, Route::kLeft, static_cast<int>(i));
                addEntry(next, Route::kRight, static_cast<int>(i));
            } else if (next->hasUpStaircase()) {
                e.active = false;
                addEntry(next, direction, static_cast<int>(i));
                addEntry(next, Route::kUp, static_cast<int>(i));
            } else if (next->hasDownStaircase()) {
                e.active = false;
                addEntry(next, direction, static_cast<int>(i));
                addEntry(next, Route::kDown, static_cast<int>(i));
            }
        }
        if (winner < 0 && !anyActive) return false;
    }

    // Link the winning branch forward from its seed, then take its first segments.
    int seed = winner;
    // Walking from position 2 to a foot at 5, up one floor and back to 3 makes the chain right 3,
    // up 1, left 2, found in the eighth wave (3 + 3 + 2). With maxSegments 2 the route holds just
    // right 3, up 1.
    while (searchTable[seed].parent >= 0) {
        const int parent = searchTable[seed].parent;
        searchTable[parent].next = seed;
        seed = parent;
    }
    searchTable[winner].next = -1;
    int segments = 0;
    for (int i = seed; i >= 0 && segments < maxSegments; i = searchTable[i].next, ++segments)
        route.add(searchTable[i].direction, searchTable[i].steps);
    return true;
}

// The monster is deleted here, so a monster that causes its own removal must not touch its members
// afterwards.
void GameField::removeMonster(Monster* monster) {
    if (takeOut(monsters, monster)) delete monster;
    testEndOfLevel();
}

void GameField::removeWidget(Widget* widget) {
    if (takeOut(widgets, widget)) {
        // A widget that comes back stays alive in the reserve, where it no longer counts for the
        // end of the level.
        if (widget->comesBack()) {
            widget->hideSprite();
            reserveWidgets.push_back(widget);
        } else {
            delete widget;
        }
    }
    testEndOfLevel();
}

void GameField::addGhost(Monster* monster) {
    auto* ghost = new Ghost(monster->floor, monster->position);
    ghosts.push_back(ghost);
    ghost->init(depthBase(monster->floor));
}

void GameField::removeGhost(Ghost* ghost) {
    // Ghosts have no part in winning, so no test for the end of the level follows.
    if (takeOut(ghosts, ghost)) delete ghost;
}

void GameField::tileRestored(Tile* tile) {
    // Goes by index because an iterator would not survive a monster leaving the list in the call.
    for (size_t i = 0; i < monsters.size(); ++i) monsters[i]->onTileRestored(tile);
}

void GameField::reappearWidget() {
    if (reserveWidgets.empty()) return;
    const size_t index =
        static_cast<size_t>(worldRandom().below(static_cast<int>(reserveWidgets.size())));
    Widget* widget = reserveWidgets[index];
    // The widget changes lists and is never in both, since clear deletes the items of each.
    reserveWidgets.erase(reserveWidgets.begin() + static_cast<std::ptrdiff_t>(index));
    widgets.push_back(widget);
    widget->init(depthBase(widget->floor) + depths::kWidget);
}

// Won once no mortal monster and no widget that must be collected is listed; monsters that are not
// mortal may remain.
void GameField::testEndOfLevel() {
    if (won) return;
    for (const Monster* monster : monsters)
        if (monster->isMortal()) return;
    for (const Widget* widget : widgets)
        if (widget->mustCollect()) return;
    // The level stays as it is until the game window moves on; it is won only once.
    won = true;
    // won is already set, so a removal made during either call cannot report the level a second
    // time.
    if (GameServices* services = gameServices())
        services->levelCleared();
    else if (gameSpace)
        gameSpace->completeLevel();
}
