#pragma once
// The base of every interactive element on a game screen: a group of sprites that the
// window's input routing drives through five state flags. It reports what happens to it
// (the mouse came over, a press, a click) to its parent control or else to its window, and
// plays its hover and click sounds on the way.

#include <cstdint>
#include <string>

#include "engine/ControlEvent.h"
#include "engine/FontRecord.h"
#include "engine/OControlInput.h"
#include "engine/OGroup.h"

class OControl : public OGroup, public OControlInput {
  public:
    // State flags (bits of `stateFlags`).
    enum Flag : uint8_t { over = 1, mouseDown = 2, enterDown = 4, focused = 8, captured = 16 };
    // Events a control reports; windows act on `clicked` only.
    enum Event : uint16_t {
        entered = 1,
        left = 2,
        focusGained = 4,
        focusLost = 8,
        captureGained = 16,
        captureLost = 32,
        mousePressed = 64,
        mouseReleased = 128,
        enterPressed = 256,
        enterReleased = 512,
        clicked = 1024,
    };

    // A control with no children yet, in front of what it is placed on (z = -1).
    OControl();
    ~OControl() override;

    // --- Graph operations -------------------------------------------------------------
    // Drops the sound names and every child.
    void unload() override;
    // A copy with the same sounds, focus rule and children.
    OGraph* clone() override;
    // Hiding a control takes the window's capture and focus away from it (and from the
    // controls inside it), never from another control.
    void setVisible(bool b) override;

    // --- Control operations (in their fixed order) ------------------------------------
    // Whether the point (local coordinates) lies on the visible control.
    bool hitTest(int x, int y) override;
    // The label of a control that has one; a bare control has none.
    virtual void setText(const char* text);
    virtual void setFont(const FontRecord& font);
    virtual std::string getText();
    // Shows the look that matches the flags and reports every flag change since the last
    // call as events (table order).
    virtual void updateState();
    // Clipboard shortcuts; only an edit field does something with them.
    void copy() override;
    void cut() override;
    void paste() override;
    void captureChanged(OControlInput* control) override;
    // The pointer over the control takes the capture (and the focus of a focusable one);
    // leaving lets the capture go unless the button is still held on it.
    void mouseMove(int x, int y) override;
    void focusChanged(OControlInput* control) override;
    // Left button presses the control, Tab moves the focus on, Enter presses it.
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    void charInput(char ch) override;
    // Plays the hover sound on `entered` and the click sound on `clicked`, then passes the
    // event to the parent control, or else to the window's command.
    virtual void notify(OControl* sender, uint16_t event);

    OGraph* controlGraph() override { return this; }

    // --- Own operations ---------------------------------------------------------------
    // The sound names played on `entered` and `clicked`; nullptr means none.
    void setSounds(const char* hover, const char* click);
    // Whether `c` is this control or one nested inside it.
    bool holds(const OControlInput* c) const;

    // --- Fields -------------------------------------------------------------------------
    uint8_t stateFlags = 0;
    int32_t reportedFlags = 0;  // the flags as the last updateState reported them
    std::string hoverSound;     // empty: none
    std::string clickSound;     // empty: none

  protected:
    // Copies what every control copies (sounds, focus rule) into a fresh clone.
    void fillControlClone(OControl* copy);
};

// Whether the event a window's command receives came from the control `c`.
inline bool isSender(const ControlEvent& event, const OControl* c) {
    return event.from(c);
}
