// A level is a value: a copy of a field in play is independent of it and, given the same
// commands and the same random numbers, plays on exactly as the original does, tick for tick;
// playing or dropping the copy leaves the original as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Scenario.h"
#include "actors/Widget.h"
#include "data/ParameterStore.h"
#include "engine/DataPath.h"
#include "tests/engine/CoreFixture.h"
#include "tests/support/TinyWorld.h"
#include "tests/world/WorldTestSupport.h"
#include "world/Cell.h"
#include "world/ClipLibrary.h"
#include "world/Tile.h"
#include "world/WorldRandom.h"

namespace {

// The shipped parameters and plain clips, loaded once for the whole run.
void loadGameData() {
    static bool loaded = [] {
        if (!tinyworld::loadBlockClips("grubler_field_copy")) return false;
        std::ifstream in(std::string(GRUBLER_SOURCE_DIR) + "/assets/params.txt");
        newGlobalParameterStore().load(in);
        return true;
    }();
    ASSERT_TRUE(loaded);
}

// The game window of one world: what the world tells it and asks of it; its sprites go on
// a real window, so that they play their frames.
class WorldServices : public GameServices {
  public:
    void addScore(int points) override { score += points; }
    void scheduleCommand(int command, int) override { commands.push_back(command); }
    void lifeLost() override { ++livesLost; }
    bool shown() const override { return window != nullptr; }
    int skill() const override { return 0; }
    int lives() const override { return livesLeft; }
    void setLives(int n) override { livesLeft = n > 3 ? 3 : n; }
    int strengthPercent() const override { return strength; }
    void addStrengthPercent(int p) override { strength = std::min(100, strength + p); }
    uint32_t clipClock() const override { return clock; }

    OWindow* window = nullptr;
    uint32_t clock = 0;
    int score = 0;
    int livesLost = 0;
    int livesLeft = 2;
    int strength = 100;
    std::vector<int> commands;
};

// One world: a field with its hero, the window's side of it and its own random numbers.
struct World {
    std::unique_ptr<GameField> field;
    WorldServices services;
    WorldRandom random;

    // Makes this the world the rules see.
    void enter() {
        field->playHere();
        setGameServices(&services);
        worldRandom() = random;
    }
    void leave() { random = worldRandom(); }

    // One tick, with the key (tinyworld::pressKey) pressed on it, or none (-1).
    void step(int key) {
        enter();
        services.clock += 20;
        const uint32_t now = services.clock;
        if (key >= 0 && field->hero) tinyworld::pressKey(*field->hero, key);
        if (field->hero) field->hero->tick(now);
        field->tick(now);
        field->advanceClips(now);
        leave();
    }

    // A copy that plays on alone.
    std::unique_ptr<World> copy() const {
        auto w = std::make_unique<World>();
        w->field = field->copy();
        w->services = services;
        w->random = random;
        return w;
    }
};

std::string sprite(const ClipState& c) {
    if (!c.exists()) return "-";
    std::ostringstream s;
    s << c.script->name << ' ' << c.x << ',' << c.y << ',' << c.z << " f" << c.current << '>'
      << c.next << (c.stopped ? " stopped" : "") << (c.emptied ? " emptied" : "")
      << (c.onStage ? " shown" : "") << " t" << c.lastFrameTime << '/' << c.lastTime << " a"
      << c.translucency << " q" << c.queue.size() << " r" << c.frameRate;
    return s.str();
}

std::string actor(const Actor& a) {
    std::ostringstream s;
    s << (a.name() ? a.name() : "?") << " f" << a.floor << " p" << a.position << " k"
      << a.killThreshold << " c" << a.centreX << ',' << a.centreY << ' ' << sprite(a.clip);
    s << " now " << (a.currentScenario ? a.currentScenario->name() : "-");
    if (a.currentScenario) s << '@' << a.currentScenario->tickIndex;
    for (const Scenario* q : a.scenarioQueue) s << " then " << q->name();
    // Every scenario plays on the actor's own sprite.
    for (const auto& owned : a.ownedScenarios)
        if (owned.clip && owned.clip != &a.clip) s << " FOREIGN SPRITE";
    return s.str();
}

// Everything that decides the world, as text.
std::string snapshot(const World& w) {
    const GameField& f = *w.field;
    std::ostringstream s;
    s << "timer " << f.widgetTimer << " stamp " << f.searchStamp << " score " << w.services.score
      << " lives " << w.services.livesLeft << " lost " << w.services.livesLost << " strength "
      << w.services.strength << " commands " << w.services.commands.size() << '\n';
    WorldRandom random = w.random;
    s << "random " << random.next() << '\n';
    if (f.hero)
        s << "hero s" << int(f.hero->heroState) << (f.hero->dead ? " dead " : " ") << actor(*f.hero)
          << '\n';
    for (const Monster* m : f.monsters) {
        s << "monster s" << int(m->monsterState) << " hang " << m->hangTicksLeft << " strokes "
          << m->fillStrokes << " route";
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
            if (c->hangingMonster) s << " hangs " << actor(*c->hangingMonster);
            if (c->widgetHere) s << " lies " << actor(*c->widgetHere);
            if (const Cell* other = c->partnerCell())
                s << " pole to " << other->floor << '.' << other->position;
            s << " stamp " << c->searchStamp << '\n';
        }
    return s.str();
}

class FieldCopy : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        loadGameData();
        window = makeWindow(800, 600);
        original.field = parsedField({
            "     M   s        1 ",
            "--------------v-----",
            "  d   c    h     7  ",
            "----v---------^-----",
            " 4   2     5      3 ",
            "----^---------------",
        });
        original.services.window = window;
        original.random.seed(11);
        original.enter();
        original.field->build();
        original.field->start();
        original.leave();
    }
    void TearDown() override {
        setGameServices(nullptr);
        original.field.reset();
        CoreTest::TearDown();
    }

    World original;
    OWindow* window = nullptr;
};

