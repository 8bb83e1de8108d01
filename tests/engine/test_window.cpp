// Windows: input routing to controls, the clipboard shortcuts, the drag area, modal
// children and the close sequence.

#include <functional>
#include <string>

#include "engine/OControlInput.h"
#include "tests/engine/CoreFixture.h"

namespace {

using platform::MessageType;

// A rectangular control that writes down what the window asked of it.
struct FakeControl : OGraph, OControlInput {
    FakeControl(int w, int h, bool canFocus, std::string* journal, const char* name)
        : log(journal), tag(name) {
        setSize(w, h, 0);
        focusable = canFocus;
    }
    void note(const std::string& s) { *log += tag + "." + s + " "; }
    bool hitTest(int px, int py) override {
        return visible && px >= 0 && py >= 0 && px < width && py < height;
    }
    void mouseMove(int px, int py) override {
        note("move(" + std::to_string(px) + "," + std::to_string(py) + ")");
        if (takesCapture) window->setCapture(this);
    }
    void keyDown(int code, int px, int py) override {
        note("down(" + std::to_string(code) + "," + std::to_string(px) + "," + std::to_string(py) +
             ")");
    }
    void keyUp(int code, int, int) override { note("up(" + std::to_string(code) + ")"); }
    void charInput(char ch) override { note(std::string("char(") + ch + ")"); }
    void copy() override { note("copy"); }
    void cut() override { note("cut"); }
    void paste() override { note("paste"); }
    void captureChanged(OControlInput* c) override {
        note(std::string("capture(") + (c == this ? "me" : c ? "other" : "none") + ")");
    }
    void focusChanged(OControlInput* c) override {
        note(std::string("focus(") + (c == this ? "me" : c ? "other" : "none") + ")");
    }
    OGraph* controlGraph() override { return this; }

    std::string* log;
    std::string tag;
    bool takesCapture = false;
};

platform::Message message(MessageType type, platform::WindowId w, int code = 0, int x = 0,
                          int y = 0) {
    platform::Message m;
    m.type = type;
    m.window = w;
    m.code = code;
    m.x = x;
    m.y = y;
    return m;
}

}  // namespace

class WindowTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        w = makeWindow(200, 100);
        a = new FakeControl(50, 20, true, &log, "a");
        b = new FakeControl(50, 20, true, &log, "b");
        plain = new FakeControl(50, 20, false, &log, "p");
        w->addGraph(a);
        w->addGraph(plain);
        w->addGraph(b);
        a->moveTo(10, 10, 0);
        plain->moveTo(10, 40, 0);
        b->moveTo(100, 10, 0);
        log.clear();
    }
    // Delivers input the way the message loop does, with keys held as given.
    void key(int code, bool down = true) {
        desk->injectKey(w->windowId(), code, down);
        pumpMessages();
    }
    // Delivers everything queued so far: a marker message ends the batch, so input that
    // the desktop drops for a disabled window cannot leave us waiting.
    void pumpMessages() {
        platform::Message marker;
        marker.type = MessageType::User;
        marker.code = 0x6D61726B;
        desk->postMessage(marker);
        platform::Message m;
        for (int i = 0; i < 1000 && desk->getMessage(m); ++i) {
            if (m.type == MessageType::User && m.code == marker.code) return;
            OWindow::dispatch(m);
        }
        ADD_FAILURE() << "the marker message never arrived";
    }

    WindowRef<OWindow> w = nullptr;
    FakeControl *a = nullptr, *b = nullptr, *plain = nullptr;
    std::string log;
};

TEST_F(WindowTest, ControlsAreNumberedAfterPlainObjects) {
    EXPECT_EQ(a->order, 10001);
    EXPECT_EQ(plain->order, 10002);
    EXPECT_EQ(b->order, 10003);
    ASSERT_EQ(w->controls().size(), 3u);
    EXPECT_TRUE(w->objects().empty());
}

