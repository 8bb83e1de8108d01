// The window registry (every window, and which one owns a system window), the
// brackets around a message or a tick pass, and the window procedure.

#include <algorithm>
#include <map>
#include <thread>

#include "engine/OWindow.h"
#include "engine/WindowInternal.h"

namespace windowinternal {

std::vector<OWindow*>& allWindows() {
    static std::vector<OWindow*> list;
    return list;
}

std::map<platform::WindowId, OWindow*>& byId() {
    static std::map<platform::WindowId, OWindow*> ids;
    return ids;
}

thread_local int engineCallDepth = 0;
std::vector<OWindow*>& endedWindows() {
    static std::vector<OWindow*> list;
    return list;
}

std::thread::id uiThread;
bool onUiThread() {
    return std::this_thread::get_id() == uiThread;
}

std::vector<GraphRef<OGraph>>::iterator findRef(std::vector<GraphRef<OGraph>>& list,
                                                const OGraph* g) {
    return std::find_if(list.begin(), list.end(),
                        [g](const GraphRef<OGraph>& r) { return r.raw() == g; });
}

}  // namespace windowinternal

using namespace windowinternal;

const std::vector<OWindow*>& windowList() {
    return allWindows();
}

std::vector<WindowRef<OWindow>> windowsNewestFirst() {
    return {allWindows().rbegin(), allWindows().rend()};
}

WindowIdentity windowIdentityOf(const OWindow* w) {
    return w->identity_;
}

OWindow* OWindow::fromId(platform::WindowId id) {
    auto it = byId().find(id);
    return it == byId().end() ? nullptr : it->second;
}

void OWindow::enterEngineCall() {
    ++engineCallDepth;
}

void OWindow::leaveEngineCall() {
    if (--engineCallDepth > 0) return;
    // Deleting may end further windows (their owned dialogs): take the list until it is empty.
    ++engineCallDepth;
    while (!endedWindows().empty()) {
        OWindow* w = endedWindows().back();
        endedWindows().pop_back();
        delete w;
    }
    --engineCallDepth;
}

// --- The window procedure -------------------------------------------------------------------

void OWindow::dispatch(const platform::Message& msg) {
    Lock lock(platform::engineLock());
    OWindow* w = fromId(msg.window);
    if (!w || (w->suspended && platform::isInputMessage(msg.type))) return;
    enterEngineCall();
    struct Leave {
        ~Leave() { leaveEngineCall(); }
    } leave;
    w->handleMessage(msg);
}
