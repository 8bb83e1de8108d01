#include "engine/TickScheduler.h"

#include <atomic>
#include <exception>
#include <thread>

#include "engine/OWindow.h"
#include "engine/platform/Platform.h"

namespace {

std::set<OWindow*> windows;
std::string failure;
// Set when the tick thread must not tick any more (an escaped exception, or the
// main window destroyed from inside a pass); cleared when the thread starts again.
std::atomic<bool> halted{false};
std::atomic<std::thread::id> passThread{};
platform::FineTime passStart;
bool inPass = false;

// Microseconds from a to b (negative when b comes first) on the wrapping clock.
int64_t microsBetween(platform::FineTime a, platform::FineTime b) {
    return int64_t(int32_t(b.ms - a.ms)) * 1000 + int64_t(b.us) - int64_t(a.us);
}

void fail(const std::string& text) {
    failure = text.empty() ? "Unexpected error" : text;
    halted = true;
    platform::messagePort().postQuit(exitFailure);
}

}  // namespace

std::set<OWindow*>& tickSet() {
    return windows;
}

const std::string& tickFailure() {
    return failure;
}
void clearTickFailure() {
    failure.clear();
}

bool tickThreadRunning() {
    return platform::hasBackend() && platform::clockPort().tickerRunning();
}

void haltTicking() {
    halted = true;
}

void startTickThread() {
    if (!platform::hasBackend() || platform::clockPort().tickerRunning()) return;
    halted = false;
    platform::clockPort().startTicker(&tickPass);
}

bool stopTickThread(uint32_t timeoutMs) {
    if (!platform::hasBackend()) return true;
    if (passThread.load() == std::this_thread::get_id()) {
        // Asked from inside a pass (a window destroyed during its tick): the thread
        // cannot wait for itself, so it only stops ticking; the caller's Quit ends it.
        halted = true;
        return false;
    }
    return platform::clockPort().stopTicker(timeoutMs);
}

platform::FineTime passTime(uint32_t now) {
    if (inPass && passStart.ms == now) return passStart;
    return {now, 0};
}

uint32_t tickPass() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    if (halted) return 1000;
    // Windows ended by a tick are deleted when the pass is over.
    OWindow::enterEngineCall();
    struct Leave {
        ~Leave() { OWindow::leaveEngineCall(); }
    } leave;
    passThread = std::this_thread::get_id();
    platform::ClockPort& clock = platform::clockPort();
    const platform::FineTime start = clock.nowFine();
    passStart = start;
    inPass = true;
    int32_t fastestSuspended = 0;
    try {
        // Walked by address so that windows opened or destroyed by a tick are safe.
        for (auto it = windows.begin(); it != windows.end() && !halted;) {
            OWindow* w = *it;
            // Only a window whose frame is due is ticked, so a window that steps its world in
            // its own tick before the base is stepped at its rate, not at the pass rate.
            if (!w->suspended() && w->takeFrame(start.ms)) {
                w->tick(start.ms);
                if (windows.count(w)) w->dropTakenFrame();
            }
            if (windows.count(w) && w->suspended())
                fastestSuspended = std::max(fastestSuspended, w->frameRate());
            it = windows.upper_bound(w);
        }
    } catch (const std::exception& e) {
        fail(e.what());
    } catch (...) {
        fail("");
    }
    inPass = false;
    passThread = std::thread::id{};
    if (halted) return 1000;
    const platform::FineTime end = clock.nowFine();
    // The next pass comes at the earliest deadline of the windows that are ticked ...
    int64_t wait = 1000000;
    for (OWindow* w : windows)
        if (!w->suspended()) wait = std::min(wait, w->microsUntilDue(end));
    // ... and a suspended window still sets the pace, measured from this pass.
    if (fastestSuspended > 0)
        wait = std::min(wait, 1000000 / fastestSuspended - microsBetween(start, end));
    if (wait <= 0) return 0;
    return uint32_t(std::min<int64_t>((wait + 999) / 1000, 1000));
}
