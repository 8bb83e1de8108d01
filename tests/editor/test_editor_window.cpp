// The editor's window on the headless desktop, driven by its keys: a try of the field being
// edited saves nothing and comes back to the editor as it was, the winning game of a proof
// plays to its recorded end and comes back, the pack's title is asked for, kept with undo and
// saved, and closing with unsaved changes asks first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/EditorWindow.h"
#include "editor/PackTitleDialog.h"
#include "shell/ProofPlayback.h"
#include "shell/TryWindow.h"
#include "tests/shell/GameFixture.h"
#include "ui/OEdit.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;
namespace vk = platform::vk;

namespace {

class EditorWindowTest : public shelltest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        pack = data.path / "pack";
        fs::create_directories(pack);
        const fs::path shipped = fs::path(GRUBLER_SOURCE_DIR) / "assets/levels";
        fs::copy(shipped / "01-first-dig.txt", pack);
        fs::copy(shipped / "04-yellow.txt", pack);
    }

    // The editor on the pack, with the game windows it plays in made as the program makes
    // them; the playback tells its end to `ended`.
    OEditorWindow* openEditor() {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        setUpGameWindow();
        auto* editor = new OEditorWindow(pack.string());
        editor->makeTry = [](int level, int skill, std::function<void()> closed) -> OWindow* {
            auto* game = new OTryWindow(level, skill);
            game->whenClosed = std::move(closed);
            return game;
        };
        editor->makePlayback = [this](const Recording& recording, int speed,
                                      std::function<void()> closed) -> OWindow* {
            auto* game = new OProofPlayback(recording, speed);
            game->whenClosed = std::move(closed);
            game->whenFinished = [this](const OReplayWindow& w) {
                ended = w.outcome();
                endedAtTick = w.ticksRun();
            };
            return game;
        };
        EXPECT_TRUE(editor->open()) << lastErrorText();
        return editor;
    }

    // The newest open window of type W (nullptr when there is none).
    template <class W>
    W* newest() {
        for (auto it = windowList().rbegin(); it != windowList().rend(); ++it)
            if (auto* w = dynamic_cast<W*>(*it)) return w;
        return nullptr;
    }

    // The first cell of the bottom floor of the field shown with a tile and no piece on it.
    static int freeTile(const EditedField& f) {
        for (int p = 0; p < f.floorLength(); ++p)
            if (f.actorAt(0, p) == ' ' && f.floorAt(0, p) == '-') return p;
        return -1;
    }

    const EditedField& shownField(const OEditorWindow* e) const {
        return e->document.levels[static_cast<size_t>(e->levelShown())].fields[e->variantShown()];
    }

    // Whether a game was saved or a result entered anywhere the try could have put it.
    bool anythingSaved() const {
        for (const fs::path& dir : {data.path, pack})
            for (const char* name : {"state.dat", "table.dat"})
                if (fs::exists(dir / name)) return true;
        return false;
    }

    fs::path pack;
    Recording::Outcome ended;
    int endedAtTick = -1;
};

TEST_F(EditorWindowTest, ATryWritesNothingAndComesBackWhereTheEditorWas) {
    OEditorWindow* editor = openEditor();
    GameSpace* const shipped = gameSpace;
    tap(editor, vk::Right);
    tap(editor, vk::Up);
    tap(editor, vk::Up);
    tap(editor, 'S');
    ASSERT_EQ(editor->levelShown(), 1);
    ASSERT_EQ(editor->variantShown(), 2);
    const int pos = freeTile(shownField(editor));
    ASSERT_GE(pos, 0);
    editor->paint(editor->piece(), 0, pos, false);
    ASSERT_TRUE(editor->marks.empty()) << editor->marks[0].sentence;
    const std::vector<EditedLevel> edited = editor->document.levels;

    tap(editor, 'R');
    auto* game = newest<OTryWindow>();
    ASSERT_NE(game, nullptr) << "R opens the try over the editor";
    EXPECT_TRUE(editor->playing());
    EXPECT_TRUE(editor->suspended());
    // The pack as edited is in play, at the level and skill shown.
    EXPECT_NE(gameSpace, shipped);
    EXPECT_EQ(gameSpace->levels[2].size(), 2u);
    EXPECT_EQ(gameSpace->currentLevel, 1);
    EXPECT_EQ(gameValues.skill, 2);
    ticks(game, 20);
    tap(game, vk::Left);
    ticks(game, 60);
    tap(game, vk::Escape);
    EXPECT_EQ(newest<OTryWindow>(), nullptr) << "Escape ends the try";
    ticks(editor, 2);

    EXPECT_FALSE(editor->playing());
    EXPECT_FALSE(editor->suspended());
    EXPECT_EQ(gameSpace, shipped) << "the game's own levels are back in play";
    EXPECT_EQ(editor->levelShown(), 1);
    EXPECT_EQ(editor->variantShown(), 2);
    EXPECT_EQ(editor->piece(), 's');
    EXPECT_EQ(editor->document.levels, edited);
    EXPECT_TRUE(editor->document.modified());
    EXPECT_FALSE(anythingSaved()) << "a try writes neither state.dat nor table.dat";
    // The undo history is the one before the try.
    tap(editor, 'Z');
    EXPECT_EQ(shownField(editor).actorAt(0, pos), ' ');
    tap(editor, 'Y');
    EXPECT_EQ(shownField(editor).actorAt(0, pos), 's');
}

