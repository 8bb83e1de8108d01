#pragma once
// A message in the game's own look: a sentence or two over the window that has something to
// tell (no page to open, nothing to publish), and one OK button that closes it. The window
// below stands still until it is closed.

#include <string>

#include "ui/Wndyesno.h"

class OWndMessage : public OWndYesNo {
  public:
    // The message's logical size.
    static constexpr int width = 360, height = 170;

    // A message over `owner` saying `text`.
    OWndMessage(OWindow* owner, std::string text);

    // The text, centred and wrapped within the frame, and OK (focused) centred below it.
    void buildContent() override;
    // OK closes the message.
    void command(const ControlEvent& event) override;

    std::string text;
};

// Shows `text` in a message over `owner`; with no window to show it over, or when the message
// cannot be opened, in the desktop's message box.
void showMessage(OWindow* owner, const std::string& text);
