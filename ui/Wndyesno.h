#pragma once
// The small questions the game asks ("Are you sure?"): a modal window over the window that
// asks, with two buttons and a few centred lines. The owner stands still while the question
// is open; the answer is left in gameValues.dialogAnswer (0 yes / OK, 1 no / cancel) for
// the owner to act on when it runs again.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/OWindow.h"

class OButton;

class OWndYesNo : public OWindow {
  public:
    // A question over `owner`, sized by windowSetup(); the owner is suspended until it closes.
    explicit OWndYesNo(OWindow* owner);

    // Builds the content and shows the window. The answer starts as "no", so a question
    // closed any other way than by its first button never reads as "yes".
    bool open() override;
    bool closeContents() override;
    // Escape answers "no" and closes; Enter presses the focused button, Tab moves the focus.
    void keyDown(int code, int x, int y) override;
    // A click on the first button answers "yes", on the second "no"; either closes.
    void command(const void* source, uint16_t code) override;
    // Makes the buttons and texts of the question; the plain question shows nothing.
    virtual void buildContent();

    OButton* firstButton = nullptr;   // yes / OK
    OButton* secondButton = nullptr;  // no / cancel

  protected:
    // Sets the answer and closes the window.
    void answer(uint8_t value);
    // The usual question: the first button (from `firstClip`, focused) left of the middle and
    // the second right of it, both 10 pixels above the bottom edge, and `lines` centred, white
    // and 28 high, from `top` down. Returns the height at which a further line would start.
    double askQuestion(const char* firstClip, const char* secondClip, double top,
                       std::initializer_list<std::string> lines);
};

// "Are you sure?" before the game ends, with OK (quit) and Cancel (play on).
class OWndQuit : public OWndYesNo {
  public:
    explicit OWndQuit(OWindow* owner) : OWndYesNo(owner) {}
    void buildContent() override;
};
