// The program entry on the headless desktop: the intro's result decides between the
// game window and an error box, and the exit code says how the program ended.

#include "engine/Entry.h"
#include "tests/engine/CoreFixture.h"

namespace {

// An intro that finishes after a few ticks with a given result (or never).
struct FakeIntro : OWindow {
    // A negative tick count makes an intro that never finishes.
    FakeIntro(int result, int ticks) : result(result), ticksLeft(ticks) {}
    // With ticksLeft at 3 the first two calls count down to 2 and 1 and return; the third reaches
    // 0 and finishes. The closed() check keeps later ticks from finishing a second time.
    void tick(uint32_t now) override {
        OWindow::tick(now);
        if (closed() || ticksLeft < 0 || --ticksLeft > 0) return;
        // Result 1 is the case whose box shows lastErrorText(), so the text has to be in place
        // before the window counts as closed.
        if (result == 1) lastErrorText() = "Line 3 - bad cell";
        markClosed();
        // Marking the window closed sends no message by itself; this move gives the message loop
        // something to wake up for.
        platform::Message wake;
        wake.type = platform::MessageType::MouseMove;
        wake.window = windowId();
        platform::messagePort().postMessage(wake);
    }
    int result;
    int ticksLeft;
};

// A game window that closes itself after a number of ticks (or throws in its tick).
struct FakeGame : OWindow {
    // The comparison is with exactly 10, so the close is posted once even if more ticks follow.
    void tick(uint32_t now) override {
        OWindow::tick(now);
        if (throws) throw std::runtime_error("the hero fell out of the level");
        if (++ticks == 10) postClose();
    }
    bool throws = false;
    int ticks = 0;
};

}  // namespace

class EntryTest : public CoreTest {
  protected:
    int run(int introResult, int introTicks = 3, bool gameThrows = false) {
        ProgramWindows windows;
        // The expectations sit inside the makers because windowSetup() must already hold the right
        // values when runProgram() calls them. The arguments are captured by copy.
        windows.makeIntro = [=, this] {
            EXPECT_EQ(windowSetup().clientWidth, 400);
            EXPECT_EQ(windowSetup().style, 3u);
            auto* w = new FakeIntro(introResult, introTicks);
            intro = w;
            return w;
        };
        // The cast holds because makeIntro above makes nothing but a FakeIntro.
        windows.introResult = [](const OWindow& w) {
            return static_cast<const FakeIntro&>(w).result;
        };
        windows.makeGame = [=, this] {
            EXPECT_EQ(windowSetup().clientWidth, 800);
            EXPECT_EQ(windowSetup().background, 0x656D7Au);
            auto* g = new FakeGame;
            g->throws = gameThrows;
            game = g;
            return g;
        };
        return runProgram(windows);
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        for (const auto& b : desk->messageBoxes()) texts.push_back(b.text);
        return texts;
    }
    // Both pointers may refer to deleted windows once runProgram() returns, so compare them with
    // null and do not follow them.
    OWindow* intro = nullptr;
    OWindow* game = nullptr;
};