TEST_F(WindowTest, AButtonPressWithoutCaptureGoesNowhere) {
    w->setFocus(a);
    log.clear();
    w->keyDown(platform::vk::LButton, 20, 20);
    EXPECT_EQ(log, "");
    w->setCapture(b);
    log.clear();
    w->keyDown(platform::vk::LButton, 120, 15);
    w->keyUp(platform::vk::LButton, 120, 15);
    EXPECT_EQ(log, "b.down(1,20,5) b.up(1) ");
}

TEST_F(WindowTest, TabGoesToTheFocusControlOrMovesTheFocus) {
    w->keyDown(platform::vk::Tab, 0, 0);  // no focus: the first focusable control
    EXPECT_EQ(w->focusControl(), a);
    EXPECT_EQ(log, "a.focus(me) ");
    log.clear();
    w->keyDown(platform::vk::Tab, 0, 0);  // with a focus control: it gets the key
    EXPECT_EQ(log, "a.down(9,-10,-10) ");
    log.clear();
    w->focusNext();  // skips the control that cannot take the focus
    EXPECT_EQ(w->focusControl(), b);
    EXPECT_EQ(log, "a.focus(other) b.focus(me) ");
    w->focusNext();  // after the last one: none, no wrap-around
    EXPECT_EQ(w->focusControl(), nullptr);
    w->setFocus(plain);  // not focusable: ignored
    EXPECT_EQ(w->focusControl(), nullptr);
}

TEST_F(WindowTest, ClipboardShortcutsGoToTheCaptureElseTheFocusControl) {
    struct Case {
        const char* what;
        std::vector<int> held;
        int code;
        const char* expected;
    } cases[] = {
        {"Ctrl+V", {platform::vk::Control}, 'V', "paste"},
        {"Shift+Insert",
         {platform::vk::Shift, platform::vk::Insert},
         platform::vk::Insert,
         "paste"},
        {"Ctrl+C", {platform::vk::Control}, 'C', "copy"},
        {"Ctrl+Insert",
         {platform::vk::Control, platform::vk::Insert},
         platform::vk::Insert,
         "copy"},
        {"Ctrl+X", {platform::vk::Control}, 'X', "cut"},
        {"plain V is a key", {}, 'V', "down(86,-90,10)"},
    };
    for (const Case& c : cases) {
        for (int h : c.held) desk->injectKey(w->windowId(), h, true);
        pumpMessages();
        // Neither a capture nor a focus control: nothing happens.
        log.clear();
        w->setFocus(nullptr);
        w->setCapture(nullptr);
        log.clear();
        w->keyDown(c.code, 0, 0);
        EXPECT_EQ(log, "") << c.what;
        w->setFocus(b);
        log.clear();
        w->keyDown(c.code, 10, 20);
        EXPECT_EQ(log, std::string("b.") + c.expected + " ") << c.what;
        w->setCapture(a);
        log.clear();
        w->keyDown(c.code, 10, 20);
        const bool shortcut = std::string(c.expected).find("down") == std::string::npos;
        EXPECT_EQ(log, std::string(shortcut ? "a." : "b.") + c.expected + " ") << c.what;
        for (int h : c.held) desk->injectKey(w->windowId(), h, false);
        pumpMessages();
    }
}

TEST_F(WindowTest, PointerMovesReachTheControlsUnderThePointerUntilOneCaptures) {
    w->mouseMove(15, 12);
    EXPECT_EQ(log, "a.move(5,2) ");
    log.clear();
    a->takesCapture = true;
    w->mouseMove(15, 12);
    EXPECT_EQ(w->captureControl(), a);
    log.clear();
    w->mouseMove(120, 12);  // captured: only a hears it, wherever the pointer is
    EXPECT_EQ(log, "a.move(110,2) ");
}

TEST_F(WindowTest, MouseCoordinatesFollowTheClientScale) {
    desk->injectMouse(w->windowId(), MessageType::MouseMove, 31, 21);
    pumpMessages();
    EXPECT_EQ(log, "a.move(21,11) ");
    w->handleMessage(message(MessageType::Size, w->windowId(), 0, 400, 200));
    log.clear();
    desk->injectMouse(w->windowId(), MessageType::MouseMove, 63, 43);
    pumpMessages();
    EXPECT_EQ(log, "a.move(21,11) ");  // halved, truncated
    int lw = 300, lh = 100;
    w->keepAspect(lw, lh);
    EXPECT_EQ(lw, 300);
    EXPECT_EQ(lh, 150);
}

