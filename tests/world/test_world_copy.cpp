// The game's World is a value: a copy of it, taken at any tick, holds a level of its own and
// plays on exactly as the original does with the same commands (holes dug and filled,
// monsters trapped and falling, a life lost, a level won and the next one begun); a copy
// played differently leaves the original as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Scenario.h"
#include "actors/Widget.h"
#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/platform/PlatformTypes.h"
#include "tests/support/TinyWorld.h"
#include "tests/world/WorldTestSupport.h"
#include "world/Cell.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/Tile.h"
#include "world/World.h"

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Plain clips of every name the levels use, loaded once for the whole run.
void loadClips() {
    static const bool loaded = tinyworld::loadBlockClips("grubler_world_copy");
    ASSERT_TRUE(loaded);
}

std::string sprite(const ClipState& c) {
    if (!c.exists()) return "-";
    std::ostringstream s;
    s << c.script->name << ' ' << c.x << ',' << c.y << ',' << c.z << " f" << c.current << '>'
      << c.next << (c.stopped ? " stopped" : "") << (c.emptied ? " emptied" : "")
      << (c.onStage ? " shown" : "") << " t" << c.lastFrameTime << '/' << c.lastTime << " q"
      << c.queue.size();
    return s.str();
}

std::string actor(const Actor& a) {
    std::ostringstream s;
    s << (a.name() ? a.name() : "?") << " f" << a.floor << " p" << a.position << " c" << a.centreX
      << ',' << a.centreY << ' ' << sprite(a.clip) << " now "
      << (a.currentScenario ? a.currentScenario->name() : "-");
    if (a.currentScenario) s << '@' << a.currentScenario->tickIndex;
    for (const Scenario* q : a.scenarioQueue) s << " then " << q->name();
    return s.str();
}

// Everything that decides the world, as text: its own state, then its level's.
std::string snapshot(const World& w) {
    std::ostringstream s;
    s << "score " << w.score << '/' << w.levelStartScore << " lives " << w.livesLeft << " strength "
      << w.strength.current << '/' << w.strength.countdown << " state " << int(w.playState)
      << " command " << w.pendingCommand << '/' << w.commandDelay << " timer " << w.levelTimer
      << " level " << w.level << '/' << w.currentLevel << " ticks " << w.ticks << '\n';
    WorldRandom random = w.random;
    s << "random " << random.next() << '\n';
    if (!w.field) return s.str() + "no level\n";
    const GameField& f = *w.field;
    s << "field " << f.levelNumber << " timer " << f.widgetTimer << " stamp " << f.searchStamp
      << '\n';
    if (f.hero)
        s << "hero s" << int(f.hero->heroState) << (f.hero->dead ? " dead " : " ") << actor(*f.hero)
          << '\n';
    for (const Monster* m : f.monsters) {
        s << "monster s" << int(m->monsterState) << " hang " << m->hangTicksLeft << " route";
        for (uint8_t move : m->route.remaining()) s << ' ' << int(move);
        s << ' ' << actor(*m) << '\n';
    }
    for (const Widget* x : f.widgets) s << "widget " << actor(*x) << '\n';
    for (const Widget* x : f.reserveWidgets) s << "reserve " << actor(*x) << '\n';
    for (const Ghost* g : f.ghosts) s << "ghost " << actor(*g) << '\n';
    for (const auto& row : f.rows)
        for (const Cell* c : row) {
            s << c->floor << '.' << c->position << ' ' << sprite(c->sprite);
            if (const auto* t = dynamic_cast<const Tile*>(c))
                s << " hole " << int(t->holeState) << '/' << t->strokeTotal;
            if (c->hangingMonster) s << " hangs " << c->hangingMonster->position;
            if (c->widgetHere) s << " lies " << c->widgetHere->position;
            s << '\n';
        }
    return s.str();
}

