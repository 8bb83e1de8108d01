// How fast the world runs without drawing: game ticks of a busy four-floor level per second
// of CPU time (the goal is well above 20,000), the same ticks as the game's World steps them
// by one command each (the cost of one tick without a view), and one route search on the
// largest field; a copy of a busy level and of a whole World.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/MutableMonster.h"
#include "actors/Route.h"
#include "engine/DataPath.h"
#include "tests/support/TinyWorld.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"
#include "world/World.h"
#include "world/WorldRandom.h"

namespace {

// Ten monsters of every kind, widgets of every kind, staircases of one and two floors.
const char* const kBusyField =
    ":  1     4  d  7   2      c  :\n"
    ":----v---------------v-------:\n"
    ":  s   5          3    6     :\n"
    ":----^-----v--- -----^---v---:\n"
    ":    h       7       1     d :\n"
    ":--v--- ---^-----v------- ---:\n"
    ":        M   c             4 :\n"
    ":--^-------------^-------^---:\n"
    ":::\n";

// The game window as far as the world needs it: no drawing, strength always low so that
// taken widgets come back.
class BenchServices : public GameServices {
  public:
    void addScore(int) override {}
    void scheduleCommand(int, int) override { pending = true; }
    void lifeLost() override { pending = true; }
    int skill() const override { return 1; }
    int lives() const override { return 2; }
    void setLives(int) override {}
    int strengthPercent() const override { return 40; }
    void addStrengthPercent(int) override {}
    bool pending = false;
};

// Loads the shipped parameters and the game's own clips once (plain clips of the same names
// when the content has not been built).
bool prepareWorld() {
    static bool ready = [] {
        const std::filesystem::path built = GRUBLER_BUILD_DIR;
        if (std::filesystem::exists(built / "CLP" / "Tile.clp")) {
            setDataDirectory(built.string() + "/");
        } else {
            static const auto dir = std::filesystem::temp_directory_path() /
                                    ("grubler_bench_world_" + std::to_string(::getpid()));
            // The stand-in clips go with the program.
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            });
            if (!tinyworld::writeBlockClips(dir, "", 16)) return false;
            setDataDirectory(dir.string() + "/");
        }
        while (loadNextClip()) {
        }
        std::ifstream in(std::string(GRUBLER_SOURCE_DIR) + "/assets/params.txt");
        std::string params((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static GameSpace space;
        space.loadText(params + "\n");
        gameSpace = &space;
        gameValues.soundOn = false;
        return true;
    }();
    return ready;
}

std::unique_ptr<GameField> parseBusyField() {
    std::istringstream in(kBusyField);
    auto field = std::make_unique<GameField>();
    field->levelNumber = 1;
    field->parse(in);
    return field;
}

void startBusyLevel(GameField& field) {
    field.build();
    field.start();
    // Three ghosts float about from the start.
    int ghosts = 0;
    for (Monster* monster : field.monsters)
        if (ghosts < 3 && dynamic_cast<MutableMonster*>(monster)) {
            field.addGhost(monster);
            ++ghosts;
        }
}

// Whether the world's data is there; a benchmark without it is skipped with the reason.
bool worldReady(benchmark::State& state) {
    if (prepareWorld()) return true;
    state.SkipWithError("the clips could not be written");
    return false;
}

// The busy level started for a benchmark of the level alone: the bench's own game window
// stands in for the game's (the caller takes it down again), the random numbers as always.
std::unique_ptr<GameField> startBusyBench(BenchServices& services) {
    setGameServices(&services);
    worldRandom().seed(7);
    auto field = parseBusyField();
    startBusyLevel(*field);
    return field;
}

// A World of the bench on the busy level, not yet started: the random numbers as always,
// low on strength, so that taken widgets come back.
void setUpBusyWorld(World& world) {
    world.random.seed(7);
    world.skillLevel = 1;
    world.strength = Strength(90, 40, 200, 50);
    world.strengthInitial = 40;
    world.field = parseBusyField();
}

// The counter of microseconds that one round of a benchmark takes.
benchmark::Counter microsecondsEach(const benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                              benchmark::Counter::OneK::kIs1000);
}

// The hero's scripted hands: walk, dig, fill and climb in a fixed rhythm.
void script(Grubler& hero, int tick) {
    switch (tick % 400) {
        case 0:
            hero.moveRight();
            break;
        case 60:
            hero.stopRight();
            break;
        case 70:
            hero.startDig();
            break;
        case 150:
            hero.stopDig();
            break;
        case 160:
            hero.startFill();
            break;
        case 230:
            hero.stopFill();
            break;
        case 240:
            hero.moveLeft();
            break;
        case 300:
            hero.stopLeft();
            break;
        case 310:
            hero.climbUp();
            break;
        case 360:
            hero.holdUp();
            break;
        default:
            break;
    }
}

