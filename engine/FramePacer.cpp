#include "engine/FramePacer.h"

#include <algorithm>

#include "engine/TickScheduler.h"

bool FramePacer::frameDue(uint32_t now) {
    const platform::FineTime t = passTime(now);
    const int64_t period = int64_t(1000000) * 100 /
                           (int64_t(std::clamp(rate_, 1, 1000000)) * std::clamp(pace_, 1, 100));
    if (dueSet_) {
        const int64_t late = -microsUntilDue(t);
        if (late < 0) return false;
        if (late < catchUpFrames * period) {
            // On time or a little late: the next frame keeps the beat, so the rate holds on
            // average even when the period is not a whole number of milliseconds.
            const int64_t next = int64_t(dueUs_) + period;
            dueMs_ += uint32_t(next / 1000);
            dueUs_ = uint32_t(next % 1000);
            return true;
        }
    }
    // The first frame, or one after a long stall: the beat starts again from now instead
    // of racing through every frame that was missed.
    const int64_t next = int64_t(t.us) + period;
    dueMs_ = t.ms + uint32_t(next / 1000);
    dueUs_ = uint32_t(next % 1000);
    dueSet_ = true;
    return true;
}

int64_t FramePacer::microsUntilDue(platform::FineTime t) const {
    if (!dueSet_) return 0;
    return int64_t(int32_t(dueMs_ - t.ms)) * 1000 + int64_t(dueUs_) - int64_t(t.us);
}

bool FramePacer::takeFrame(uint32_t now) {
    taken_ = frameDue(now);
    return taken_;
}

bool FramePacer::tickCounts(uint32_t now) {
    if (taken_) {
        taken_ = false;
        return true;
    }
    return frameDue(now);
}
