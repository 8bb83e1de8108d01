#pragma once
// The level editor: the game's 800 x 600 window showing one field of a pack in the game's own
// art, drawn with the mouse (left places the chosen piece, right takes away) and the keyboard
// (the keys choose the piece, the variant, the level). The rules the field breaks are marked at
// their cells with a sentence as it is drawn. P proves the field in the background with the
// solver and tells how it went; the winning game is kept in the pack's "proofs" folder.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Recording.h"
#include "editor/FieldRules.h"
#include "editor/LevelDocument.h"
#include "editor/ProofRun.h"
#include "engine/OWindow.h"
#include "world/GameServices.h"

class GameField;
class GameSpace;
class OBitmap;
class OClip;
class OGraph;
class OText;
class WorldView;

class OEditorWindow : public OWindow, public GameServices {
  public:
    // An editor on the pack in `folder` (a new pack when it does not exist).
    explicit OEditorWindow(std::string folder);
    ~OEditorWindow() override;

    // Reads the pack and shows its first field; false (with the reason in lastErrorText) when
    // the pack does not read.
    bool open() override;
    bool closeContents() override;
    // Polls a proof running in the background.
    void tick(uint32_t now) override;
    // Mouse buttons draw; keys choose pieces and act (see the help line at the bottom).
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    void mouseMove(int x, int y) override;
    // Asks first when there are unsaved changes.
    bool queryClose() override;

    // --- What the field's actors ask while they are shown -----------------------------
    void addScore(int) override {}
    void scheduleCommand(int, int) override {}
    void lifeLost() override {}
    bool shown() const override { return true; }
    int skill() const override { return skill_; }
    int lives() const override { return 2; }
    void setLives(int) override {}
    int strengthPercent() const override { return 100; }
    void addStrengthPercent(int) override {}
    // The field's sprites keep the window's own clock.
    uint32_t clipClock() const override { return OWindow::clipClock(); }

    // --- What the editor does, for the keys and the tests -----------------------------
    // Puts the piece `tool` (a symbol of the level text) at a cell, or takes away what is
    // there with `remove`; one undo step.
    void paint(char tool, int floor, int pos, bool remove);
    // A pole from the top floor `top` down to `bottom` at `pos`, as one stroke.
    void drawPole(int top, int bottom, int pos);
    // Gives the pack the title `typed` (cleaned as the pack keeps titles; empty: none), one undo
    // step; saved with the levels.
    void setPackTitle(const std::string& typed);
    // Asks for the pack's title in a small window over the editor (F2).
    void askTitle();
    // Saves the pack; false with the reason on the status line.
    bool save();
    // Starts proving the field shown.
    void startProof();
    void cancelProof();
    // Plays the field shown from its start in the game window at its skill (R);
    // the editor waits behind it and goes on where it was.
    void startTry();
    // Plays the winning game of the last proof back, `speed` times as fast as the game.
    void startPlayback(int speed);
    // Shows another field; refreshes the picture and the marks.
    void show(int level, int skill);
    // The field shown: its level (0-based) and variant (0 Novice, 1 Expert, 2 Master); the
    // piece the mouse puts (a symbol of the level text, 'X' for clearing).
    int levelShown() const { return level_; }
    int variantShown() const { return skill_; }
    char piece() const { return tool_; }
    // Keeps the winning game a proof found for the pack as it stands now, for Space to play
    // back.
    void keepWin(const FieldProof& proof);
    // Whether a try or a playback is open over the editor.
    bool playing() const { return playing_; }
    // Whether the field's pieces are drawn (a field the game cannot build shows the backdrop).
    bool fieldShown() const { return shown_ != nullptr; }
    // The sentences of the broken rules as they stand beside their cells, in the order of
    // `marks`.
    const std::vector<OText*>& markSentences() const { return markTexts_; }

    // How the editor makes the game windows it plays in, given by the program: a try of a
    // level (0-based) at a skill, and the playback of a winning game at a speed. Each calls
    // `closed` once its window has closed.
    std::function<OWindow*(int level, int skill, std::function<void()> closed)> makeTry;
    std::function<OWindow*(const Recording& game, int speed, std::function<void()> closed)>
        makePlayback;

    LevelDocument document;
    std::vector<RuleMark> marks;

  private:
    void rebuild();
    void setStatus(const std::string& line);
    void updateLabels();
    bool cellAt(int x, int y, int& floor, int& pos) const;
    void askToClose();
    // Puts the pack as edited in play in place of the game's levels and opens the game window
    // `make` makes over the editor; false, with the reason on the status line, when the field
    // cannot be played.
    bool openPlayWindow(const std::function<OWindow*()>& make);
    // Back from a try or a playback: the game's levels in play again, the field shown again.
    void finishPlay();

    std::string folder_;
    int level_ = 0;
    int skill_ = 0;
    char tool_ = '-';
    int poleStart_ = -1, poleStartPos_ = -1;
    std::unique_ptr<GameField> shown_;
    std::unique_ptr<WorldView> view_;  // the sprites of the field shown
    // Brings the sprites on the window up to date with the field shown (none: no sprites).
    void showField();
    OClip* background_ = nullptr;
    OBitmap* panel_ = nullptr;
    std::vector<OGraph*> markGraphs_;  // the frames of the broken rules and their sentences
    std::vector<OText*> markTexts_;    // the sentences alone
    OText* title_ = nullptr;
    OText* levelLine_ = nullptr;
    OText* toolLine_ = nullptr;
    OText* markLine_ = nullptr;
    OText* statusLine_ = nullptr;
    OText* helpLine_ = nullptr;
    OText* helpLine2_ = nullptr;
    ProofRun proof_;
    bool proving_ = false;
    uint32_t proofStartedMs_ = 0;
    std::unique_ptr<GameSpace> playSpace_;
    GameSpace* savedSpace_ = nullptr;
    bool playing_ = false;
    bool playEnded_ = false;
    bool playWasTry_ = false;  // what is open over the editor: a try, else a playback
    FieldProof lastWin_;
    std::string lastWinText_;  // the level text the win was found on
    Recording playback_;
    bool closeAllowed_ = false;
};
