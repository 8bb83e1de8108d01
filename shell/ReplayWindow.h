#pragma once
// The game window playing a recorded game: it starts at the recording's skill and level with
// its seed, hands the recorded keys to the game at their ticks as if the player pressed them,
// and closes at the recorded end. The player's own keys and clicks are ignored but Escape,
// which closes the window; nothing of the replayed game is saved.

#include <functional>

#include "data/Recording.h"
#include "shell/Game.h"

class OReplayWindow : public OGameWindow {
  public:
    // Plays `recording` (kept by the caller). After the recorded end the window stays open
    // for `holdTicks` more ticks, so that a watcher sees the last moment, then closes.
    explicit OReplayWindow(const Recording& recording, int holdTicks = 0);

    // Called once, when the recorded end is reached (before the window closes).
    std::function<void(const OReplayWindow&)> whenFinished;

    void tick(uint32_t now) override;
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    // A replay plays on when the window loses the focus; clicks are ignored like keys.
    void handleMessage(const platform::Message& msg) override;
    // The hero asks whether a key is still held: in a replay that is the recorded keys'
    // state, never the keyboard's.
    bool keyHeld(int vkCode) const override;

    // Whether the recorded end has been reached, and what the game showed then.
    bool finished() const { return finished_; }
    const Recording::Outcome& outcome() const { return outcome_; }
    // Game ticks run so far.
    int ticksRun() const { return ticksRun_; }

  protected:
    void chooseStart() override;
    // Hands the game every recorded key due by now (stamped with the ticks run so far).
    void feedKeys();
    // The recorded keys handed on so far and which of them are held.
    KeyPlayback playback_;

  private:
    // The game as it stands: level reached, score, lives, and whether a level was won.
    Recording::Outcome currentOutcome() const;

    const Recording& recording_;
    int holdTicks_;
    int ticksRun_ = 0;
    int levelSeen_ = 0;
    bool won_ = false;
    bool finished_ = false;
    Recording::Outcome outcome_;
};
