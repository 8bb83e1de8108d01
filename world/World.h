#pragma once
// The game as its rules see it: the score, the lives, the hero's strength, whether the game
// waits, plays, is paused or over, the command that follows a won level or a lost life, the
// level's clock, the skill, the chance, and the level being played. It advances one tick at a
// time by the command of that tick and tells what happened as events; whoever shows the game
// (the game window) drains them, plays the sounds and brings its counters up to date. The
// world never reaches a window.
//
// A World is a value: copying it copies all of that, the level being played included (every
// cell, hole, pole and actor), and the copy plays on as the original would with the same
// commands. While one of its calls runs, the rules ask that world (its level, hero, services
// and chance), whichever world is installed.

#include <cstdint>
#include <string>
#include <vector>

#include "world/GameServices.h"
#include "world/OwnedField.h"
#include "world/Strength.h"
#include "world/TickCommand.h"
#include "world/WorldRandom.h"

class GameField;

// Something the world did that whoever shows it may want to know.
struct WorldEvent {
    enum class Kind : uint8_t {
        sound,         // the moment makes the sound `name`
        lifeLost,      // the hero's death has played out; a second later the level restarts
        levelWon,      // the field is cleared; a second later the next level (or GAME OVER)
        levelStarted,  // a level (`level`) was built and waits for a game key
        gameStarted,   // a new game waits at its first level
        gameOver,      // GAME OVER with `score` points; `offerEntry` when they may be kept
        askNewGame,    // a game under way: ask "Start a new game?" before throwing it away
    };
    Kind kind = Kind::sound;
    std::string name;         // sound: its name in the "Sound" parameters
    int level = 0;            // levelStarted: the level (0-based) of the skill
    int score = 0;            // gameOver: the points of the game that ended
    bool offerEntry = false;  // gameOver: the points may go to the score table
    bool operator==(const WorldEvent&) const = default;
};

class World : public GameServices {
  public:
    enum PlayState : uint8_t { ready = 0, playing = 1, gameOver = 2, paused = 3 };
    // The ticks a level is timed for, in seconds: the bonus is half a point per second left.
    static constexpr int kLevelSeconds = 180;

    World() = default;
    World(const World&) = default;
    World& operator=(const World&) = default;
    ~World() override;

    // The rules of the process ask this world from now on (gameServices, worldRandom), and
    // the level set's current level (GameSpace::currentLevel) is this world's; a world that is
    // let go of while installed uninstalls itself.
    void install();
    // The rules ask nobody any more, if this world was the one installed.
    void uninstall();

    // --- One tick ---------------------------------------------------------------------
    // What the rest of a tick did: nothing (the game waits, is paused or over), a tick of
    // the second a pending command waits, the pending command run, or a tick of play.
    enum class Ran : uint8_t { nothing, commandWaits, commandRan, played };
    // One whole tick of the game with its command: the clock moves on (countTick), the hero
    // takes the command's intents (takeIntents), then the rest of the tick runs (advance).
    Ran step(const TickCommand& command);
    // The clock moves on by one tick, whatever the game does in it.
    void countTick() { ++ticks; }
    // The command's intents, in TickCommand's order, to the hero; its `held` is what
    // intentHeld answers until the next command.
    void takeIntents(const TickCommand& command);
    // The rest of a tick: the command's request and answer, then either a tick of the
    // pending command's wait (the world frozen; the command runs when it is over) or, while
    // playing, the level timer, the strength, the hero and the field.
    Ran advance(const TickCommand& command);
    // The world's clock in milliseconds: every tick counts one tick period.
    uint32_t clock() const;

    // --- What the player asks -------------------------------------------------------------
    // A game key: a waiting or paused game is played. True when it starts or resumes play.
    bool playKey();
    // Pause: a game being played pauses; a paused one goes on (resume, when not a game key).
    // True when it was played and is now paused or the other way round.
    bool pauseKey();
    // TickCommand::Request: pause or play on; a new game, asked first (askNewGame) when the
    // game under way has points or is past its first level. Nothing while a command is
    // pending.
    void request(TickCommand::Request what);
    // The answer to "Start a new game?" (or the options' skill question): yes starts it.
    void answer(TickCommand::Answer what);
    // Whether a new game would throw away one under way (points or past the first level).
    bool underWay() const;

