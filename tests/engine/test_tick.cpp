// Tick pacing: the pass rate follows the fastest window, each window accepts only
// the passes its own rate allows, suspended windows are skipped, and the thread
// stops with the main window.

#include "tests/engine/CoreFixture.h"

namespace {

// A window that counts its accepted ticks and can make each of its passes take time.
struct CountingWindow : OWindow {
    explicit CountingWindow(platform::HeadlessBackend* d, OWindow* owner = nullptr)
        : OWindow(owner), desk(d) {}
    void tick(uint32_t now) override {
        const uint32_t before = lastTickTime();
        OWindow::tick(now);
        if (lastTickTime() != before) {
            ++accepted;
            times.push_back(now);
            if (workMs) desk->advance(workMs);
        }
    }
    platform::HeadlessBackend* desk;
    int accepted = 0;
    std::vector<uint32_t> times;  // of the accepted ticks
    uint32_t workMs = 0;
};

// Reads messages until the program's Quit; its exit code, or -1 if none comes.
int quitCode(platform::HeadlessBackend* desk) {
    platform::Message m;
    for (int i = 0; i < 100; ++i)
        if (!desk->getMessage(m)) return m.type == platform::MessageType::Quit ? m.code : -1;
    return -1;
}

}  // namespace

class TickTest : public CoreTest {
  protected:
    CountingWindow* open(int rate, OWindow* owner = nullptr) {
        windowSetup().clientWidth = 40;
        windowSetup().clientHeight = 40;
        auto* w = new CountingWindow(desk, owner);
        w->setFrameRate(rate);
        w->open();
        return w;
    }
};

TEST_F(TickTest, AFiveMillisecondPassAtFiftyWaitsFifteen) {
    CountingWindow* w = open(50);
    w->workMs = 5;
    desk->advance(20);
    EXPECT_EQ(desk->runPass(), 15u);
    EXPECT_EQ(w->accepted, 1);
    // A pass that takes longer than the period starts the next one at once.
    w->workMs = 30;
    desk->advance(20);
    EXPECT_EQ(desk->runPass(), 0u);
}

TEST_F(TickTest, TwoWindowsAtTwentyFiveAndFiftyShareTheFasterPace) {
    CountingWindow* slow = open(25);
    CountingWindow* fast = open(50);
    desk->pump(1000);
    EXPECT_NEAR(fast->accepted, 50, 2);
    EXPECT_NEAR(slow->accepted, 25, 2);
    // The slow window accepts a pass only when 40 ms have gone by since its last.
    for (size_t i = 1; i < slow->times.size(); ++i)
        EXPECT_GE(slow->times[i] - slow->times[i - 1], 40u);
    for (size_t i = 1; i < fast->times.size(); ++i)
        EXPECT_GE(fast->times[i] - fast->times[i - 1], 20u);
}

// A slower pace stretches the time between a window's frames and nothing else: its rate
// stays what the window counts in.
TEST_F(TickTest, ASlowerPaceTicksFewerFramesInASecond) {
    struct Case {
        int pace;
        int frames;
    };
    for (const Case c : {Case{100, 50}, Case{75, 37}, Case{50, 25}}) {
        SCOPED_TRACE(c.pace);
        CountingWindow* w = open(50);
        w->setPacePercent(c.pace);
        desk->pump(1000);
        EXPECT_NEAR(w->accepted, c.frames, 1);
        EXPECT_EQ(w->frameRate(), 50);
        w->destroy();
    }
}

TEST_F(TickTest, ASuspendedFasterWindowSetsThePaceButIsNotTicked) {
    CountingWindow* owner = open(100);
    CountingWindow* child = open(10, owner);
    EXPECT_TRUE(owner->suspended());
    const int ownerBefore = owner->accepted;
    desk->advance(100);
    EXPECT_EQ(desk->runPass(), 10u);  // 1000 / 100, though only the child ticks
    EXPECT_EQ(owner->accepted, ownerBefore);
    EXPECT_EQ(child->accepted, 1);
}

TEST_F(TickTest, AWindowOfRateZeroCannotStallTheThread) {
    CountingWindow* w = open(0);
    EXPECT_EQ(w->frameRate(), 1);  // open raises it
    w->setFrameRate(0);
    EXPECT_EQ(desk->runPass(), 1000u);
}

TEST_F(TickTest, DestroyingTheMainWindowStopsTheThreadAndQuits) {
    CountingWindow* w = open(50);
    CountingWindow* other = open(50);
    w->setMainWindow(true);
    desk->pump(100);
    const int ticks = other->accepted;
    EXPECT_GT(ticks, 0);
    w->destroy();
    EXPECT_FALSE(tickThreadRunning());
    desk->pump(200);
    EXPECT_EQ(other->accepted, ticks);
    EXPECT_EQ(quitCode(desk), 0);
}

TEST_F(TickTest, AClosedWindowTicksNothing) {
    CountingWindow* w = open(50);
    OBitmap* b = solidBitmap(4, 4, 0xFF);
    w->addGraph(b);
    b->setVelocity(0, 1, 0);
    desk->pump(100);
    const double y = b->y;
    EXPECT_GT(y, 0);
    w->closeContents();
    EXPECT_FALSE(isLiveGraph(b));
    desk->pump(100);
}

