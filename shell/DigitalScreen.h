#pragma once
// A counter of the game screen: a row of digit sprites showing the lowest digits of a value
// (the score, the level number).

#include <vector>

class OClip;
class OWindow;

class DigitalScreen {
  public:
    // `digitCount` digits (at most 9) from (x, y) to the right, `spacing` pixels apart,
    // attached to `window` and showing `value`.
    DigitalScreen(OWindow* window, int x, int y, int digitCount, int spacing, int value);
    // Releases the digit sprites.
    ~DigitalScreen();

    DigitalScreen(const DigitalScreen&) = delete;
    DigitalScreen& operator=(const DigitalScreen&) = delete;

    // Shows the value's lowest digits, with leading zeros.
    void show(int value);

    std::vector<OClip*> digits;  // left to right
    int value = 0;
    int spacing = 0;
    int digitCount = 0;
};
