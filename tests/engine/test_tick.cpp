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
        const uint32_t before = lastTickTime;
        OWindow::tick(now);
        if (lastTickTime != before) {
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
        w->frameRate = rate;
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

TEST_F(TickTest, ASuspendedFasterWindowSetsThePaceButIsNotTicked) {
    CountingWindow* owner = open(100);
    CountingWindow* child = open(10, owner);
    EXPECT_TRUE(owner->suspended);
    const int ownerBefore = owner->accepted;
    desk->advance(100);
    EXPECT_EQ(desk->runPass(), 10u);  // 1000 / 100, though only the child ticks
    EXPECT_EQ(owner->accepted, ownerBefore);
    EXPECT_EQ(child->accepted, 1);
}

TEST_F(TickTest, AWindowOfRateZeroCannotStallTheThread) {
    CountingWindow* w = open(0);
    EXPECT_EQ(w->frameRate, 1);  // open raises it
    w->frameRate = 0;
    EXPECT_EQ(desk->runPass(), 1000u);
}

TEST_F(TickTest, DestroyingTheMainWindowStopsTheThreadAndQuits) {
    CountingWindow* w = open(50);
    CountingWindow* other = open(50);
    w->isMainWindow = true;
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
