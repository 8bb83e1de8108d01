#pragma once
// What the rules ask of the game around them: points, the pending command after a won level
// or a lost life, the lives and the strength, the skill, the intents held, the tick rate and
// the sounds, plus the window the sprites of the level are attached to until they are a view.
// The World answers them while a game is played; the editor and the tests install their own.

#include <cstdint>
#include <string>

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
    // The level has no mortal monster and no star left: the game moves on to the next level,
    // or ends after the last. The level set's own (GameSpace::completeLevel) unless overridden.
    virtual void levelCleared();

    // Whether a view shows the level: a sprite put on the stage then starts playing its frames
    // on the world's clock (clipClock); without one the sprites stand still. False unless
    // overridden.
    virtual bool shown() const;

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
    // The world's game ticks per second: gameValues.ticksPerSecond unless overridden.
    virtual int ticksPerSecond() const;
    // The world's moment makes the sound `name` (worldSound): to the installed sound output
    // (setWorldSoundOutput) unless overridden.
    virtual void sound(const std::string& name);
};

// The world (or the editor, or a test's fake) the rules talk to; nullptr until one is
// installed. Without one, points and commands go nowhere, the lives stand at 3 and the
// strength at 100 per cent.
GameServices* gameServices();
// Installs the services (nullptr removes them). The caller keeps ownership.
void setGameServices(GameServices* services);
// The services installed by setGameServices, whatever world is being stepped.
GameServices* installedGameServices();
// While a world is stepped, the rules ask it rather than the installed services (nullptr: the
// installed ones again). The World sets it around its own steps; it returns what it replaced.
GameServices* setSteppingServices(GameServices* services);

// The process-wide settings of the game, shared by the game window, the saved game, the
// options and the score windows. The skill is the one chosen: the game being played takes
// it when it starts (World::skillLevel).
struct GameValues {
    int skill = 0;               // 0 Novice, 1 Expert, 2 Master
    bool soundOn = true;         // the "Sound On" option: false silences everything
    bool directSoundOn = false;  // true exactly while the mixing path is in use
    bool autosave = true;        // the game is saved when the program ends
    int ticksPerSecond = 50;     // the world's ticks per second ("Game:fps" once the game opens)
};

// The one set of game values of the process.
extern GameValues gameValues;