TEST_F(EntryTest, TheIntroResultDecidesHowTheProgramGoesOn) {
    // Only 100 leads to the game. 0 and 1 have texts of their own, while 2 and 57 share the
    // general one.
    struct Case {
        int result;
        int exitCode;
        std::vector<std::string> boxes;
        bool gameMade;
    } cases[] = {
        {100, 0, {}, true},
        {0, 1, {"Could not read clip"}, false},
        {1, 1, {"Line 3 - bad cell"}, false},
        {2, 1, {"Could not load data"}, false},
        {57, 1, {"Could not load data"}, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh desktop, so boxes of the case before are not counted again. The
        // extra pair stays in balance with the framework's own SetUp() and TearDown() around the
        // test.
        TearDown();
        SetUp();
        // run() does not clear this, and the pointer left by the first case would make the second
        // look as if it had made a game.
        game = nullptr;
        EXPECT_EQ(run(c.result), c.exitCode) << c.result;
        EXPECT_EQ(boxes(), c.boxes) << c.result;
        EXPECT_EQ(game != nullptr, c.gameMade) << c.result;
        EXPECT_TRUE(windowList().empty()) << c.result;
        EXPECT_FALSE(tickThreadRunning()) << c.result;
    }
}

TEST_F(EntryTest, ClosingTheIntroEarlyEndsTheProgram) {
    ProgramWindows windows;
    windows.makeIntro = [this] {
        auto* w = new FakeIntro(100, -1);  // never finishes
        platform::Message close;
        close.type = platform::MessageType::Close;
        close.window = w->windowId();
        // The close arrives 200 ms later on the desktop's clock, when the intro is already
        // running.
        desk->injectAt(desk->nowMs() + 200, close);
        return w;
    };
    // 100 would normally start the game, so the missing game below is due to the early close
    // alone.
    windows.introResult = [](const OWindow&) { return 100; };
    bool gameMade = false;
    windows.makeGame = [&] {
        gameMade = true;
        return new FakeGame;
    };
    EXPECT_EQ(runProgram(windows), 0);
    EXPECT_FALSE(gameMade);
    EXPECT_TRUE(desk->messageBoxes().empty());
}

TEST_F(EntryTest, AnExceptionInATickIsShownAndEndsTheProgram) {
    EXPECT_EQ(run(100, 3, true), exitFailure);
    EXPECT_EQ(boxes(), std::vector<std::string>{"the hero fell out of the level"});
}

TEST_F(EntryTest, AnExceptionInAMessageHandlerIsShownAndEndsTheProgram) {
    struct Touchy : OWindow {
        void keyDown(int, int, int) override { throw std::runtime_error("no such key"); }
    };
    ProgramWindows windows;
    windows.makeIntro = [this] {
        auto* w = new Touchy;
        // The lambda is called on the spot to build the message, so its reference to w is used
        // only while w exists. No introResult or makeGame is needed, as the key ends the run
        // during the intro.
        desk->injectAt(desk->nowMs() + 100, [&] {
            platform::Message key;
            key.type = platform::MessageType::KeyDown;
            key.window = w->windowId();
            key.code = 'K';
            return key;
        }());
        return w;
    };
    EXPECT_EQ(runProgram(windows), exitFailure);
    EXPECT_EQ(boxes(), std::vector<std::string>{"no such key"});
    EXPECT_FALSE(tickThreadRunning());
}

TEST_F(EntryTest, WithoutAnIntroTheProgramSaysItCannotReadItsClip) {
    // With no makers set the outcome matches an intro result of 0.
    EXPECT_EQ(runProgram(ProgramWindows{}), 1);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Could not read clip"});
}

// However the program ends, the windows still open go through their usual teardown: a
// dialog left over the game and the game itself are both deleted.
TEST_F(EntryTest, WindowsLeftOpenAtTheEndAreTornDown) {
    // The count rises in the constructor and falls in the destructor, so it returns to zero only
    // if every window made was deleted.
    struct Counted : OWindow {
        explicit Counted(int* n, OWindow* owner = nullptr) : OWindow(owner), alive(n) { ++*alive; }
        ~Counted() override { --*alive; }
        int* alive;
    };
    struct Host : Counted {
        using Counted::Counted;
        void tick(uint32_t now) override {
            OWindow::tick(now);
            // On the third tick the dialog opens with the game as its owner, and the quit is
            // posted without closing either. Both are therefore still open when the loop ends, and
            // the count has gone from 1 to 2.
            if (++ticks == 3) {
                windowSetup().clientWidth = 100;
                windowSetup().clientHeight = 60;
                (new Counted(alive, this))->open();
                platform::messagePort().postQuit(0);
            }
        }
        int ticks = 0;
    };
    int alive = 0;
    ProgramWindows windows;
    windows.makeIntro = [&] { return new FakeIntro(100, 2); };
    windows.introResult = [](const OWindow& w) { return static_cast<const FakeIntro&>(w).result; };
    windows.makeGame = [&] { return new Host(&alive); };
    EXPECT_EQ(runProgram(windows), 0);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(windowList().empty());
}
