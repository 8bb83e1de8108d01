// The score table across two runs of the whole program on the headless desktop: the first
// run resumes a saved game on its last life and walks the hero into a monster; the game ends
// with points, the name entry opens by itself, the player types a name and presses Yes. The
// second run opens the score window from its Top 10 button and shows that name first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataFile.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/OWindow.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/LocalDate.h"
#include "scores/ResultEntry.h"
#include "scores/Wndscores.h"
#include "shell/Game.h"
#include "shell/GameButtons.h"
#include "ui/OButton.h"
#include "ui/OEdit.h"
#include "ui/Otext.h"
#include "world/GameSpace.h"

namespace {

namespace fs = std::filesystem;
using platform::MessageType;

// Input as the player gives it: the pointer comes to the middle of `g` in two steps and clicks.
void clickOn(platform::HeadlessBackend* desk, const OWindow* w, const OGraph* g) {
    const int x = int(g->absX + g->width / 2), y = int(g->absY + g->height / 2);
    desk->injectMouse(w->windowId(), MessageType::MouseMove, x, y);
    desk->injectMouse(w->windowId(), MessageType::MouseMove, x, y);
    desk->injectMouse(w->windowId(), MessageType::MouseDown, x, y, 1);
    desk->injectMouse(w->windowId(), MessageType::MouseUp, x, y, 1);
}

OWindow* newestWindow() {
    return windowList().empty() ? nullptr : windowList().back();
}

// What the two runs saw.
struct Seen {
    bool entryOpened = false;
    int entryScore = -1;
    std::string firstRow;
    bool scoresOpened = false;
};

// The first run: Right held from the start until the game is over; when the name entry
// opens, the name is typed into its field and Yes clicked; once it has closed, the window
// manager closes the game.
class LosingRun : public OGameWindow {
  public:
    LosingRun(platform::HeadlessBackend* d, Seen& s) : desk(d), seen(s) {}
    bool open() override {
        const bool opened = OGameWindow::open();
        std::srand(1);
        return opened;
    }
    void tick(uint32_t now) override {
        if (ticks == 10) desk->injectKey(windowId(), platform::vk::Right, true);
        if (seen.entryOpened && !closeAsked) {
            closeAsked = true;
            desk->injectKey(windowId(), platform::vk::Right, false);
            desk->requestClose(windowId());
        }
        // A run that never ends its game still stops.
        if (++ticks == 50 * 120 && !closeAsked) {
            closeAsked = true;
            desk->requestClose(windowId());
        }
        OGameWindow::tick(now);
    }
    void mouseMove(int x, int y) override {
        const bool asking = nameEntryPending;
        OGameWindow::mouseMove(x, y);
        auto* entry = asking ? dynamic_cast<OWndInsert*>(newestWindow()) : nullptr;
        if (!entry) return;
        seen.entryOpened = true;
        seen.entryScore = entry->score;
        clickOn(desk, entry, entry->nameField);
        for (int i = 0; i < 9; ++i) {
            desk->injectKey(entry->windowId(), platform::vk::Back, true);
            desk->injectKey(entry->windowId(), platform::vk::Back, false);
        }
        for (char c : std::string("Ada Lovelace")) desk->injectChar(entry->windowId(), c);
        clickOn(desk, entry, entry->firstButton);
    }

  private:
    platform::HeadlessBackend* desk;
    Seen& seen;
    int ticks = 0;
    bool closeAsked = false;
};

// The second run: a click on Top 10; the first row of the score window is noted, Escape
// closes it, and then the window manager closes the game.
class LookingRun : public OGameWindow {
  public:
    LookingRun(platform::HeadlessBackend* d, Seen& s) : desk(d), seen(s) {}
    void tick(uint32_t now) override {
        if (ticks == 5) clickOn(desk, this, buttons[GameButtons::scores]);
        if (ticks == 10) desk->requestClose(windowId());
        ++ticks;
        OGameWindow::tick(now);
    }
    void command(const ControlEvent& event) override {
        OGameWindow::command(event);
        auto* scores = dynamic_cast<OWndScores*>(newestWindow());
        if (!scores || seen.scoresOpened) return;
        seen.scoresOpened = true;
        seen.firstRow =
            std::string(scores->names[0]->getText()) + "|" + scores->scores[0]->getText();
        desk->injectKey(scores->windowId(), platform::vk::Escape, true);
        desk->injectKey(scores->windowId(), platform::vk::Escape, false);
    }

  private:
    platform::HeadlessBackend* desk;
    Seen& seen;
    int ticks = 0;
};

TEST(ScoreReplay, ANameEnteredAfterALostGameShowsInTheScoreWindowAtTheNextStart) {
    const fs::path dir =
        fs::temp_directory_path() / ("grubler_score_replay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(GRUBLER_BUILD_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "CLP" || name == "Params.dat" || entry.path().extension() == ".wav")
            fs::create_symlink(entry.path(), dir / name);
    }
    setDataDirectory(dir.string() + "/");
    // Novice, sound on, no mixing, autosave, the second level, 500 points, one life left.
    writeDataFile((dir / "state.dat").string(), "0\t1\t0\t1\t1\t500\t1\t");

    platform::HeadlessBackend* desk = platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    lastNameEntered().clear();

    Seen seen;
    ProgramWindows first = gameProgramWindows();
    first.makeGame = [&]() -> OWindow* { return new LosingRun(desk, seen); };
    EXPECT_EQ(runProgram(first), 0);
    EXPECT_TRUE(seen.entryOpened) << "the game ended with points and asked for a name";
    EXPECT_EQ(seen.entryScore, 500);
    std::string table;
    EXPECT_TRUE(readDataFile((dir / "table.dat").string(), table));
    const platform::LocalDate d = platform::localDate();
    EXPECT_EQ(table, dateText(d.year, d.month, d.day) + "\tAda Lovelace\t1\t500\n");

    desk = platform::installHeadlessBackend();  // the next start, on a fresh desktop
    gameValues = GameValues{};
    lastNameEntered().clear();
    ProgramWindows second = gameProgramWindows();
    second.makeGame = [&]() -> OWindow* { return new LookingRun(desk, seen); };
    EXPECT_EQ(runProgram(second), 0);
    EXPECT_TRUE(seen.scoresOpened);
    EXPECT_EQ(seen.firstRow, "Ada Lovelace|500");
    EXPECT_TRUE(desk->messageBoxes().empty());

    setDataDirectory("");
    fs::remove_all(dir);
}

}  // namespace
