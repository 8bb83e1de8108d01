// The Keys page over Options: a key asked for and given, a key refused with its sentence, the
// game's own keys back with one button, and the choice kept by OK only, after which the game
// window reads the keyboard with it.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "shell/KeysPage.h"
#include "shell/Options.h"
#include "shell/Settings.h"
#include "ui/OButton.h"
#include "ui/Otext.h"

namespace {

namespace vk = platform::vk;

class KeysPageTest : public shelltest::GameTest {
  public:
    void TearDown() override {
        Settings::current().keys.restoreDefaults();
        GameTest::TearDown();
    }
    OKeysPage* openPage() {
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            win->openOptions();
        }
        deliver();
        options = top<OOptionsWindow>();
        EXPECT_NE(options, nullptr);
        if (!options) return nullptr;
        click(options, options->keysButton);
        page = top<OKeysPage>();
        EXPECT_NE(page, nullptr);
        return page;
    }
    OButton* slot(KeyAction a, int s) { return page->slots[size_t(a)][size_t(s)]; }
    std::string sentence() { return page->sentence->getText(); }
    // What a key typed into the game window reaches it as.
    int gameReads(int key) { return reads(win, key); }
    // What a key typed into window `w` reaches it as (0: nothing).
    int reads(OWindow* w, int key) {
        desk->injectKey(w->windowId(), key, true);
        desk->injectKey(w->windowId(), key, false);
        platform::Message m;
        int code = 0;
        while (desk->pollMessage(m))
            if (m.type == platform::MessageType::KeyDown && code == 0) code = m.code;
        return code;
    }

    WindowRef<OOptionsWindow> options = nullptr;
    WindowRef<OKeysPage> page = nullptr;
};

TEST_F(KeysPageTest, AKeyIsAskedForGivenAndKeptByOk) {
    openGame();
    ASSERT_TRUE(openPage());
    EXPECT_EQ(std::string(slot(KeyAction::dig, 0)->getText()), "D");
    EXPECT_EQ(std::string(slot(KeyAction::dig, 1)->getText()), "Ctrl");

    click(page, slot(KeyAction::dig, 0));
    EXPECT_NE(sentence().find("Press the key for \"Dig\""), std::string::npos) << sentence();
    tap(page, 'X');
    EXPECT_EQ(std::string(slot(KeyAction::dig, 0)->getText()), "X");

    // Space belongs to Fill: refused with a sentence, nothing changes.
    click(page, slot(KeyAction::dig, 1));
    tap(page, vk::Space);
    EXPECT_EQ(sentence(), "Space is the key for \"Fill\" already.");
    EXPECT_EQ(std::string(slot(KeyAction::dig, 1)->getText()), "Ctrl");
    EXPECT_TRUE(Settings::current().keys.isDefault()) << "nothing is kept before OK";

    click(page, page->okButton);
    EXPECT_FALSE(isLiveWindow(page));
    EXPECT_EQ(Settings::current().keys.key(KeyAction::dig, 0), 'X');
    tap(options, vk::Escape);  // Options cancelled: the keys were kept by the page
    ASSERT_FALSE(isLiveWindow(options));
    EXPECT_EQ(gameReads('X'), 'D') << "the game window reads X as its dig key";
    EXPECT_EQ(gameReads('D'), 0) << "D digs no more";
}

TEST_F(KeysPageTest, GameKeysComeBackWithOneButtonAndCancelKeepsTheOldKeys) {
    openGame();
    std::string refusal;
    ASSERT_TRUE(Settings::current().keys.bind(KeyAction::fill, 0, 'G', refusal));
    ASSERT_TRUE(openPage());
    EXPECT_EQ(std::string(slot(KeyAction::fill, 0)->getText()), "G");
    click(page, page->defaultsButton);
    EXPECT_EQ(std::string(slot(KeyAction::fill, 0)->getText()), "F");
    tap(page, vk::Escape);
    EXPECT_FALSE(isLiveWindow(page));
    EXPECT_EQ(Settings::current().keys.key(KeyAction::fill, 0), 'G');

    ASSERT_TRUE(openPage());
    click(page, page->defaultsButton);
    click(page, page->okButton);
    EXPECT_TRUE(Settings::current().keys.isDefault());
}

// F11 switches full screen, except while the page asks for a key: then it is the answer, and
// the game window reads it as the action's key once the choice is kept.
TEST_F(KeysPageTest, F11CanBeChosenWhileAKeyIsAskedFor) {
    openGame();
    ASSERT_TRUE(openPage());
    const int f12 = KeyBindings::kF11 + 1;
    click(page, slot(KeyAction::fullScreen, 0));
    tap(page, f12);
    EXPECT_EQ(std::string(slot(KeyAction::fullScreen, 0)->getText()), "F12");
    EXPECT_EQ(reads(page, KeyBindings::kF11), KeyBindings::kF11)
        << "asked for nothing, the page lets F11 switch full screen";

    click(page, slot(KeyAction::dig, 1));
    // The desktop switches full screen on what a window's key table makes F11.
    EXPECT_NE(reads(page, KeyBindings::kF11), KeyBindings::kF11)
        << "while a key is asked for, F11 switches no full screen";
    tap(page, KeyBindings::kF11);
    EXPECT_EQ(std::string(slot(KeyAction::dig, 1)->getText()), "F11") << sentence();
    EXPECT_EQ(reads(page, KeyBindings::kF11), KeyBindings::kF11) << "and F11 is itself again";

    click(page, page->okButton);
    ASSERT_FALSE(isLiveWindow(page));
    tap(options, vk::Escape);
    EXPECT_EQ(gameReads(KeyBindings::kF11), 'D') << "F11 digs";
    EXPECT_EQ(gameReads(f12), KeyBindings::kF11) << "F12 switches full screen";
}

}  // namespace
