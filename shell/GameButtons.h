#pragma once
// The nine buttons of the game window: help, minimise and close at the right of the title
// strip, new game at its left, and new game, top ten, options and more games (with a blank
// plaque) in the bottom panel. This knows where each one sits and which one was clicked;
// the game window decides what a click does.

#include <array>
#include <cstddef>
#include <string>

#include "engine/ControlEvent.h"

class OButton;
class OWindow;

class GameButtons {
  public:
    // The buttons in the order they are made and added to the window.
    enum Id {
        help,
        down,
        close,
        newTop,
        blank,
        newBottom,
        options,
        scores,
        moreGames,
        count,
        none = -1,
    };

    // Makes the nine buttons at their places and adds them to `window` in the order above.
    void make(OWindow* window);
    // The name a recording gives a click on button `id` ("help", "new", "moregames", ...);
    // nullptr for the blank plaque and for none.
    static const char* recordedName(Id id);
    // The button a recorded click names (the title strip's new-game button for "new"); none
    // for a name no button has.
    static Id byRecordedName(const std::string& name);
    // Which button the event a window's command receives came from; none for anything else.
    Id which(const ControlEvent& event) const;
    OButton* operator[](Id id) const { return buttons[std::size_t(id)]; }
    // The buttons belong to the window once made; it releases them when it closes.
    void forget() { buttons.fill(nullptr); }

  private:
    std::array<OButton*, count> buttons{};
};
