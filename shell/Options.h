#pragma once
// The options window: sound on or off with the effects volume beside it, mixed sound,
// autosave, the game's speed (100, 75 or 50 per cent) and the skill level Novice, Expert or
// Master. The boxes and the volume change
// their setting at once; OK keeps the changes (and switches the mixed sound), Cancel, Escape
// or closing the window puts all five settings back as they were. A changed and kept skill
// starts a new game at that skill.

#include <vector>

#include "engine/OWindow.h"
#include "ui/DialogAnswer.h"

class OButton;
class OCheckbox;
class OText;

class OOptionsWindow : public OWindow {
  public:
    // The window's logical size.
    // Three rows taller than the first options window: the effects volume, the speed and the
    // Keys button.
    static constexpr int width = 286, height = 422;

    // A modal child of `owner` (the game window), 286 x 422, from windowSetup().
    explicit OOptionsWindow(OWindow* owner);

    // --- Window operations ------------------------------------------------------------
    // Remembers the four settings and builds the buttons, headings, boxes and radios.
    bool open() override;
    // A close that neither OK nor Cancel asked for (the window manager's) acts as Cancel.
    // Then the opener is told the answer: yes when a changed skill was kept, else no.
    bool closeContents() override;
    void mouseMove(int x, int y) override;
    // Escape cancels, Enter confirms; then the keys go to the controls.
    void keyDown(int code, int x, int y) override;
    // A box or radio clicked changes its setting; OK confirms, Cancel cancels.
    void command(const ControlEvent& event) override;

    // --- Own operations ---------------------------------------------------------------
    // The opener's handler for the answer (see PendingAnswer); openQuestion binds it.
    void whenAnswered(PendingAnswer::Handler handler) { answer_.bind(std::move(handler)); }
    // The answer as it stands: yes once OK kept a changed skill, else no.
    DialogAnswer answerGiven() const { return answer_.value(); }
    // Keeps the settings: switches the mixed sound if it changed (staying open if it cannot
    // start), plays on at the chosen speed, answers yes when the skill changed, else no, and
    // closes. A changed skill that would throw away a game under way is asked about first; No keeps
    // the old skill.
    void confirm();
    // Puts the four settings back, answers no and closes.
    void cancel();
    // Puts the four settings back and answers no, without closing.
    void restoreSettings();
    // Sets the effects volume (0 to 100 per cent in steps of 10) at once and shows it.
    void setVolume(int percent);
    void showVolume();
    // Chooses the game's speed (100, 75 or 50 per cent) and shows it; the game takes it on OK.
    void setSpeed(int percent);
    void showSpeed();

    // --- Fields -------------------------------------------------------------------------
    OButton* okButton = nullptr;
    OButton* cancelButton = nullptr;
    OButton* blankButton = nullptr;
    // Check box state templates, never shown: unticked and ticked box, unticked and ticked radio.
    OButton* boxTemplates[2] = {nullptr, nullptr};
    OButton* radioTemplates[2] = {nullptr, nullptr};
    OCheckbox* soundBox = nullptr;
    OCheckbox* mixBox = nullptr;
    OCheckbox* autosaveBox = nullptr;
    std::vector<OCheckbox*> skillRadios;  // index = skill
    OButton* volumeDown = nullptr;        // the effects volume 10 % lower
    OButton* volumeUp = nullptr;          // and higher
    OText* volumeText = nullptr;          // "Volume 70 %"
    OButton* speedDown = nullptr;         // the game 25 % slower
    OButton* speedUp = nullptr;           // and faster
    OText* speedText = nullptr;           // "Speed 75 %"
    OButton* keysButton = nullptr;        // opens the Keys page
    int savedVolume = 100;
    int savedSpeed = 100;
    int savedSkill = 0;
    bool savedSound = true;
    bool savedMix = false;
    bool savedAutosave = true;
    bool answered = false;    // OK or Cancel has decided how the window closes
    bool skillAsked = false;  // the question about a new skill is open over the window

  private:
    PendingAnswer answer_;
    // Answers by whether the skill changed and closes.
    void finishConfirm();
    // Puts the skill and its radio back as they were when the window opened.
    void keepOldSkill();
};
