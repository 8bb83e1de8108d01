#pragma once
// The seam between the game world and the game window. The level, the level set and the
// actors reach the window only through this interface: points, the pending command after a
// won level or a lost life, the window their sprites are attached to, and the HUD values
// (lives and strength). The game window implements it; tests install a small fake.

#include <cstdint>

class OWindow;

class GameServices {
  public:
    // Commands the world schedules: the next level, or the end of the game.
    enum Command : int { noCommand = 0, nextLevelCommand = 1, finishGameCommand = 2 };

    virtual ~GameServices() = default;

    // Adds points to the score and refreshes the score counter; 0 only refreshes it.
    virtual void addScore(int points) = 0;
    // Runs `command` after percent x frame rate / 100 ticks,
    // the world frozen meanwhile. Throws GameFieldException while another is pending.
    virtual void scheduleCommand(int command, int percent) = 0;
    // The hero's death has played out: the level restarts or the game ends.
    virtual void lifeLost() = 0;

    // The game window every sprite of the level is attached to, or nullptr when there is
    // none (then nothing is drawn, the world still runs).
    virtual OWindow* gameWindow() = 0;

    // The skill level of the game being played: 0 Novice, 1 Expert, 2 Master.
    virtual int skill() const = 0;
    // The lives left, 0 to 3, as the lives display holds them.
    virtual int lives() const = 0;
    // Sets the lives (at most 3) and shows them.
    virtual void setLives(int lives) = 0;
    // The strength as a whole percentage of the meter's maximum, 0 to 100.
    virtual int strengthPercent() const = 0;
    // Raises the strength by p per cent of the maximum, never above it.
    virtual void addStrengthPercent(int p) = 0;
    // The world's clock in milliseconds (game ticks times the tick period): what a sprite put
    // on the game window starts its frame clock from. 0 unless the window keeps one.
    virtual uint32_t clipClock() const;
    // Whether the player holds down now what asks for the hero's `intent` (one
    // TickCommand::Intent), as far as the input delivered so far tells; false without input.
    virtual bool intentHeld(uint8_t intent) const;
};

// The game window (or a test's fake) the world talks to; nullptr until one is installed.
// Without one, points and commands go nowhere, the lives are gameValues.lives and the
// strength stands at 100 per cent.
GameServices* gameServices();
// Installs the services (nullptr removes them). The caller keeps ownership.
void setGameServices(GameServices* services);

// The process-wide values of a game, shared by the game window, the saved game, the
// options and the world.
struct GameValues {
    int skill = 0;               // 0 Novice, 1 Expert, 2 Master
    bool soundOn = true;         // the "Sound On" option: false silences everything
    bool directSoundOn = false;  // true exactly while the mixing path is in use
    bool autosave = true;        // the game is saved when the program ends
    int score = 0;               // current score
    int levelStartScore = 0;     // the score when the current level began
    int lives = 3;               // lives before the lives display exists
    int ticksPerSecond = 50;     // the world's ticks per second ("Game:fps" once the game opens)
};

// The one set of game values of the process.
extern GameValues gameValues;