TEST_F(FieldCopy, ACopyPlaysOnTickForTickAsTheOriginal) {
    // Rounds of play: the level is started afresh, played a while alone, copied, and then the
    // original and the copy play on with the same keys until the hero has lost a life.
    // The hero turns to one side and the other by turns, digs a hole there, waits and fills
    // it again, then walks or climbs one step, over and over (tinyworld::pressKey's keys).
    std::minstd_rand keys(5);
    auto keyOf = [&keys](int tick) {
        switch (tick % 400) {
            case 0:
                return tick / 400 % 2 * 2;  // to the right, then the left
            case 3:
                return 1;
            case 4:
                return 3;
            case 10:
                return 4;  // dig, and wait for a monster to come
            case 120:
                return 5;
            case 200:
                return 6;  // fill
            case 345:
                return 7;
            case 350:
                return int(keys() % 6) * 2;  // walk, dig, fill or climb a step
            case 365:
                return 11;
            case 366:
                return 9;
            case 367:
                return 1;
            case 368:
                return 3;
            case 369:
                return 5;
            case 370:
                return 7;
            default:
                return -1;
        }
    };
    int compared = 0;
    FieldTally went;
    for (int round = 0; round < 60 && compared < 4000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            original.enter();
            original.field->clear();
            original.field->build();
            original.field->start();
            original.services.livesLost = 0;
            original.services.score = 0;
            original.leave();
        }
        int tick = 0;  // of the round: the hero's cycle of keys starts with it
        for (; tick < 40 + 10 * round; ++tick) original.step(keyOf(tick));
        std::unique_ptr<World> copy = original.copy();
        ASSERT_EQ(snapshot(*copy), snapshot(original));
        for (int t = 0; t < 2000 && original.services.livesLost == 0; ++t, ++compared) {
            const int key = keyOf(tick++);
            original.step(key);
            copy->step(key);
            ASSERT_EQ(snapshot(*copy), snapshot(original)) << "tick " << t;
            went.count(*original.field);
        }
    }
    // The world went somewhere in those ticks: holes were dug, monsters hung in them and fell
    // through them.
    EXPECT_GE(compared, 4000);
    EXPECT_GT(went.holes, 0);
    EXPECT_GT(went.hanging, 0);
    EXPECT_GT(went.falling, 0);
}

TEST_F(FieldCopy, PlayingOrDroppingACopyLeavesTheOriginalAsItWas) {
    std::minstd_rand keys(9);
    for (int t = 0; t < 500; ++t) original.step(t % 2 ? int(keys() % 13) : -1);
    const std::string before = snapshot(original);
    {
        std::unique_ptr<World> copy = original.copy();
        for (int t = 0; t < 1500; ++t) copy->step(int(keys() % 13));
        EXPECT_NE(snapshot(*copy), before) << "the copy went its own way";
        EXPECT_EQ(snapshot(original), before);
    }
    EXPECT_EQ(snapshot(original), before) << "dropping the copy";
    // And the original plays on as a copy of it made now does.
    std::unique_ptr<World> again = original.copy();
    for (int t = 0; t < 500; ++t) {
        const int key = t % 4 ? -1 : int(keys() % 13);
        original.step(key);
        again->step(key);
    }
    EXPECT_EQ(snapshot(*again), snapshot(original));
}

}  // namespace
