#pragma once
// The small questions the game asks ("Are you sure?"): a modal window over the window that
// asks, with two buttons and a few centred lines. The owner stands still while the question
// is open; as it closes, the answer (yes / OK or no / cancel) goes to the handler the owner
// bound when it opened the question (openQuestion).

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/OWindow.h"
#include "ui/DialogAnswer.h"

class OButton;

class OWndYesNo : public OWindow {
  public:
    // A question over `owner`, sized by windowSetup(); the owner is suspended until it closes.
    explicit OWndYesNo(OWindow* owner);
    // A question deleted without closing still hands its answer over.
    ~OWndYesNo() override;

    // Builds the content and shows the window. The answer starts as "no", so a question
    // closed any other way than by its first button never reads as "yes".
    bool open() override;
    // Releases the content, then hands the answer to the opener's handler.
    bool closeContents() override;
    // Escape answers "no" and closes; Enter presses the focused button, Tab moves the focus.
    void keyDown(int code, int x, int y) override;
    // A click on the first button answers "yes", on the second "no"; either closes.
    void command(const ControlEvent& event) override;
    // Makes the buttons and texts of the question; the plain question shows nothing.
    virtual void buildContent();

    // The opener's handler for the answer (see PendingAnswer); openQuestion binds it.
    void whenAnswered(PendingAnswer::Handler handler) { answer_.bind(std::move(handler)); }
    // The answer given so far: no until the player gives one.
    DialogAnswer answerGiven() const { return answer_.value(); }

    OButton* firstButton = nullptr;   // yes / OK
    OButton* secondButton = nullptr;  // no / cancel

  protected:
    // Sets the answer and closes the window.
    void answer(DialogAnswer value);
    // The usual question: the first button (from `firstClip`, focused) left of the middle and
    // the second right of it, both 10 pixels above the bottom edge, and `lines` centred, white
    // and 28 high, from `top` down. Returns the height at which a further line would start.
    double askQuestion(const char* firstClip, const char* secondClip, double top,
                       std::initializer_list<std::string> lines);

  private:
    PendingAnswer answer_;
};

// "Are you sure?" before the game ends, with OK (quit) and Cancel (play on).
class OWndQuit : public OWndYesNo {
  public:
    explicit OWndQuit(OWindow* owner) : OWndYesNo(owner) {}
    void buildContent() override;
};
