#pragma once
// A check box or radio button of the options screen: a control that shows one of its state
// controls (unticked, ticked) and moves to the next state when clicked. The state control
// under the pointer takes the input; the window hears of the check box itself, before its
// state changes, so the options can read and reset states as radio buttons.

#include "ui/Ocontrol.h"

class OCheckbox : public OControl {
  public:
    // `unticked` becomes state 0 (shown), `ticked` state 1. A missing state control is made
    // from the fallback clip, so the box still shows and toggles.
    OCheckbox(OControl* unticked, OControl* ticked, bool focusable, const char* fallbackClipPath);

    // --- Graph operations -------------------------------------------------------------
    OGraph* clone() override;

    // --- Control operations -----------------------------------------------------------
    // The shown state control's answer; false when hidden.
    bool hitTest(int x, int y) override;
    // Every state control gets the text.
    void setText(const char* text) override;
    std::string getText() override;
    // Taking the capture or focus hands it on to the shown state control.
    void captureChanged(OControlInput* control) override;
    void focusChanged(OControlInput* control) override;
    // Input goes to the shown state control.
    void mouseMove(int x, int y) override;
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    void charInput(char ch) override;
    // Reports a state control's event as the check box's own (its sounds, its window),
    // takes on the state control's flags and, on a click, moves to the next state.
    void notify(OControl* sender, uint16_t event) override;

    // --- Own operations ---------------------------------------------------------------
    // Shows state `index` (0 past the last); the focus and capture move along with it.
    void setState(int index);
    int getState() const;
    int stateCount() const { return int(frames.size()); }

  protected:
    OCheckbox() = default;

  private:
    // The state control shown now, or none.
    OControl* stateControl() const;
};
