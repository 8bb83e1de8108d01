#pragma once
// The program entry: shows the intro while it loads the game, then the game
// window, and runs the message loop until the game window is closed.

#include <functional>
#include <string>

class OWindow;

// The windows of the program, made by the shell (the engine does not know them).
struct ProgramWindows {
    // The intro and loading screen; it sets its `closed` flag when its work is done.
    std::function<OWindow*()> makeIntro;
    // How far the intro's loading got: 100 everything loaded, 0 a clip could not be
    // read, 1 loading failed with a message in lastErrorText().
    std::function<int(const OWindow&)> introResult;
    // The 800 x 600 game window.
    std::function<OWindow*()> makeGame;
};

// Runs the program; the result is the process exit code: 0 after the game window
// was closed, 1 when the game could not be loaded or what it writes as it ends (the saved
// game, a recording) could not be written, 2 when a window could not be made, 3 when an
// unexpected error ended it (its text is shown in a message box), 4 when the display went
// away (the game is saved first when it can be).
int runProgram(const ProgramWindows& windows);

// Prepares windowSetup() for the game window as start-up makes it: 800 x 600, captionless,
// fixed in size, with a border, cleared in the game's own colour.
void setUpGameWindow();

// Reports that something the ending program writes could not be written: the text goes to
// standard error as one line, and a program that would have ended with 0 ends with 1.
void reportEndingFailure(const std::string& text);

// The text of the last loading failure, shown by the entry; written by the intro
// and the game window.
std::string& lastErrorText();