void BM_BusyLevelTicks(benchmark::State& state) {
    if (!worldReady(state)) return;
    BenchServices services;
    auto field = startBusyBench(services);
    uint32_t now = 0;
    int tick = 0;
    int restarts = 0;
    for (auto _ : state) {
        if (services.pending || !heroObject) {
            state.PauseTiming();
            field->clear();
            services.pending = false;
            startBusyLevel(*field);
            ++restarts;
            state.ResumeTiming();
        }
        script(*heroObject, tick++);
        now += 20;
        heroObject->tick(now);
        field->tick(now);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["restarts"] = restarts;
    field->clear();
    setGameServices(nullptr);
}
BENCHMARK(BM_BusyLevelTicks);

// The same rhythm as the command of each tick: an intent pressed, held, let go of.
TickCommand scriptedCommand(int tick) {
    struct Span {
        int from, to;
        uint8_t intent;
    };
    static const Span spans[] = {
        {0, 60, TickCommand::kWalkRight},  {70, 150, TickCommand::kDig},
        {160, 230, TickCommand::kFill},    {240, 300, TickCommand::kWalkLeft},
        {310, 360, TickCommand::kClimbUp},
    };
    TickCommand command;
    const int t = tick % 400;
    for (const Span& s : spans) {
        if (t == s.from) command.pressed |= s.intent;
        if (t == s.to) command.released |= s.intent;
        if (t >= s.from && t < s.to) command.held |= s.intent;
    }
    return command;
}

// One tick of the game's World without a view: the hero takes the command, the level
// timer, the strength, the hero and every actor of the busy level run.
void BM_WorldStep(benchmark::State& state) {
    if (!worldReady(state)) return;
    World world;
    world.install();
    setUpBusyWorld(world);
    GameField* field = world.field;
    auto restart = [&] {
        field->clear();
        world.pendingCommand = GameServices::noCommand;
        world.setLives(3);
        world.levelTimer = 50 * World::kLevelSeconds;
        startBusyLevel(*field);
        world.playState = World::playing;
        world.takeEvents();
    };
    restart();
    int tick = 0;
    int restarts = 0;
    for (auto _ : state) {
        if (world.pendingCommand != GameServices::noCommand || !heroObject) {
            state.PauseTiming();
            restart();
            ++restarts;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(world.step(scriptedCommand(tick++)));
        if ((tick & 255) == 0) world.takeEvents();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["us_per_tick"] = microsecondsEach(state);
    state.counters["restarts"] = restarts;
    field->clear();
    world.field = nullptr;
    world.uninstall();
}
BENCHMARK(BM_WorldStep);

void BM_FindRouteLargestField(benchmark::State& state) {
    if (!worldReady(state)) return;
    auto field = parseBusyField();
    field->build();
    Cell* from = field->cellAt(0, 0);
    Cell* to = field->cellAt(3, 27);
    Route route;
    for (auto _ : state) {
        benchmark::DoNotOptimize(field->findRoute(from, to, route, 3, false, nullptr));
    }
    field->clear();
}
BENCHMARK(BM_FindRouteLargestField);

// A copy of the busy level in the middle of play, every actor kind on it, and its end: what a
// search that tries worlds on copies pays for each one.
void BM_CopyBusyLevel(benchmark::State& state) {
    if (!worldReady(state)) return;
    BenchServices services;
    auto field = startBusyBench(services);
    uint32_t now = 0;
    for (int tick = 0; tick < 300 && heroObject && !services.pending; ++tick) {
        script(*heroObject, tick);
        now += 20;
        heroObject->tick(now);
        field->tick(now);
    }
    for (auto _ : state) {
        std::unique_ptr<GameField> copy = field->copy();
        benchmark::DoNotOptimize(copy.get());
    }
    state.counters["us_per_copy"] = microsecondsEach(state);
    field->playHere();
    field->clear();
    setGameServices(nullptr);
}
BENCHMARK(BM_CopyBusyLevel);

// The cost of copying the game's whole World (goal: at most 20 us): its own state and the busy
// four-floor level with every kind of actor, after 300 ticks of play, as a search copies it.
void BM_CopyWorld(benchmark::State& state) {
    if (!worldReady(state)) return;
    World world;  // not installed: it is played apart, as a search's copies are
    setUpBusyWorld(world);
    world.levelTimer = 50 * World::kLevelSeconds;
    startBusyLevel(*world.field);
    world.playState = World::playing;
    for (int tick = 0; tick < 300 && world.pendingCommand == GameServices::noCommand; ++tick)
        world.step(scriptedCommand(tick));
    world.takeEvents();
    for (auto _ : state) {
        World copy = world;
        benchmark::DoNotOptimize(copy.field.get());
    }
    state.counters["us_per_copy"] = microsecondsEach(state);
}
BENCHMARK(BM_CopyWorld);

}  // namespace