    // --- The game's flow ----------------------------------------------------------------
    // A fresh game at the first level of `skill`, waiting for a game key (gameStarted).
    void newGame();
    // The level won (the level set has moved on) or lost with lives left (the same again):
    // half a point per whole second left, then the level waits (levelStarted); GAME OVER when
    // there is no level to play.
    void nextLevel();
    // No lives left or the last level won: GAME OVER (gameOver).
    void finishGame();
    // Builds and starts level `index` (0-based) of the skill; false when it has none.
    bool startLevel(int index);
    // Takes the level off the screen and lets its actors go.
    void clearLevel();
    // The level being played as a fresh game meets it: built anew, no points, three lives,
    // the starting strength with a full countdown and the chance of `seed`, waiting.
    void freshLevel(uint32_t seed);

    // --- What happened --------------------------------------------------------------------
    // The events since the last call, oldest first; the world keeps none of them.
    std::vector<WorldEvent> takeEvents();

    // Takes the state of `other` (a copy taken earlier), its level included, keeping this
    // world's clock and its events not yet taken: the clock goes on whatever the game does.
    // The installed world's level and current level are the process's from then on.
    void resumeFrom(const World& other);

    // --- What the rules ask of the world (GameServices) -----------------------------------
    void addScore(int points) override;
    void scheduleCommand(int command, int percent) override;
    void lifeLost() override;
    // The level is won: the world's current level moves on ("endLevel" and the next level a
    // second later), or after the last one "endGame" and GAME OVER a second later.
    void levelCleared() override;
    int skill() const override { return skillLevel; }
    int lives() const override { return livesLeft; }
    void setLives(int n) override;
    int strengthPercent() const override { return strength.percent(); }
    void addStrengthPercent(int p) override { strength.addPercent(p); }
    bool intentHeld(uint8_t intent) const override { return (held & intent) != 0; }
    int ticksPerSecond() const override { return tickRate; }
    uint32_t clipClock() const override { return clock(); }
    bool shown() const override { return onScreen; }
    void sound(const std::string& name) override;

    // --- The state ------------------------------------------------------------------------
    int score = 0;              // the points of the game
    int levelStartScore = 0;    // the points when the level began: a lost life goes back to them
    int livesLeft = 3;          // 0 to 3
    int skillLevel = 0;         // 0 Novice, 1 Expert, 2 Master
    Strength strength;          // the hero's, with its countdown
    int strengthInitial = 100;  // per cent a game and a level start with at least
    PlayState playState = ready;
    int pendingCommand = noCommand;
    int commandDelay = 0;   // ticks left before the pending command runs
    int levelTimer = 0;     // ticks left for the time bonus
    int level = 0;          // 0-based: the level the level counter shows
    int currentLevel = 0;   // 0-based: the level played, moved on as soon as it is won;
                            // the level set's (GameSpace::currentLevel) while installed
    uint32_t ticks = 0;     // ticks of the game since it began
    int tickRate = 50;      // ticks per second ("Game:fps")
    uint8_t held = 0;       // the intents held in the tick being run
    bool onScreen = false;  // a view shows the level: its sprites play their frames
    WorldRandom random;     // the world's one source of chance
    OwnedField field;       // the level being played, built from the level set's text

  private:
    // What the rules asked before a call of this world began.
    struct Context {
        const OwnedField* apart = nullptr;
        GameServices* services = nullptr;
        WorldRandom* random = nullptr;
    };
    // Holds this world as the one the rules ask for the length of one of its calls.
    class Entered;
    // The outermost call of this world makes it the one the rules of this thread ask
    // (fieldInPlay, heroInPlay, gameServices, worldRandom). The installed world's level and
    // hero are the process's current ones (currentField, heroObject), and it takes the level
    // set's current level and hands it back; any other world is played apart (playApart) and
    // changes nothing of the process. leave gives the rules back what they asked before.
    Context enter();
    void leave(const Context& before);
    // The current level as the rules see it now: the level set's while installed.
    int levelIndex() const;
    void report(WorldEvent event) { events_.push_back(std::move(event)); }
    std::vector<WorldEvent> events_;
    bool losingLife_ = false;  // lifeLost is scheduling its command
    int depth_ = 0;            // calls of this world under way
    bool linked_ = false;      // installed as the outermost call began
};
