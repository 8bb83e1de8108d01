// How a timed action is spread over game ticks, and how an actor plays its queue of them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actors/Actor.h"
#include "actors/Scenario.h"
#include "data/GameFieldException.h"

namespace {

// Takes a pointer to member, so one helper can pull frames, steps or events out of the compiled
// ticks as a plain list to compare.
std::vector<int> column(const Scenario& s, int Tick::*field) {
    std::vector<int> out;
    for (const Tick& t : s.ticks()) out.push_back(t.*field);
    return out;
}

// Ordinary rounding would turn 7.5 into 8; here an exact half drops to 7, and -7.5 to -7, so
// positive and negative values mirror each other. Just past the half, 0.51 still goes up to 1.
TEST(Rounding, HalvesGoTowardZero) {
    const std::pair<double, int> cases[] = {{7.5, 7}, {-7.5, -7}, {2.6, 3},   {-2.6, -3},
                                            {0.5, 0}, {0.51, 1},  {-0.49, 0}, {15.0, 15},
                                            {3.4, 3}, {-3.4, -3}};
    for (auto [v, expected] : cases) EXPECT_EQ(nearestHalfDown(v), expected) << v;
}

// One action to compile and what its ticks must hold. An empty expected list means that column is
// not compared; the movement totals and the fade step are checked in every case.
struct CompileCase {
    const char* what;
    int rate, time, frameCount, dx, dy;
    bool fade;
    std::vector<int> frames;  // expected frame per tick (-1 keeps the one shown)
    std::vector<int> stepsX;  // expected movement per tick
    std::vector<int> stepsY;
    int fadeStep;
};

TEST(ScenarioCompile, SpreadsFramesAndMovementOverTicks) {
    // Time is in hundredths of a second, so the tick count is rate * time / 100: 50 * 30 / 100 =
    // 15. Movement follows the rounded running total: 28 over 5 ticks passes 5.6, 11.2, 16.8, 22.4
    // and 28, rounded to 6, 11, 17, 22 and 28, which gives steps of 6, 5, 6, 5 and 6. The last
    // tick shows the last frame even when that repeats it or skips others.
    const CompileCase cases[] = {
        {"15 ticks at 50 per second for 0.3 s",
         50,
         30,
         1,
         0,
         0,
         false,
         {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0},
         {},
         {},
         -1},
        {"7.5 ticks round down to 7",
         25,
         30,
         1,
         0,
         0,
         false,
         {0, -1, -1, -1, -1, -1, 0},
         {},
         {},
         -1},
        {"8.75 ticks round up to 9",
         25,
         35,
         1,
         0,
         0,
         false,
         {0, -1, -1, -1, -1, -1, -1, -1, 0},
         {},
         {},
         -1},
        {"a step of 28 over 5 ticks",
         50,
         10,
         1,
         28,
         0,
         false,
         {},
         {6, 5, 6, 5, 6},
         {0, 0, 0, 0, 0},
         -1},
        {"a step left is the mirror image",
         50,
         10,
         1,
         -28,
         0,
         false,
         {},
         {-6, -5, -6, -5, -6},
         {},
         -1},
        {"a fall of one floor over 10 ticks",
         50,
         20,
         1,
         0,
         114,
         false,
         {},
         {},
         {11, 12, 11, 12, 11, 11, 12, 11, 12, 11},
         -1},
        {"4 frames over 8 ticks, the last one twice",
         50,
         16,
         4,
         0,
         0,
         false,
         {0, -1, 1, -1, 2, -1, 3, 3},
         {},
         {},
         -1},
        {"fewer ticks than frames skip the middle ones", 50, 4, 5, 0, 0, false, {0, 4}, {}, {}, -1},
        {"3 frames over 5 ticks", 50, 10, 3, 0, 0, false, {0, -1, 1, 2, 2}, {}, {}, -1},
        {"a fade over 15 ticks", 50, 30, 1, 0, 0, true, {}, {}, {}, 16},
        {"a single tick shows the last frame", 50, 2, 3, 7, 0, false, {2}, {7}, {}, -1},
    };
    for (const CompileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> frames;
        // Frames are numbered from 0, so an expected frame is also its index in the list.
        for (int i = 0; i < c.frameCount; ++i) frames.push_back(i);
        Scenario s(nullptr, c.dx, c.dy, "Test:actions:case", false, frames, c.time);
        // Set before compile(), which writes the fade step into the ticks.
        s.fade = c.fade;
        s.compile(c.rate);
        if (!c.frames.empty()) {
            EXPECT_EQ(column(s, &Tick::frame), c.frames);
        }
        if (!c.stepsX.empty()) {
            EXPECT_EQ(column(s, &Tick::dx), c.stepsX);
        }
        if (!c.stepsY.empty()) {
            EXPECT_EQ(column(s, &Tick::dy), c.stepsY);
        }
        // Rounding single steps must not lose or add pixels: whatever the split, the sum has to be
        // the full distance, or an actor would drift a little with each action.
        int totalX = 0, totalY = 0;
        for (const Tick& t : s.ticks()) {
            totalX += t.dx;
            totalY += t.dy;
            EXPECT_EQ(t.fadeStep, c.fadeStep);
        }
        EXPECT_EQ(totalX, c.dx);
        EXPECT_EQ(totalY, c.dy);
    }
}

// Four frames over 8 ticks get two ticks each, so the event on frame 1 lands on tick 2, counted
// from 0. The last frame is set on both ticks 6 and 7, and its event 3 therefore appears twice,
// while a sound on frame 2 appears once, on tick 4.
TEST(ScenarioCompile, EventsAndSoundsFollowTheirFrames) {
    Scenario s(nullptr, 0, 0, "Test:actions:dig", true, {10, 11, 12, 13}, 16);
    s.setFrameEvent(3, 3);
    s.setFrameEvent(1, 5);
    s.setFrameSound(0, "knockA");
    s.setFrameSound(2, "knockB");
    // The end event belongs to no frame: it is kept in endEvent and must not show up in the event
    // column.
    s.setFrameEvent(kEndEventIndex, 9);
    s.setFrameEvent(17, 4);  // no such frame: ignored
    s.compile(50);
    EXPECT_EQ(column(s, &Tick::frame), (std::vector<int>{10, -1, 11, -1, 12, -1, 13, 13}));
    EXPECT_EQ(column(s, &Tick::event), (std::vector<int>{-1, -1, 5, -1, -1, -1, 3, 3}));
    std::vector<std::string> sounds;
    for (const Tick& t : s.ticks()) sounds.push_back(t.sound);
    EXPECT_EQ(sounds, (std::vector<std::string>{"knockA", "", "", "", "knockB", "", "", ""}));
    EXPECT_EQ(s.endEvent, 9);
}

TEST(ScenarioCompile, AnActionTooShortForTheTickRateIsADataError) {
    // A time of 1 at 50 ticks per second is half a tick, which rounds down to 0 and leaves nothing
    // to play.
    for (int time : {0, 1, -5}) {
        Scenario s(nullptr, 0, 0, "Grubler:actions:stepUp", false, {0}, time);
        EXPECT_THROW(s.compile(50), GameFieldException) << time;
    }
    // An empty frame list is refused by the constructor, before compile() is reached.
    EXPECT_THROW(Scenario(nullptr, 0, 0, "Grubler:actions:stepUp", false, {}, 10),
                 GameFieldException);
}

// An actor without a sprite that writes down every event it receives.
class Recorder : public Actor {
  public:
    Recorder() : Actor(0, 0) {}
    Actor* copy() const override { return new Recorder(*this); }
    void init(int) override {}
    void startPosition(int& x, int& y) override { x = y = 0; }
    // In the logs below, code 1001 marks the start of a scenario or of a new cycle, and 1002 its
    // end when nothing is queued behind it.
    void onEvent(Scenario* s, int code) override {
        log.push_back(s->name() + " " + std::to_string(code));
    }

