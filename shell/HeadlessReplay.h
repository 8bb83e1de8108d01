#pragma once
// Plays a recording through the whole program on a desktop without a display: start-up with
// the game's data (from the data directory), the intro, then the replay window, as fast as
// the world allows. Used by replaytool and the tests.

#include <string>
#include <utility>
#include <vector>

#include "data/Recording.h"

struct HeadlessReplayResult {
    bool ran = false;            // the program started and reached the recorded end
    std::string error;           // why not: the program's message, or the missing end
    Recording::Outcome outcome;  // what the game showed at the recorded end
    int ticks = 0;               // game ticks run
    // The questions the game asked on the way, each with the recorded answer it was given.
    std::vector<std::pair<std::string, int>> questions;
    // What was played, as a recording of the newest version with the end reached (see
    // OReplayWindow::played): the same game again, whatever version was replayed.
    Recording played;
};

// Replays `recording`; the process's backend becomes a fresh headless desktop.
HeadlessReplayResult playRecordingHeadless(const Recording& recording);