TEST_F(WindowTest, HidingTheFocusedControlLeavesNoStalePointer) {
    w->setFocus(a);
    w->removeGraph(a);
    EXPECT_EQ(w->focusControl(), nullptr);
    EXPECT_EQ(a->window, nullptr);
    EXPECT_EQ(plain->order, 10001);
    EXPECT_EQ(b->order, 10002);
    delete a;
    w->keyDown('Q', 0, 0);
    w->focusNext();
    EXPECT_EQ(w->focusControl(), b);
}

TEST_F(WindowTest, TheDragAreaDragsExceptOverControls) {
    w->setDragArea(0, 0, 200, 30);
    const platform::HeadlessBackend::Window* rec = desk->window(w->windowId());
    ASSERT_TRUE(rec && rec->dragTest);
    EXPECT_TRUE(rec->dragTest(80, 5));    // in the strip, outside every control
    EXPECT_FALSE(rec->dragTest(20, 15));  // on control a
    EXPECT_FALSE(rec->dragTest(80, 50));  // below the strip
    w->setDragArea(0, 0, 0, 0);
    EXPECT_FALSE(desk->window(w->windowId())->dragTest);
}

TEST_F(WindowTest, CharactersGoToTheFocusControl) {
    w->charInput('x');
    EXPECT_EQ(log, "");
    w->setFocus(b);
    log.clear();
    desk->injectChar(w->windowId(), 'k');
    pumpMessages();
    EXPECT_EQ(log, "b.char(k) ");
}

namespace {

struct Dialog : OWindow {
    explicit Dialog(OWindow* owner, std::string* journal) : OWindow(owner), log(journal) {}
    ~Dialog() override { *log += "deleted "; }
    bool queryClose() override {
        *log += "query ";
        return allowClose;
    }
    std::string* log;
    bool allowClose = true;
};

}  // namespace

TEST_F(WindowTest, AReferenceToAClosedWindowReadsClosedEvenWhenANewOneTakesItsPlace) {
    w->open();
    windowSetup().clientWidth = 100;
    windowSetup().clientHeight = 50;
    auto* first = new Dialog(w, &log);
    const WindowRef<Dialog> old = first;
    const WindowRef<OWindow> widened = old;
    ASSERT_TRUE(isLiveWindow(old));
    EXPECT_EQ(old.get(), first);
    EXPECT_TRUE(isLiveWindow(widened));
    first->destroy();
    EXPECT_FALSE(isLiveWindow(old));
    EXPECT_FALSE(isLiveWindow(widened));
    EXPECT_EQ(old.get(), nullptr) << "a closed window is never handed out";
    EXPECT_EQ(old.operator->(), nullptr);
    EXPECT_EQ(old.raw(), first) << "only the address stays, to compare";
    // New windows are made until one lands where the closed one was (the allocator gives
    // the freed block back soon): the old reference still reads closed, the new one open.
    std::vector<Dialog*> made;
    bool reused = false;
    for (int i = 0; i < 8 && !reused; ++i) {
        made.push_back(new Dialog(w, &log));
        reused = made.back() == old.raw();
    }
    const WindowRef<Dialog> fresh = made.back();
    EXPECT_TRUE(isLiveWindow(fresh));
    EXPECT_FALSE(isLiveWindow(old)) << (reused ? "at the same address" : "elsewhere");
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->destroy();
    EXPECT_FALSE(isLiveWindow(fresh));
    EXPECT_FALSE(isLiveWindow(WindowRef<OWindow>{})) << "no window is never open";
}