    // Builds a scenario lasting exactly `ticks` ticks: at 50 per second one tick is 2 hundredths
    // of a second, hence ticks * 2. The actor takes ownership through own(), so the returned
    // pointer is good only while the actor keeps the scenario. An endEvent of -1 means none.
    Scenario* make(const char* name, bool repeat, int ticks, int endEvent = -1) {
        auto s =
            std::make_unique<Scenario>(nullptr, 0, 0, name, repeat, std::vector<int>{0}, ticks * 2);
        s->setFrameEvent(kEndEventIndex, endEvent);
        s->compile(50);
        return own(std::move(s));
    }
    // Returns only what this run logged. A "|" closes each tick, so events stand before the bar of
    // the tick that raised them.
    std::vector<std::string> run(int ticks) {
        log.clear();
        for (int i = 0; i < ticks; ++i) {
            tick(0);
            log.push_back("|");
        }
        return log;
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(ActorTick, ALoopingScenarioRunsUntilSomethingIsQueued) {
    Recorder a;
    Scenario* walk = a.make("walk", true, 2);
    Scenario* dig = a.make("dig", false, 2);
    a.queueScenario(walk);
    EXPECT_EQ(a.run(4), (Log{"walk 1001", "|", "|", "walk 1001", "|", "|"}));
    a.queueScenario(dig);  // the walk finishes its cycle, then the dig plays once
    // The second walk cycle is already played out, so the first tick only hands over, the dig
    // starts on the second, and its end comes two ticks later.
    EXPECT_EQ(a.run(4), (Log{"|", "dig 1001", "|", "|", "dig 1002", "|"}));
    EXPECT_EQ(a.currentScenario, nullptr);
}

TEST(ActorTick, EndEventsComeWithTheEndOrWithEachNewCycle) {
    Recorder a;
    Scenario* once = a.make("once", false, 2, 8);
    a.queueScenario(once);
    // The scenario's own end event comes before 1002, both on the tick after its last one.
    EXPECT_EQ(a.run(3), (Log{"once 1001", "|", "|", "once 8", "once 1002", "|"}));

    Scenario* loop = a.make("loop", true, 2, 7);
    a.queueScenario(loop);
    // A loop raises its end event and restarts within the same tick, and no 1002 appears between
    // cycles.
    EXPECT_EQ(a.run(5), (Log{"loop 1001", "|", "|", "loop 7", "loop 1001", "|", "|", "loop 7",
                             "loop 1001", "|"}));
}

TEST(ActorTick, QueuedScenariosPlayBackToBackAndTheLastKeepsItsLoop) {
    Recorder a;
    Scenario* step = a.make("step", true, 1);
    Scenario* fall = a.make("fall", false, 1);
    Scenario* stand = a.make("stand", true, 1);
    a.queueScenario(step);
    a.queueScenario(fall);
    a.queueScenario(fall);
    a.queueScenario(stand);
    // Although step loops, it plays once because others are waiting. Each handover takes a tick
    // without events, whereas stand, with nothing behind it, restarts on the very next tick.
    EXPECT_EQ(a.run(8), (Log{"step 1001", "|", "|", "fall 1001", "|", "|", "fall 1001", "|", "|",
                             "stand 1001", "|", "stand 1001", "|"}));
    // Ends the loop in the regular way: stand reports 1002 where it would otherwise have begun
    // another cycle.
    a.finishScenarios();
    EXPECT_EQ(a.run(2), (Log{"stand 1002", "|", "|"}));
}

TEST(ActorTick, AbortDropsEverythingSilently) {
    Recorder a;
    Scenario* walk = a.make("walk", true, 3, 5);
    a.queueScenario(walk);
    a.queueScenario(a.make("later", false, 1));
    a.run(1);
    // Unlike finishScenarios(), this raises neither end event 5 nor 1002, and the queued "later"
    // never starts.
    a.abortScenarios();
    EXPECT_EQ(a.currentScenario, nullptr);
    EXPECT_TRUE(a.scenarioQueue.empty());
    EXPECT_EQ(a.run(3), (Log{"|", "|", "|"}));
}

}  // namespace
