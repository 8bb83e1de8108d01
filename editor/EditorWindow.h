#pragma once
// The level editor: the game's 800 x 600 window showing one field of a pack in the game's own
// art, drawn with the mouse (left places the chosen piece, right takes away) and the keyboard
// (the keys choose the piece, the variant, the level). The rules the field breaks are marked at
// their cells with a sentence as it is drawn. P proves the field in the background with the
// solver and tells how it went; the winning game is kept in the pack's "proofs" folder.

#include <memory>
#include <string>
#include <vector>

#include "editor/FieldRules.h"
#include "editor/LevelDocument.h"
#include "editor/ProofRun.h"
#include "engine/OWindow.h"
#include "world/GameServices.h"

class GameField;
class OBitmap;
class OClip;
class OText;

class OEditorWindow : public OWindow, public GameServices {
  public:
    // An editor on the pack in `folder` (a new pack when it does not exist).
    explicit OEditorWindow(std::string folder);
    ~OEditorWindow() override;

    // Reads the pack and shows its first field; false (with the reason in lastErrorText) when
    // the pack does not read.
    bool open() override;
    bool closeContents() override;
    // Polls a proof running in the background; acts on the answer to the closing question.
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
    OWindow* gameWindow() override { return this; }
    int skill() const override { return skill_; }
    int lives() const override { return 2; }
    void setLives(int) override {}
    int strengthPercent() const override { return 100; }
    void addStrengthPercent(int) override {}

    // --- What the editor does, for the keys and the tests -----------------------------
    // Puts the piece `tool` (a symbol of the level text) at a cell, or takes away what is
    // there with `remove`; one undo step.
    void paint(char tool, int floor, int pos, bool remove);
    // A pole from the top floor `top` down to `bottom` at `pos`, as one stroke.
    void drawPole(int top, int bottom, int pos);
    // Saves the pack; false with the reason on the status line.
    bool save();
    // Starts proving the field shown.
    void startProof();
    void cancelProof();
    // Shows another field; refreshes the picture and the marks.
    void show(int level, int skill);

    LevelDocument document;
    std::vector<RuleMark> marks;

  private:
    void rebuild();
    void setStatus(const std::string& line);
    void updateLabels();
    bool cellAt(int x, int y, int& floor, int& pos) const;
    void askToClose();

    std::string folder_;
    int level_ = 0;
    int skill_ = 0;
    char tool_ = '-';
    int poleStart_ = -1, poleStartPos_ = -1;
    std::unique_ptr<GameField> shown_;
    OClip* background_ = nullptr;
    OBitmap* panel_ = nullptr;
    std::vector<OBitmap*> markBoxes_;
    OText* title_ = nullptr;
    OText* toolLine_ = nullptr;
    OText* markLine_ = nullptr;
    OText* statusLine_ = nullptr;
    OText* helpLine_ = nullptr;
    OText* helpLine2_ = nullptr;
    ProofRun proof_;
    bool proving_ = false;
    uint32_t proofStartedMs_ = 0;
    bool askedToClose_ = false;
    bool closeAllowed_ = false;
};
