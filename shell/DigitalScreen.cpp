/*
 * Keeps a row of digit sprites in step with a number: the constructor copies and places them, show
 * picks each one's frame, and the destructor releases them.
 */
#include "shell/DigitalScreen.h"

#include <cstdio>
#include <cstring>

#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "shell/GameLayout.h"
#include "world/ClipLibrary.h"

DigitalScreen::DigitalScreen(OWindow* window, int x, int y, int digitCount, int spacing, int value)
    : spacing(spacing), digitCount(digitCount < 0 ? 0 : (digitCount > 9 ? 9 : digitCount)) {
    for (int i = 0; i < this->digitCount; ++i) {
        OClip* digit = copyOfClip("Digit");
        digit->moveTo(x + i * spacing, y, gamelayout::kHudDepth);
        digits.push_back(digit);
    }
    show(value);
    if (window) {
        for (OClip* digit : digits) window->addGraph(digit);
    }
}

DigitalScreen::~DigitalScreen() {
    for (OClip* digit : digits) releaseClipCopy(digit);
}

void DigitalScreen::show(int newValue) {
    value = newValue;
    char text[32];
    // Padding to nine characters matches the limit of nine digits, so the index below never goes
    // negative. With two digits, 12 becomes "000000012" and its last two characters are shown.
    std::snprintf(text, sizeof text, "%09d", newValue);
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < digitCount; ++i) {
        const char c = text[length - digitCount + i];
        const int frame = (c >= '0' && c <= '9') ? c - '0' : 0;  // a minus sign shows as 0
        digits[i]->playToFrameAndStop(frame, true);
    }
}
