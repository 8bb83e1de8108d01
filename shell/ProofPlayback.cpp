#include "shell/ProofPlayback.h"

#include <algorithm>

OProofPlayback::OProofPlayback(const Recording& recording, int speed)
    : OReplayWindow(recording, 50), speed_(std::max(1, speed)) {}

bool OProofPlayback::open() {
    if (!OReplayWindow::open()) return false;
    // The world steps once a tick whatever the pace, so a faster window is a faster game.
    setFrameRate(frameRate() * speed_);
    setPacePercent(100);
    return true;
}

bool OProofPlayback::closeContents() {
    const bool closed = OReplayWindow::closeContents();
    whenClosed();
    return closed;
}
