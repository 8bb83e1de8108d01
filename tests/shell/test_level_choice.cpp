// The level choice (F3): Up and Down move the choice, Enter or OK takes it and tells the game
// the folder taken; Escape or the window manager's close tells nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "GameFixture.h"
#include "shell/OWndLevelChoice.h"
#include "ui/OButton.h"
#include "ui/OpenDialog.h"

namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;

class LevelChoiceTest : public shelltest::GameTest {
  public:
    // A folder of packs holding one pack, "cavern", of one level.
    void SetUp() override {
        GameTest::SetUp();
        packs = data.path / "levels";
        fs::create_directories(packs / "cavern");
        fs::copy(fs::path(GRUBLER_SOURCE_DIR) / "assets/levels/01-first-dig.txt", packs / "cavern");
    }
    // Opens the choice over the game window, the game's own levels chosen; what it tells
    // goes to `told`.
    OWndLevelChoice* open() {
        told.reset();
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            auto* choice =
                makeDialog<OWndLevelChoice>(win, 420, OWndLevelChoice::heightFor(packs.string()),
                                            packs.string(), std::string());
            EXPECT_NE(choice, nullptr);
            if (!choice) return nullptr;
            choice->whenChosen = [this](const std::string& folder) { told = folder; };
            EXPECT_TRUE(openDialog(choice));
        }
        deliver();
        return top<OWndLevelChoice>();
    }

    fs::path packs;
    std::optional<std::string> told;
};

TEST_F(LevelChoiceTest, TheFolderTakenIsToldOnceAndOnlyWhenTaken) {
    openGame();
    const struct {
        const char* how;
        std::function<void(LevelChoiceTest&, OWndLevelChoice*)> close;
        std::optional<std::string> told;
    } cases[] = {
        {"Enter takes the game's own levels",
         [](LevelChoiceTest& t, OWndLevelChoice* c) { t.tap(c, vk::Return); }, std::string()},
        {"Down, then OK takes the pack",
         [](LevelChoiceTest& t, OWndLevelChoice* c) {
             t.tap(c, vk::Down);
             t.click(c, c->firstButton);
         },
         (fs::path("levels") / "cavern").string()},
        {"Up wraps round to the pack",
         [](LevelChoiceTest& t, OWndLevelChoice* c) {
             t.tap(c, vk::Up);
             t.tap(c, vk::Return);
         },
         (fs::path("levels") / "cavern").string()},
        {"Escape", [](LevelChoiceTest& t, OWndLevelChoice* c) { t.tap(c, vk::Escape); },
         std::nullopt},
        {"the window manager closes it",
         [](LevelChoiceTest& t, OWndLevelChoice* c) { t.closeByWindowManager(c); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        WindowRef<OWndLevelChoice> choice = open();
        ASSERT_TRUE(choice);
        c.close(*this, choice);
        EXPECT_FALSE(isLiveWindow(choice));
        ASSERT_EQ(told.has_value(), c.told.has_value());
        if (told) {
            // The pack by its folder, wherever the packs are kept.
            const std::string want = c.told->empty() ? "" : (data.path / *c.told).string();
            EXPECT_EQ(fs::path(*told).lexically_normal(), fs::path(want).lexically_normal());
        }
    }
}

}  // namespace
