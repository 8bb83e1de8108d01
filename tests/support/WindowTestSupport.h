#pragma once
// What the tests that open windows on the headless desktop share: handing the queued
// messages to the engine as the program's loop does, and destroying every window a test
// left open.

#include <mutex>
#include <vector>

#include "engine/OWindow.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Platform.h"

namespace windowtest {

// Hands every message queued on `desk` to its window; the quit messages a window posted are
// kept in `quitCodes` (when given) instead of ending anything.
inline void deliverAll(platform::HeadlessBackend* desk, std::vector<int>* quitCodes = nullptr) {
    platform::Message m;
    while (desk->pollMessage(m)) {
        if (m.type == platform::MessageType::Quit) {
            if (quitCodes) quitCodes->push_back(m.code);
            continue;
        }
        OWindow::dispatch(m);
    }
}

// Destroys every open window, the newest (the dialogs) first, none of them as the program's
// main window, so that nothing asks the program to end.
inline void destroyAllWindows() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    for (const WindowRef<OWindow>& ref : windowsNewestFirst()) {
        OWindow* w = ref;
        if (!w) continue;
        w->setMainWindow(false);
        w->destroy();
    }
}

}  // namespace windowtest
