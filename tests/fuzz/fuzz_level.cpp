// Any bytes as the level section of the parameters file: a small valid parameter text, then the
// bytes, read as the level set reads them (GRUBLER_FUZZ_DATA=<built data directory> plays them
// with the game's own clips and parameters instead). A bad level is refused with
// GameFieldException; every level that parses is built, started and played for a while by a hero
// pressing keys at random, cleared and built again. Anything else (a crash, a sanitizer report, a
// leak, another exception type) is a fault of the world.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "actors/Grubler.h"
#include "data/GameFieldException.h"
#include "engine/DataPath.h"
#include "engine/OGraph.h"
#include "tests/support/TinyWorld.h"
#include "world/Cell.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"
#include "world/WorldRandom.h"

namespace {

// The game window as the world sees it.
tinyworld::QuietServices services;

// With GRUBLER_FUZZ_VERBOSE set, what happened to each level goes to standard error: a seed
// that never gets built is easy to spot.
const bool verbose = std::getenv("GRUBLER_FUZZ_VERBOSE") != nullptr;

void note(const std::string& what) {
    if (verbose) std::fprintf(stderr, "%s\n", what.c_str());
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
        tinyworld::playWithRandomKeys(field, 240, 5);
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
    // Dots for the actors, and quick actions so that a few hundred ticks see a lot.
    std::string error;
    if (!tinyworld::loadPoseClips("grubler-fuzz-level", tinyworld::Figures::Dots, error)) {
        std::fprintf(stderr, "cannot write the clips: %s\n", error.c_str());
        std::abort();
    }
    // The parameters, read by the level set's own load, followed by a level section of one
    // field so that the load is seen to reach the levels.
    space.loadText(tinyworld::parameterText(tinyworld::kQuickPace) +
                   ":::\n:M  1  d   :\n:----------:\n: s        :\n:----------:\n:::\n");
    if (space.levels[0].size() != 1) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    worldRandom().seed(7);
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
