#pragma once
// The winning game a proof found, played back in the game window over the editor, at the
// game's pace or faster; it closes at the recorded end (or with Escape) and the editor goes on
// where it was.

#include "data/Recording.h"
#include "engine/CallOnce.h"
#include "shell/ReplayWindow.h"

class OProofPlayback : public OReplayWindow {
  public:
    // Plays `recording` (kept by the caller) `speed` times as fast as the game runs.
    OProofPlayback(const Recording& recording, int speed);

    // Called once when the window has closed.
    CallOnce<> whenClosed;

    // Opens at the game's pace times the speed.
    bool open() override;
    bool closeContents() override;

  private:
    int speed_;
};