// The game's keys as the hero's intents.
uint8_t intentOfKey(int code) {
    switch (code) {
        case platform::vk::Left:
            return TickCommand::kWalkLeft;
        case platform::vk::Right:
            return TickCommand::kWalkRight;
        case platform::vk::Up:
            return TickCommand::kClimbUp;
        case platform::vk::Down:
            return TickCommand::kClimbDown;
        case 'D':
            return TickCommand::kDig;
        case 'F':
            return TickCommand::kFill;
        default:
            return 0;
    }
}

// The hero's commands of a stored game, one per tick, then the hero standing still.
class Commands {
  public:
    explicit Commands(const Recording& r) {
        for (const Recording::Key& k : r.keys) {
            const uint8_t intent = intentOfKey(k.code);
            if (!intent || k.tick < 0) continue;
            if (static_cast<size_t>(k.tick) >= ticks_.size()) ticks_.resize(size_t(k.tick) + 1);
            TickCommand& c = ticks_[size_t(k.tick)];
            if (k.down)
                c.pressed |= intent;
            else
                c.released |= intent;
        }
        uint8_t held = 0;
        for (TickCommand& c : ticks_) {
            held = static_cast<uint8_t>((held | c.pressed) & ~c.released);
            c.held = held;
        }
    }
    TickCommand at(int tick) const {
        return tick >= 0 && size_t(tick) < ticks_.size() ? ticks_[size_t(tick)] : TickCommand{};
    }

  private:
    std::vector<TickCommand> ticks_;
};

// One tick of `world` with the hero's command, as the game window gives it: a key starts a
// game that waits, and the hero hears of keys only while the game is played.
void play(World& world, const TickCommand& command) {
    TickCommand given;
    if (world.pendingCommand == GameServices::noCommand) {
        const bool hero = world.field && world.field->hero;
        if (world.playState == World::playing && hero) given.released = command.released;
        if (command.pressed) world.playKey();
        if (world.playState == World::playing && hero) given.pressed = command.pressed;
    }
    given.held = command.held;
    world.step(given);
}

// A command of chance: now and then an intent pressed, held a while, let go of.
TickCommand chanceCommand(std::minstd_rand& dice, uint8_t& held) {
    TickCommand c;
    if (dice() % 8 == 0) {
        const uint8_t intent = uint8_t(1u << (dice() % 6));
        if (held & intent)
            c.released = intent;
        else
            c.pressed = intent;
    }
    held = static_cast<uint8_t>((held | c.pressed) & ~c.released);
    c.held = held;
    return c;
}

class WorldCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        loadClips();
        const std::string root = GRUBLER_SOURCE_DIR;
        std::string text = fileText(root + "/assets/params.txt");
        for (const char* level : {"01-first-dig", "02-two-poles", "03-three-floors"})
            text += fileText(root + "/assets/levels/" + level + ".txt");
        space.loadText(text);
        gameSpace = &space;
        std::string error;
        ASSERT_TRUE(won.read(root + "/assets/solutions/01-first-dig-expert.txt", error)) << error;
        // The game's own world, installed as the game window installs it.
        original.install();
        original.tickRate = 50;
        original.skillLevel = won.skill;
        original.random.seed(won.seed);
        original.strength = Strength(90, 100, 200, 50);
        original.newGame();
        original.takeEvents();
    }
    void TearDown() override {
        original.uninstall();
        gameSpace = nullptr;
    }

    GameSpace space;
    Recording won;
    World original;
};