TEST_F(WindowTest, AWindowThatOutlivesItsSystemWindowReadsClosedOnceTornDown) {
    w->open();
    w->setDeleteOnDestroy(false);
    OWindow* kept = w;
    w->postClose();
    pumpMessages();
    EXPECT_FALSE(isLiveWindow(w)) << "torn down, though the object is still there";
    EXPECT_EQ(kept->lifecycle(), OWindow::Lifecycle::Gone);
    delete kept;
}

TEST_F(WindowTest, AModalChildSuspendsItsOwnerUntilItIsClosed) {
    w->open();
    windowSetup().clientWidth = 100;
    windowSetup().clientHeight = 50;
    WindowRef<Dialog> dialog = new Dialog(w, &log);
    dialog->open();
    EXPECT_TRUE(w->suspended());
    EXPECT_FALSE(desk->window(w->windowId())->enabled);
    // Centred on its owner.
    EXPECT_EQ(desk->window(dialog->windowId())->x, desk->window(w->windowId())->x + 50);
    log.clear();
    w->setFocus(a);
    log.clear();
    desk->injectKey(w->windowId(), 'A', true);
    desk->injectChar(w->windowId(), 'a');
    pumpMessages();
    EXPECT_EQ(log, "");  // no input reaches the suspended owner
    // A refused close keeps the dialog.
    dialog->allowClose = false;
    dialog->postClose();
    pumpMessages();
    EXPECT_EQ(log, "query ");
    EXPECT_TRUE(isLiveWindow(dialog));
    log.clear();
    dialog->allowClose = true;
    dialog->postClose();
    pumpMessages();
    EXPECT_EQ(log, "query deleted ");
    EXPECT_FALSE(isLiveWindow(dialog));
    EXPECT_FALSE(w->suspended());
    EXPECT_TRUE(desk->window(w->windowId())->enabled);
    log.clear();
    key('A');
    EXPECT_EQ(log.rfind("a.down(65,", 0), 0u) << log;
}

TEST_F(WindowTest, ClosingReleasesEveryObjectAndEndsDrawing) {
    w->open();
    OBitmap* sprite = solidBitmap(5, 5, 0xFF);
    w->addGraph(sprite);
    OBitmap* kept = solidBitmap(5, 5, 0xFF);
    kept->setKeep(true);
    w->addGraph(kept);
    w->closeContents();
    EXPECT_FALSE(isLiveGraph(sprite));
    EXPECT_FALSE(isLiveGraph(a));
    EXPECT_TRUE(isLiveGraph(kept));
    EXPECT_TRUE(w->closed());
    // While tearing down, a close is allowed without asking.
    auto* d = new Dialog(nullptr, &log);
    d->allowClose = false;
    d->closeContents();
    log.clear();
    d->handleMessage(message(MessageType::Close, d->windowId()));
    EXPECT_EQ(log, "");
    EXPECT_EQ(desk->window(d->windowId()), nullptr);
    d->destroy();
    EXPECT_EQ(log, "deleted ");
    delete kept;
}

namespace {

// A window that, whichever way it is ended, goes on reading its own fields afterwards in
// the same message or tick, as the game's windows do after their base handler returns.
struct SelfEnding : OWindow {
    SelfEnding(OWindow* owner, std::string* journal) : OWindow(owner), log(journal) {}
    ~SelfEnding() override { *log += "deleted "; }
    void handleMessage(const platform::Message& msg) override {
        const bool ending = msg.type == MessageType::User && msg.code == 1;
        if (ending)
            destroy();
        else
            OWindow::handleMessage(msg);
        // Still readable: deleted only after the message.
        if (ending || msg.type == MessageType::Close || msg.type == MessageType::Destroy)
            *log += name + ".handled ";
    }
    void tick(uint32_t now) override {
        OWindow::tick(now);
        if (endInTick) destroy();
        *log += endInTick ? name + ".ticked " : "";
        endInTick = false;
    }
    std::string* log;
    std::string name = "w";
    bool endInTick = false;
};

}  // namespace