TEST_F(EditorWindowTest, TheWinningGamePlaysToItsRecordedEndAndComesBack) {
    Recording proof;
    std::string error;
    const std::string file = data.file("solutions/01-first-dig-novice.rec");
    ASSERT_TRUE(proof.read(file, error)) << error;
    ASSERT_TRUE(proof.expectsWin);

    OEditorWindow* editor = openEditor();
    GameSpace* const shipped = gameSpace;
    tap(editor, vk::Space);
    EXPECT_EQ(newest<OProofPlayback>(), nullptr) << "nothing to play before a proof";

    FieldProof found;
    found.level = 1;
    found.won = true;
    found.recording = file;
    found.ticks = proof.closeTick;
    editor->keepWin(found);
    tap(editor, vk::Space);
    auto* game = newest<OProofPlayback>();
    ASSERT_NE(game, nullptr) << "Space plays the winning game";
    EXPECT_TRUE(editor->playing());
    const int pace = game->frameRate();
    const WindowRef<OWindow> open = game;
    for (int i = 0; i < 2000 && open; ++i) {
        ticks(game, 50);
        deliver();
    }
    ASSERT_FALSE(open) << "the playback closes after its recorded end";
    EXPECT_EQ(endedAtTick, proof.closeTick);
    EXPECT_EQ(ended, proof.expect) << "the recorded end is reached";
    EXPECT_TRUE(ended.won);
    ticks(editor, 2);
    EXPECT_FALSE(editor->playing());
    EXPECT_EQ(gameSpace, shipped);
    EXPECT_EQ(editor->levelShown(), 0);
    EXPECT_FALSE(editor->document.modified());

    // Four times as fast is four times the game's pace; Escape comes back at once.
    editor->startPlayback(4);
    game = newest<OProofPlayback>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->frameRate(), 4 * pace);
    tap(game, vk::Escape);
    ticks(editor, 2);
    EXPECT_FALSE(editor->playing());
    EXPECT_EQ(gameSpace, shipped);

    // A win found before the field changed is not played on the changed field.
    const int pos = freeTile(shownField(editor));
    editor->paint('s', 0, pos, false);
    tap(editor, vk::Space);
    EXPECT_EQ(newest<OProofPlayback>(), nullptr);
}

TEST_F(EditorWindowTest, ThePacksTitleIsAskedForUndoneAndSaved) {
    std::ofstream(pack / kLevelPackTitleFile) << "Old mines\nwritten by hand\n";
    OEditorWindow* editor = openEditor();
    EXPECT_EQ(editor->document.title, "Old mines");
    EXPECT_FALSE(editor->document.modified());

    tap(editor, vk::F2);
    auto* ask = newest<OWndPackTitle>();
    ASSERT_NE(ask, nullptr) << "F2 asks for the title";
    ASSERT_NE(ask->field, nullptr);
    EXPECT_EQ(ask->field->getText(), "Old mines");
    type(ask, "  Deep mines  ");
    tap(ask, vk::Return);
    EXPECT_EQ(newest<OWndPackTitle>(), nullptr);
    EXPECT_EQ(editor->document.title, "Deep mines");
    EXPECT_TRUE(editor->document.modified());

    // Cancel keeps the title as it was.
    tap(editor, vk::F2);
    ask = newest<OWndPackTitle>();
    ASSERT_NE(ask, nullptr);
    type(ask, "Something else");
    tap(ask, vk::Escape);
    EXPECT_EQ(editor->document.title, "Deep mines");

    tap(editor, 'Z');
    EXPECT_EQ(editor->document.title, "Old mines");
    EXPECT_FALSE(editor->document.modified());
    tap(editor, 'Y');
    EXPECT_EQ(editor->document.title, "Deep mines");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(levelPackTitle(pack.string()), "Deep mines") << "the level choice shows it";
    EXPECT_FALSE(editor->document.modified());
}

