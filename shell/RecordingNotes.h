#pragma once
// What a game window did with the player's input, noted tick by tick as a recording of the
// newest version: the hero's command where it changes, the requests that keys made of the
// game (pause, a new game, help, the levels), the clicks on the game's buttons and the answers
// to its questions. The recording window notes the player's game with it; a replay notes what
// it played, which is the recording itself when the replay is faithful.
//
// Each note is stamped with the game ticks run before it. The input between two ticks keeps
// its order in the recording: the hero's command of a tick stands where the first key that
// steered the hero came, among the requests and clicks of that tick.

#include <cstdint>
#include <string>

#include "data/Recording.h"
#include "world/TickCommand.h"

class RecordingNotes {
  public:
    // Notes into `recording` (kept by the caller), which becomes one of the newest version.
    explicit RecordingNotes(Recording& recording);

    // A key the game window was given: the pause keys (Pause, P, Escape), F2, F1 and F3 are
    // requests; a key that steers the hero places the hero's command of the coming tick.
    void key(int tick, int code, bool down);
    // A request made otherwise (the window losing the focus pauses the game).
    void request(int tick, const std::string& name);
    // A click on one of the game's buttons, by the button's name.
    void button(int tick, const std::string& name);
    // The answer to one of the game's questions (0 yes, 1 no), with the options' skill.
    void answer(int tick, const std::string& question, int value, int skill = -1);
    // The command the hero was stepped with in the tick after `tick` ticks: noted when it is
    // not the intents held before with nothing pressed or let go of.
    void stepped(int tick, const TickCommand& command);

    // The key the rules know an intent by (one bit of TickCommand::Intent), and the key of a
    // request; 0 for none.
    static int intentKey(uint8_t intent);
    static int requestKey(const std::string& request);

  private:
    void note(Recording::Action::Kind kind, int tick, const std::string& what, int value = 1,
              int skill = -1);

    Recording& recording_;
    uint8_t held_ = 0;
    // Where among the actions the hero's command of the coming tick stands; -1: after them.
    long heroAt_ = -1;
};
