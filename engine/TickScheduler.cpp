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

void fail(const std::string& text) {
    failure = text.empty() ? "Unexpected error" : text;
    halted = true;
    platform::backend().postQuit(exitFailure);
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
    return platform::hasBackend() && platform::backend().tickerRunning();
}

void haltTicking() {
    halted = true;
}

void startTickThread() {
    if (!platform::hasBackend() || platform::backend().tickerRunning()) return;
    halted = false;
    platform::backend().startTicker(&tickPass);
}

bool stopTickThread(uint32_t timeoutMs) {
    if (!platform::hasBackend()) return true;
    if (passThread.load() == std::this_thread::get_id()) {
        // Asked from inside a pass (a window destroyed during its tick): the thread
        // cannot wait for itself, so it only stops ticking; the caller's Quit ends it.
        halted = true;
        return false;
    }
    return platform::backend().stopTicker(timeoutMs);
}

uint32_t tickPass() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    if (halted) return 1000;
    passThread = std::this_thread::get_id();
    platform::Backend& be = platform::backend();
    const uint32_t start = be.nowMs();
    int32_t fastest = 1;
    try {
        // Walked by address so that windows opened or destroyed by a tick are safe.
        for (auto it = windows.begin(); it != windows.end() && !halted;) {
            OWindow* w = *it;
            if (!w->suspended) w->tick(start);
            if (windows.count(w)) fastest = std::max(fastest, w->frameRate);
            it = windows.upper_bound(w);
        }
    } catch (const std::exception& e) {
        fail(e.what());
    } catch (...) {
        fail("");
    }
    passThread = std::thread::id{};
    if (halted) return 1000;
    const uint32_t end = be.nowMs();
    const double wait = 1000.0 / fastest - double(uint32_t(end - start));
    return wait > 0 ? uint32_t(wait) : 0;
}
