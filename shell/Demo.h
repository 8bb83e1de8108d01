#pragma once
// The game playing itself: when a level has waited for its first key for twenty seconds (or
// at once when the game was started with --demo), the stored winning game of the level and
// skill (solutions/ in the data directory) is played on the screen under a "DEMO — press any
// key" banner. Any key or click ends it and puts the level back exactly as it was before,
// with the score, lives, level and strength the player had: the demo takes a copy of the
// game's world when it starts and gives it back when it ends; nothing of the demo is kept.

#include <memory>

#include "data/Recording.h"
#include "world/World.h"

class Banner;
class OGameWindow;

class Demo {
  public:
    explicit Demo(OGameWindow* game);
    ~Demo();

    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // Seconds a level waits for its first key before the demo starts.
    static constexpr int idleSeconds = 20;

    // Whether this window plays demos at all (a recorded or replayed game does not).
    bool enabled = true;
    // Start the demo on the first tick the level waits (the --demo of the command line).
    bool startAtOnce = false;

    // Called at the start of each tick of the game window: counts the wait, starts the demo,
    // hands the game the recorded keys due now, and ends the demo at its recorded end or
    // when its level is won. True when the game must skip the rest of this tick.
    bool tick();
    // A key, a click or the focus going: ends a running demo (true, the input is spent) and
    // starts the wait anew.
    bool interrupt();
    // Ends a running demo and puts the level back as it was (the window closing).
    void stop();

    bool running() const { return running_; }
    // Whether the demo holds `vkCode` down; the hero asks this in place of the keyboard.
    bool keyHeld(int vkCode) const { return playback.held(vkCode); }
    // Whether the game's key handlers are being handed a recorded key just now.
    bool feeding() const { return feeding_; }

  private:
    // The stored game of the level and skill being waited on; false when there is none.
    bool findRecording();
    void start();
    void feedKeys();

    // Gives the player's world back as it was when the demo began, its level included, and
    // shows it.
    void putBack();

    OGameWindow* game;
    std::unique_ptr<Banner> banner;
    Recording recording;
    World saved;  // the player's world when the demo began, its level included
    KeyPlayback playback;
    int ticksRun = 0;
    int idleTicks = 0;
    bool running_ = false;
    bool feeding_ = false;
    // The level and skill last searched for a recording without finding one.
    int missingLevel = -1, missingSkill = -1;
};