TEST_F(WorldCopy, ACopyPlaysOnTickForTickAsTheOriginal) {
    // The stored game that wins level 1, then chance on level 2 until the hero is caught and
    // on: the copy, taken at the first tick, gets the same commands.
    const Commands commands(won);
    World copy = original;
    ASSERT_NE(copy.field.get(), original.field.get()) << "a level of its own";
    ASSERT_EQ(snapshot(copy), snapshot(original));
    std::minstd_rand dice(3);
    uint8_t held = 0;
    FieldTally went;
    int levelsWon = 0, livesLost = 0;
    int tick = 0;
    for (; tick < 5000 && (livesLost == 0 || tick < 3000); ++tick) {
        const TickCommand command = levelsWon == 0 ? commands.at(tick) : chanceCommand(dice, held);
        play(original, command);
        play(copy, command);
        const std::vector<WorldEvent> events = original.takeEvents();
        ASSERT_EQ(copy.takeEvents(), events) << "tick " << tick;
        ASSERT_EQ(snapshot(copy), snapshot(original)) << "tick " << tick;
        for (const WorldEvent& e : events) {
            levelsWon += e.kind == WorldEvent::Kind::levelWon;
            livesLost += e.kind == WorldEvent::Kind::lifeLost;
        }
        if (!original.field) continue;
        went.count(*original.field);
    }
    // The world went everywhere the rules go in those ticks.
    EXPECT_GE(tick, 3000);
    EXPECT_GT(went.holes, 0);
    EXPECT_GT(went.hanging, 0);
    EXPECT_GT(went.falling, 0);
    EXPECT_EQ(levelsWon, 1);
    EXPECT_GE(livesLost, 1);
    EXPECT_EQ(original.level, 1) << "level 2 is played";
    EXPECT_EQ(space.currentLevel, original.currentLevel) << "the installed world's is the set's";
}

TEST_F(WorldCopy, ACopyPlayedOtherwiseLeavesTheOriginalUntouched) {
    // Three worlds from the same start: the original and a twin stepped alone with the same
    // commands, and a copy of the original taken mid-game and played on otherwise.
    const Commands commands(won);
    World twin = original;
    auto both = [&](int tick) {
        play(original, commands.at(tick));
        play(twin, commands.at(tick));
    };
    int tick = 0;
    for (; tick < 200; ++tick) both(tick);
    ASSERT_EQ(snapshot(twin), snapshot(original));
    {
        World other = original;
        std::minstd_rand dice(17);
        uint8_t held = 0;
        for (; tick < 1200; ++tick) {
            play(original, commands.at(tick));
            play(other, chanceCommand(dice, held));
            play(twin, commands.at(tick));
            ASSERT_EQ(snapshot(original), snapshot(twin)) << "tick " << tick;
        }
        EXPECT_NE(snapshot(other), snapshot(original)) << "the copy went its own way";
    }
    // Letting the copy go leaves the original too; it plays on to the stored game's end.
    for (; tick < 2000; ++tick) both(tick);
    EXPECT_EQ(snapshot(original), snapshot(twin));
    EXPECT_EQ(original.currentLevel, 1) << "the stored game won level 1";
    EXPECT_EQ(space.currentLevel, 1);
}

TEST_F(WorldCopy, TwoCopiesSteppedOnTwoThreadsPlayAsOneSteppedAlone) {
    // Two copies of the game's world, each stepped on a thread of its own while the game's
    // world itself plays on here: every tick of each is the tick of a copy stepped alone.
    const Commands commands(won);
    const World start = original;
    auto playFrom = [&commands](World& world, int seed, std::vector<size_t>& ticks) {
        std::minstd_rand dice(static_cast<unsigned>(seed));
        uint8_t held = 0;
        for (int tick = 0; tick < 3000; ++tick) {
            const TickCommand command = tick < 1800 ? commands.at(tick) : chanceCommand(dice, held);
            play(world, command);
            world.takeEvents();
            ticks.push_back(std::hash<std::string>{}(snapshot(world)));
        }
    };
    std::vector<size_t> alone, first, second, installed;
    {
        World one = start;
        playFrom(one, 5, alone);
    }
    World a = start, b = start;
    std::thread left([&] { playFrom(a, 5, first); });
    std::thread right([&] { playFrom(b, 5, second); });
    playFrom(original, 5, installed);
    left.join();
    right.join();
    ASSERT_EQ(alone.size(), 3000u);
    for (size_t t = 0; t < alone.size(); ++t) {
        ASSERT_EQ(first[t], alone[t]) << "tick " << t;
        ASSERT_EQ(second[t], alone[t]) << "tick " << t;
        ASSERT_EQ(installed[t], alone[t]) << "tick " << t;
    }
    EXPECT_EQ(a.currentLevel, 1) << "the stored game won level 1 on its thread";
    EXPECT_EQ(space.currentLevel, original.currentLevel)
        << "only the installed world's is the set's";
}

}  // namespace