TEST_F(TickTest, AnExceptionEscapingATickEndsTheProgramWithItsMessage) {
    struct Faulty : OWindow {
        void tick(uint32_t) override { throw std::runtime_error("the floor caved in"); }
    };
    windowSetup().clientWidth = 40;
    windowSetup().clientHeight = 40;
    auto* w = new Faulty;
    w->open();
    desk->runPass();
    EXPECT_EQ(tickFailure(), "the floor caved in");
    EXPECT_EQ(quitCode(desk), exitFailure);
    // No further tick runs after the failure.
    EXPECT_EQ(desk->runPass(), 1000u);
}

// Every rate from the slowest dialog to a thousand frames a second keeps its pace over ten
// seconds, whether or not it divides a second into whole milliseconds, and whether or not
// each accepted tick takes a few milliseconds of work.
TEST_F(TickTest, EveryRateHoldsItsPaceOverTenSeconds) {
    const struct {
        int rate;
        uint32_t workMs;
    } cases[] = {{1, 0},  {12, 0}, {25, 0}, {30, 0}, {50, 0}, {60, 0}, {1000, 0},
                 {12, 7}, {30, 5}, {50, 3}, {60, 4}, {7, 0},  {333, 0}};
    for (const auto& c : cases) {
        CountingWindow* w = open(c.rate);
        w->workMs = c.workMs;
        desk->pump(10000);
        EXPECT_NEAR(w->accepted, c.rate * 10, 1) << c.rate << " fps, " << c.workMs << " ms";
        // Never two frames closer than a whole period less the clock's millisecond.
        for (size_t i = 1; i < w->times.size(); ++i)
            ASSERT_GE(double(w->times[i] - w->times[i - 1]), 1000.0 / c.rate - 1.0) << c.rate;
        w->destroy();
    }
}

// A slower window keeps its own pace beside a faster one; a window suspended by its dialog
// is not ticked while the dialog keeps its own pace.
TEST_F(TickTest, SlowerAndSuspendedWindowsKeepTheirOwnPace) {
    CountingWindow* fast = open(60);
    CountingWindow* slow = open(12);
    desk->pump(10000);
    EXPECT_NEAR(fast->accepted, 600, 1);
    EXPECT_NEAR(slow->accepted, 120, 1);

    CountingWindow* game = open(50);
    CountingWindow* dialog = open(12, game);
    ASSERT_TRUE(game->suspended());
    const int before = game->accepted;
    desk->pump(10000);
    EXPECT_EQ(game->accepted, before);
    EXPECT_NEAR(dialog->accepted, 120, 1);
}

// After the thread could not run for half a second the window makes up at most a couple
// of frames back to back, then goes on at its pace.
TEST_F(TickTest, AStallIsMadeUpWithoutABurst) {
    CountingWindow* w = open(50);
    desk->pump(1000);
    desk->advance(500);
    const int before = w->accepted;
    desk->pump(5);
    EXPECT_LE(w->accepted - before, CountingWindow::catchUpFrames);
    desk->pump(995);
    EXPECT_NEAR(w->accepted - before, 50, 2);
}

// Nothing to tick makes the thread wait a whole second; a window opened meanwhile is
// ticked at once, not when that wait runs out.
TEST_F(TickTest, AWindowOpenedDuringALongWaitIsTickedAtOnce) {
    open(50)->destroy();  // the thread runs, with nothing to tick
    EXPECT_EQ(desk->runPass(), 1000u);
    desk->pump(10);
    CountingWindow* w = open(25);
    desk->pump(1);
    EXPECT_EQ(w->accepted, 1);
}

// The game window steps its world in its own tick before the base tick, and skips the base
// while it waits for a key: it is still stepped exactly at its rate, and a window that never
// reaches the base tick does not make the thread spin.
TEST_F(TickTest, AWindowThatStepsBeforeOrWithoutTheBaseTickKeepsItsRate) {
    struct Stepper : OWindow {
        void tick(uint32_t now) override {
            ++steps;
            if (callsBase) OWindow::tick(now);
        }
        int steps = 0;
        bool callsBase = false;
    };
    windowSetup().clientWidth = 40;
    windowSetup().clientHeight = 40;
    auto* waiting = new Stepper;
    waiting->setFrameRate(30);
    waiting->open();
    auto* playing = new Stepper;
    playing->setFrameRate(50);
    playing->callsBase = true;
    playing->open();
    int passes = 0;
    for (uint32_t end = desk->nowMs() + 10000; int32_t(desk->nowMs() - end) < 0; ++passes)
        desk->advance(std::max<uint32_t>(desk->runPass(), 1));
    EXPECT_NEAR(waiting->steps, 300, 1);
    EXPECT_NEAR(playing->steps, 500, 1);
    EXPECT_LE(passes, 800);  // one pass per frame of either window, no busy passes
}