// Every door by which a window ends leads through one teardown: the window leaves every
// list at once, gives its owner back its input, and is deleted only after the message or
// tick pass that ended it has returned (the sanitizer build catches any later use).
TEST_F(WindowTest, EveryWayOfEndingAWindowTearsItDownOnceAndDeletesItAfterwards) {
    w->open();
    windowSetup().clientWidth = 60;
    windowSetup().clientHeight = 40;
    const struct {
        const char* door;
        std::function<void(SelfEnding*)> end;
        const char* expected;
    } doors[] = {
        {"close message",
         [&](SelfEnding* s) {
             s->postClose();
             pumpMessages();
         },
         "w.handled deleted "},
        {"its own message",
         [&](SelfEnding* s) {
             platform::Message m = message(MessageType::User, s->windowId(), 1);
             desk->postMessage(m);
             pumpMessages();
         },
         "w.handled deleted "},
        {"system window gone",
         [&](SelfEnding* s) {
             desk->postMessage(message(MessageType::Destroy, s->windowId()));
             pumpMessages();
         },
         "w.handled deleted "},
        {"its own tick",
         [&](SelfEnding* s) {
             s->endInTick = true;
             desk->pump(100);
         },
         "w.ticked deleted "},
        {"destroy", [&](SelfEnding* s) { s->destroy(); }, "deleted "},
        {"delete", [&](SelfEnding* s) { delete s; }, "deleted "},
    };
    for (const auto& d : doors) {
        WindowRef<SelfEnding> s = new SelfEnding(w, &log);
        s->open();
        const platform::WindowId id = s->windowId();
        ASSERT_TRUE(w->suspended()) << d.door;
        log.clear();
        d.end(s);
        EXPECT_EQ(log, d.expected) << d.door;
        EXPECT_FALSE(isLiveWindow(s)) << d.door;
        EXPECT_EQ(OWindow::fromId(id), nullptr) << d.door;
        EXPECT_EQ(desk->window(id), nullptr) << d.door;
        EXPECT_EQ(tickSet().count(s), 0u) << d.door;
        EXPECT_FALSE(w->suspended()) << d.door;
    }
}

// A dialog ends with the window it belongs to, even when that happens during a message of
// the dialog's own; neither is used after it is deleted.
TEST_F(WindowTest, AWindowEndingTakesItsDialogsWithIt) {
    w->open();
    windowSetup().clientWidth = 60;
    windowSetup().clientHeight = 40;
    auto* owner = new SelfEnding(nullptr, &log);
    owner->name = "owner";
    owner->open();
    WindowRef<SelfEnding> dialog = new SelfEnding(owner, &log);
    dialog->name = "dialog";
    dialog->open();
    WindowRef<SelfEnding> inner = new SelfEnding(dialog, &log);
    inner->name = "inner";
    inner->open();
    log.clear();
    owner->destroy();
    EXPECT_EQ(log, "deleted deleted deleted ");
    EXPECT_FALSE(isLiveWindow(dialog));
    EXPECT_FALSE(isLiveWindow(inner));

    owner = new SelfEnding(nullptr, &log);
    owner->name = "owner";
    owner->open();
    dialog = new SelfEnding(owner, &log);
    dialog->name = "dialog";
    dialog->open();
    log.clear();
    // A message that ends the owner takes the dialog too, once the message has been handled.
    desk->postMessage(message(MessageType::User, owner->windowId(), 1));
    pumpMessages();
    EXPECT_EQ(log, "owner.handled deleted deleted ");
}

// The session ending the program closes every window without asking, even one that would
// refuse a close from the player.
TEST_F(WindowTest, ATerminationRequestClosesWithoutAsking) {
    w->open();
    windowSetup().clientWidth = 100;
    windowSetup().clientHeight = 50;
    WindowRef<Dialog> dialog = new Dialog(w, &log);
    dialog->open();
    dialog->allowClose = false;
    log.clear();
    desk->injectQuitRequest();
    pumpMessages();
    EXPECT_EQ(log, "deleted ");
    EXPECT_FALSE(isLiveWindow(dialog));
    EXPECT_FALSE(isLiveWindow(w));
}
