// Any bytes as the level section of the parameters file: a small valid parameter text, then the
// bytes, read as the level set reads them (GRUBLER_FUZZ_DATA=<built data directory> plays them
// with the game's own clips and parameters instead). A bad level is refused with
// GameFieldException; every level that parses is built, started and played for a while by a hero
// pressing keys at random, cleared and built again. Anything else (a crash, a sanitizer report, a
// leak, another exception type) is a fault of the world.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "actors/Grubler.h"
#include "data/GameFieldException.h"
#include "engine/ClipWriter.h"
#include "engine/DataPath.h"
#include "engine/OGraph.h"
#include "shell/GameServices.h"
#include "world/Cell.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameSpace.h"

namespace {

// The game window as the world sees it: it keeps nothing but the lives.
class Services : public GameServices {
  public:
    void addScore(int) override {}
    void scheduleCommand(int, int) override {}
    void lifeLost() override {}
    OWindow* gameWindow() override { return nullptr; }
    int skill() const override { return 0; }
    int lives() const override { return livesLeft; }
    void setLives(int n) override { livesLeft = n > 3 ? 3 : n; }
    int strengthPercent() const override { return 40; }  // weak: collected widgets come back
    void addStrengthPercent(int) override {}

    int livesLeft = 2;  // below three, so "h" places a heart
};

Services services;

// With GRUBLER_FUZZ_VERBOSE set, what happened to each level goes to standard error: a seed
// that never gets built is easy to spot.
const bool verbose = std::getenv("GRUBLER_FUZZ_VERBOSE") != nullptr;

void note(const std::string& what) {
    if (verbose) std::fprintf(stderr, "%s\n", what.c_str());
}

struct ClipShape {
    const char* name;
    int width, height, frames;
};

// Every prototype of the clip library, as small as the actors allow.
const ClipShape kShapes[] = {
    {"Tile", 28, 18, 4},
    {"TileUnv", 28, 18, 1},
    {"TileUp", 28, 18, 2},
    {"TileDown", 28, 18, 1},
    {"Staircase1", 20, 96, 1},
    {"Staircase2", 20, 210, 1},
    {"Staircase3", 20, 324, 1},
    {"Grubler", 4, 4, 23},
    {"SimpleMonster1", 4, 4, 6},
    {"SimpleMonster2", 4, 4, 6},
    {"SimpleMonster3", 4, 4, 6},
    {"MutableMonster1", 4, 4, 6},
    {"MutableMonster2", 4, 4, 6},
    {"MutableMonster3", 4, 4, 6},
    {"UnvulnerableMonster", 4, 4, 6},
    {"BottleTop", 4, 4, 1},
    {"BottleBottom", 4, 4, 1},
    {"Liquid", 4, 4, 1},
    {"Face", 4, 4, 1},
    {"TileShadow", 4, 4, 1},
    {"Sandwich", 4, 4, 2},
    {"Heart", 4, 4, 2},
    {"Cup", 4, 4, 3},
    {"Diamond", 4, 4, 2},
    {"Ghost", 4, 4, 4},
    {"Digit", 4, 4, 10},
};

ClipData makeClip(const ClipShape& shape) {
    ClipData clip;
    clip.framesPerSecond = 5;
    for (int f = 0; f < shape.frames; ++f) {
        ClipBitmapData bitmap;
        bitmap.width = shape.width;
        bitmap.height = shape.height;
        bitmap.key = 0xff00ff;
        bitmap.bgrTopDown.assign(size_t(shape.width) * shape.height * 3, uint8_t(10 + f));
        clip.bitmaps.push_back(std::move(bitmap));
        ClipFrameData frame;
        frame.bitmap = f;
        clip.frames.push_back(frame);
    }
    return clip;
}

// Writes the clips into a scratch data directory and loads the library from it.
void loadClips() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("grubler-fuzz-level-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "CLP");
    for (const ClipShape& shape : kShapes) {
        std::string error;
        if (!writeClipFile((dir / "CLP" / (std::string(shape.name) + ".clp")).string(),
                           makeClip(shape), error)) {
            std::fprintf(stderr, "cannot write clip %s: %s\n", shape.name, error.c_str());
            std::abort();
        }
    }
    setDataDirectory(dir.string());
    while (loadNextClip()) {
    }
    std::filesystem::remove_all(dir);
}

std::string action(const std::string& name, const std::string& frames, int time) {
    return name + " = { frames = ( " + frames + " ) time = " + std::to_string(time) + " }\n";
}

std::string monsterSection(const std::string& name, const std::string& cost) {
    std::string s = name + " = { cost = " + cost +
                    " poses = { standRight = 0 standLeft = 1 standBack = 2 standFace = 3 }\n"
                    "actions = {\n";
    s += action("stepRight", "0 1", 4) + action("stepLeft", "0 1", 4);
    s += action("turnToRight", "0", 2) + action("turnToLeft", "1", 2);
    s += action("stepUp", "2", 2) + action("stepDown", "2", 2);
    s += action("hangInHoleLeft", "4 5", 10) + action("hangInHoleRight", "4 5", 10);
    for (int i = 1; i <= 3; ++i) {
        s += action("fallDownLeft" + std::to_string(i), "4", 4);
        s += action("fallDownRight" + std::to_string(i), "4", 4);
    }
    s += action("standUpRight", "0 1 2", 4) + action("standUpLeft", "0 1 2", 4);
    s += action("dieRight", "5", 4) + action("dieLeft", "5", 4);
    return s + "} }\n";
}

// The parameters every actor reads, with quick actions so that a few hundred ticks see a lot.
std::string parameterText() {
    std::string s = "{\nGame = { fps = 50 widgetAppearTime = 1 }\n";
    s += "ForceScreen = { initialValue = 100 expenceTime = 120 }\n";
    s += "Grubler = { actions = {\n";
    s += action("stepRight", "1 2 3", 4) + action("stepLeft", "5 6 7", 4);
    s += action("turnToRight", "0", 2) + action("turnToLeft", "4", 2);
    s += action("stepUp", "18 19", 2);
    s += action("digRight", "8 9 10 11 12", 4) + action("digLeft", "8 9 10 11 12", 4);
    s += action("fillRight", "13 14 15 16 17", 4) + action("fillLeft", "13 14 15 16 17", 4);
    s += action("fallDownRight", "2", 4) + action("fallDownLeft", "6", 4);
    s += action("standUpRight", "0 1 0", 2) + action("standUpLeft", "4 5 4", 2);
    for (int i = 1; i <= 3; ++i) {
        s += action("dieRight" + std::to_string(i), "0", 4);
        s += action("dieLeft" + std::to_string(i), "4", 4);
    }
    s += "} }\n";
    s += monsterSection("SimpleMonster", "10");
    s += monsterSection("MutableMonster", "( 20 30 40 )");
    s += monsterSection("UnvulnerableMonster", "0");
    s += "Sandwich = { cost = 5 forceAddition = 20 }\n";
    s += "Diamond = { cost = 50 forceAddition = 0 }\n";
    s += "Cup = { cost = 7 forceAddition = 30 relaxTime = 20 actions = {\n" +
         action("steam", "0 1 2", 4) + "} }\n";
    s += "Heart = { cost = 100 relaxTime = 20 actions = {\n" + action("tick", "0 1", 4) + "} }\n";
    s += "Ghost = { cost = 25 forceAddition = 10 actions = {\n" + action("appearance", "0 1", 4) +
         action("standOnPlace", "2", 4) + action("stepRight", "2 3", 4) +
         action("stepLeft", "2 3", 4) + "} }\n";
    s += "Sound = { }\n";
    return s + "}\n";
}

// One of the hero's controls, as the game window calls them on key presses and releases.
void press(Grubler* hero, int key) {
    switch (key) {
        case 0:
            hero->moveRight();
            break;
        case 1:
            hero->stopRight();
            break;
        case 2:
            hero->moveLeft();
            break;
        case 3:
            hero->stopLeft();
            break;
        case 4:
            hero->startDig();
            break;
        case 5:
            hero->stopDig();
            break;
        case 6:
            hero->startFill();
            break;
        case 7:
            hero->stopFill();
            break;
        case 8:
            hero->climbUp();
            break;
        case 9:
            hero->holdUp();
            break;
        case 10:
            hero->climbDown();
            break;
        default:
            hero->holdDown();
            break;
    }
}

// Counts the cells of each kind, to compare two builds of one level.
std::string cellKinds(const GameField& field) {
    std::string kinds;
    for (const auto& row : field.rows)
        for (const Cell* cell : row) kinds += cell ? typeid(*cell).name() + std::string(",") : "?,";
    return kinds + "/" + std::to_string(field.monsters.size()) + "/" +
           std::to_string(field.widgets.size()) + "/" + std::to_string(heroObject != nullptr);
}

// Builds the level, plays it for a while, clears it, and builds it again: both builds must
// give the same world. A level whose build fails must fail the same way again.
void playLevel(GameField& field) {
    // Sprites live in the registry of graph objects, out of the leak checker's sight: every
    // one a level made must be gone once it is cleared.
    const size_t graphsBefore = liveGraphs().size();
    std::string first, firstError;
    services.livesLeft = 2;  // a heart the hero takes raises them; each build starts alike
    try {
        field.build();
        first = cellKinds(field);
        field.start();
        for (int t = 0; t < 240; ++t) {
            if (t % 5 == 0 && heroObject) press(heroObject, std::rand() % 12);
            if (heroObject) heroObject->tick(0);
            if (currentField != &field) break;  // nothing switches levels here
            field.tick(0);
        }
    } catch (const GameFieldException& e) {
        if (e.message().empty()) std::abort();
        firstError = e.message();
    }
    note("level " + std::to_string(field.levelNumber) + ": " +
         (firstError.empty() ? "built and played, " + first.substr(first.find('/')) : firstError));
    field.clear();
    if (heroObject || !field.rows.empty() || !field.monsters.empty() || !field.widgets.empty() ||
        liveGraphs().size() != graphsBefore)
        std::abort();

    std::string second, secondError;
    services.livesLeft = 2;
    try {
        field.build();
        second = cellKinds(field);
    } catch (const GameFieldException& e) {
        secondError = e.message();
    }
    field.clear();
    if (liveGraphs().size() != graphsBefore) std::abort();
    if (firstError != secondError || (firstError.empty() && first != second)) std::abort();
}

// The level section as the level set reads it after the parameter text: comment lines are
// skipped, every ":::" line opens a field that the parser reads up to its own closing line, and
// field k goes to the list of skill k mod 3 as level k div 3 + 1. The level set's own load
// makes a new global parameter store each time, kept to the end of the program; per input that
// would grow without bound, so the parameters are read once and this loop feeds the parser.
void loadLevels(GameSpace& space, std::istream& in) {
    for (int k = 0;;) {
        std::string line;
        if (!std::getline(in, line)) line.clear();
        ++levelReaderLine;
        if (GameSpace::isComment(line)) continue;
        if (!GameSpace::isFieldStart(line)) break;
        auto field = std::make_unique<GameField>();
        field->levelNumber = k / 3 + 1;
        field->parse(in);
        space.levels[k % 3].push_back(field.release());
        ++k;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setGameServices(&services);
    gameValues.ticksPerSecond = 50;
    static GameSpace space;
    if (const char* shipped = std::getenv("GRUBLER_FUZZ_DATA")) {
        // The game's own clips and Params.dat from a built data directory (for example
        // build/): the levels are then played with the shipped parameters.
        setDataDirectory(shipped);
        try {
            while (loadNextClip()) {
            }
            space.load("Params.dat");
        } catch (const GameFieldException& e) {
            std::fprintf(stderr, "GRUBLER_FUZZ_DATA=%s: %s\n", shipped, e.message().c_str());
            std::abort();
        }
        if (space.levels[0].empty()) std::abort();
        return 0;
    }
    loadClips();
    // The parameters, read by the level set's own load, followed by a level section of one
    // field so that the load is seen to reach the levels.
    space.loadText(parameterText() +
                   ":::\n:M  1  d   :\n:----------:\n: s        :\n:----------:\n:::\n");
    if (space.levels[0].size() != 1) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::srand(7);
    levelReaderLine = 0;  // as at program start: the counter is never reset while the game runs
    GameSpace space;
    gameSpace = &space;
    try {
        loadLevels(space, in);
    } catch (const GameFieldException& e) {
        if (e.message().empty()) std::abort();
        note("load: " + e.message());
    }
    // The fields read before a fault stay in the level set; play a few of them.
    int played = 0;
    for (int k = 0; played < 6; ++k) {
        std::vector<GameField*>& list = space.levels[k % 3];
        const size_t index = static_cast<size_t>(k / 3);
        if (index >= list.size()) break;
        playLevel(*list[index]);
        ++played;
    }
    currentField = nullptr;
    gameSpace = nullptr;
    return 0;
}
