#pragma once
// What the play area tells the player about the game's state: the skill being played (in the
// bottom panel), the level waiting for its first key, the game paused (by a key, by losing the
// focus or by a dialog), a level complete with its time bonus counted up during the frozen second,
// and GAME OVER with the final score and how to start again.

#include <memory>
#include <string>

#include "shell/Banner.h"
#include "shell/CatchMark.h"
#include "shell/PoleMark.h"

class OGameWindow;
class OText;

class PlayNotices {
  public:
    explicit PlayNotices(OGameWindow* game);
    ~PlayNotices();

    PlayNotices(const PlayNotices&) = delete;
    PlayNotices& operator=(const PlayNotices&) = delete;

    // Shows the notice that fits the game window's state now; true when the screen changed,
    // so that the game window composes even while its world stands still.
    bool refresh();
    // Moves the mark of a pole the hero can climb with him, and marks the monster that caught
    // him while he dies; true when the screen changed.
    bool followHero();

    // A life was lost: the frozen second that follows is no won level.
    void lifeLost() { losingLife = true; }

    // The time bonus the banner shows for the level just won: counted up from 0 to the bonus
    // the next level will add.
    int bonusShown() const { return shownBonus; }

    // The skill's name in the bottom panel (nullptr before the first refresh).
    const OText* skillShown() const { return skillCaption; }

    Banner banner;
    PoleMark poleMark;
    CatchMark catchMark;

  private:
    bool showGameOver();
    // The notice of the play state, without regard to a dialog over the game.
    bool showNotice();
    // A notice about the level on screen: below its lowest floor, in two lines where there is
    // room, else in one slim line.
    bool showFieldNotice(const std::string& heading, const std::string& detail);

    OGameWindow* game;
    // Names the skill being played, in the bottom panel beside the level counter.
    bool showSkill();

    OText* gameOverShadow = nullptr;  // behind the window's GAME OVER text
    OText* skillCaption = nullptr;    // "Novice", "Expert" or "Master" beside the level
    int countStart = -1;              // the command delay when the level-complete banner began
    int shownBonus = 0;
    bool losingLife = false;
};
