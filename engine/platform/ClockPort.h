#pragma once
// The clock and the ticker: what time it is for the game, and the beat that drives the
// engine's tick passes. The tick scheduler and the clips' and world's clocks reach it.

#include <cstdint>
#include <functional>

#include "engine/platform/PlatformTypes.h"

namespace platform {

class ClockPort {
  public:
    virtual ~ClockPort() = default;

    // Milliseconds since an arbitrary start, wrapping at 2^32.
    virtual uint32_t nowMs() = 0;
    // The same clock read once with its microseconds within the millisecond (0 … 999), so
    // that frame deadlines that fall between two milliseconds are met exactly. A clock of
    // whole milliseconds answers 0 for the fraction.
    virtual FineTime nowFine() { return {nowMs(), 0}; }

    // `pass` runs one pass of the engine's tick loop and returns how many ms to
    // wait before the next pass. The SDL desktop runs the passes on the UI thread
    // inside getMessage, its wait for the next event ending when the next pass is due
    // (one wake-up per frame, no hand-over between threads); the headless desktop runs
    // them from its pump (and from getMessage when no input is due), advancing its
    // clock by each wait. Starting twice is ignored.
    virtual void startTicker(std::function<uint32_t()> pass) = 0;
    // Stops the passes, waiting at most timeoutMs for one that is running on another
    // thread to finish. No pass runs after this returns true.
    virtual bool stopTicker(uint32_t timeoutMs) = 0;
    // Whether passes are being run now.
    virtual bool tickerRunning() = 0;
    // Ends the ticker's current wait at once, so that a window opened while it sleeps is
    // ticked without waiting out the rest of a long wait. Ignored when it is not running.
    virtual void wakeTicker() {}
};

}  // namespace platform
