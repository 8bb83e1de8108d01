#pragma once
// What the desktop offers around the game's windows: the clipboard, the browser, a message
// box when nothing else can be shown, and whether the screensaver may start.

#include <string>
#include <string_view>

namespace platform {

class DesktopPort {
  public:
    virtual ~DesktopPort() = default;

    // Clipboard text in CP1252 (characters that do not fit are dropped).
    virtual void setClipboardText(std::string_view cp1252) = 0;
    virtual std::string clipboardText() = 0;
    // Opens an http:// or https:// address in the user's browser without a shell.
    // Any other address is refused (false).
    virtual bool openUrl(std::string_view url) = 0;
    // A modal message box with an OK button. Its text also goes to standard error as one
    // line ("<caption or grubler>: <text>"), so it is read when no box can be shown too.
    virtual void messageBox(std::string_view text, std::string_view caption) = 0;
    // Whether the screensaver may start; the game forbids it only while a level is played.
    // Any thread. A desktop without a window system ignores it.
    virtual void setScreenSaverAllowed(bool /*allowed*/) {}
};

}  // namespace platform