TEST_F(EditorWindowTest, BrokenRulesAreToldBesideTheirCellsAndTheFieldStaysInSight) {
    OEditorWindow* editor = openEditor();
    const EditedField& field = shownField(editor);
    ASSERT_EQ(field.floorCount(), 2);
    int pole = -1;
    for (int p = 0; p < field.floorLength() && pole < 0; ++p)
        if (field.floorAt(1, p) == 'v') pole = p;
    ASSERT_GE(pole, 0);
    // The pole's foot taken away: the game cannot build the field, the editor still draws it.
    tap(editor, 'E');
    editor->paint(editor->piece(), 0, pole, false);
    tap(editor, 'X');
    for (int p = 0; p < field.floorLength(); ++p)
        if (field.actorAt(1, p) == 'M') editor->paint('X', 1, p, false);
    ASSERT_EQ(editor->marks.size(), 2u);
    EXPECT_TRUE(editor->fieldShown());
    ASSERT_EQ(editor->markSentences().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const RuleMark& m = editor->marks[i];
        const OText* said = editor->markSentences()[i];
        EXPECT_EQ(said->text, m.sentence);
        // Beside the cell's frame, in the band of its floor.
        const double cellX = 28 * m.pos + 8, bandTop = 114 * (2 - m.floor) - 84;
        EXPECT_TRUE(said->absX >= cellX + 28 || said->absX + said->width <= cellX) << m.sentence;
        EXPECT_GE(said->absY, bandTop) << m.sentence;
        EXPECT_LT(said->absY, bandTop + 114) << m.sentence;
    }
    const OText* a = editor->markSentences()[0];
    const OText* b = editor->markSentences()[1];
    EXPECT_TRUE(a->absX + a->width <= b->absX || b->absX + b->width <= a->absX ||
                a->absY + a->height <= b->absY || b->absY + b->height <= a->absY)
        << "no sentence covers another";
    tap(editor, 'Z');
    tap(editor, 'Z');
    EXPECT_TRUE(editor->marks.empty());
    EXPECT_TRUE(editor->markSentences().empty());
}

TEST_F(EditorWindowTest, ClosingWithUnsavedChangesAsksFirst) {
    const std::string before = readLevelPack(pack.string()).levelText;
    OEditorWindow* editor = openEditor();
    const WindowRef<OWindow> open = editor;
    editor->paint('s', 0, freeTile(shownField(editor)), false);

    // The window manager's close button and Escape both ask; Cancel edits on.
    for (bool byEscape : {false, true}) {
        if (byEscape)
            tap(editor, vk::Escape);
        else
            closeByWindowManager(editor);
        auto* ask = newest<OWndYesNo>();
        ASSERT_NE(ask, nullptr) << "closing with changes asks first";
        EXPECT_TRUE(open);
        tap(ask, vk::Escape);
        EXPECT_EQ(newest<OWndYesNo>(), nullptr);
        ASSERT_TRUE(open) << "Cancel keeps the editor";
        EXPECT_TRUE(editor->document.modified());
    }
    // OK closes it, the changes unsaved.
    closeByWindowManager(editor);
    auto* ask = newest<OWndYesNo>();
    ASSERT_NE(ask, nullptr);
    click(ask, ask->firstButton);
    deliver();
    EXPECT_FALSE(open) << "OK closes without saving";
    EXPECT_EQ(readLevelPack(pack.string()).levelText, before);

    // Saved, it closes without a question.
    OEditorWindow* again = openEditor();
    const WindowRef<OWindow> second = again;
    again->paint('s', 0, freeTile(shownField(again)), false);
    ASSERT_TRUE(again->save());
    tap(again, vk::Escape);
    EXPECT_EQ(newest<OWndYesNo>(), nullptr);
    EXPECT_FALSE(second);
}

}  // namespace
