#pragma once
// A window's beat: how many frames a second it makes, how fast they pass on the wall clock,
// and when its next frame is due. The tick thread asks it before ticking the window, so a
// window is stepped exactly at its rate however often the passes come.

#include <cstdint>

#include "engine/platform/PlatformTypes.h"

class FramePacer {
  public:
    // Frames a late window may make up back to back; a longer stall restarts the beat.
    static constexpr int catchUpFrames = 2;

    // Frames a second (50 unless the window says otherwise).
    int32_t rate() const { return rate_; }
    void setRate(int32_t framesPerSecond) { rate_ = framesPerSecond; }
    // The wall-clock pace of the frames in per cent of the rate (1 to 100): at 50 a window
    // of 50 frames a second is ticked 25 times a second, while everything it counts in
    // frames stays as it is.
    int32_t pacePercent() const { return pace_; }
    void setPacePercent(int32_t percent) { pace_ = percent; }

    // How long until the next frame is due at clock reading `t` (microseconds, negative
    // when late; 0 before the first frame).
    int64_t microsUntilDue(platform::FineTime t) const;
    // The tick thread's question before it ticks the window: whether the pass at `now`
    // brings its next frame. If so the deadline moves on, and the tick that follows counts
    // without asking again.
    bool takeFrame(uint32_t now);
    // Forgets a frame taken but not used by the tick.
    void dropTakenFrame() { taken_ = false; }
    // Whether the tick at `now` counts: the frame taken for it, or else a frame due now.
    bool tickCounts(uint32_t now);

  private:
    // Whether the pass at `now` brings the next frame; if so, the deadline moves on by one
    // period of the rate slowed to the pace.
    bool frameDue(uint32_t now);

    int32_t rate_ = 50;
    int32_t pace_ = 100;
    // The next frame's deadline on the pass clock (ms and the µs past it).
    uint32_t dueMs_ = 0, dueUs_ = 0;
    bool dueSet_ = false;
    bool taken_ = false;  // the tick thread granted the current tick already
};
