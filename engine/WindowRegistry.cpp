/*
 * Keeps the list of open windows, the lookup from system window to OWindow, and a queue of windows
 * awaiting deletion. A window passed to deleteLater() stays allocated until the call depth falls
 * back to 0, so code further up the stack can still touch it. The depth is counted per thread; the
 * lists are shared.
 */
#include "engine/WindowRegistry.h"

#include <algorithm>
#include <map>
#include <thread>

#include "engine/GraphRef.h"
#include "engine/OWindow.h"

namespace {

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

}  // namespace

const std::vector<OWindow*>& WindowRegistry::all() {
    return allWindows();
}

WindowIdentity WindowRegistry::join(OWindow* w) {
    const GraphIdentity slot = graphslots::acquire();
    allWindows().push_back(w);
    return {slot.slot, slot.generation, true};
}

void WindowRegistry::leave(OWindow* w) {
    auto& l = allWindows();
    l.erase(std::remove(l.begin(), l.end(), w), l.end());
}

void WindowRegistry::bind(platform::WindowId id, OWindow* w) {
    byId()[id] = w;
}

void WindowRegistry::unbind(platform::WindowId id, OWindow* w) {
    // Erases only an entry still held by `w`: after bind(7, A) and bind(7, B), a late unbind(7, A)
    // leaves B in place.
    auto it = byId().find(id);
    if (it != byId().end() && it->second == w) byId().erase(it);
}

OWindow* WindowRegistry::find(platform::WindowId id) {
    auto it = byId().find(id);
    return it == byId().end() ? nullptr : it->second;
}

void WindowRegistry::enterEngineCall() {
    ++engineCallDepth;
}

void WindowRegistry::leaveEngineCall() {
    if (--engineCallDepth > 0) return;
    // Deleting may end further windows (their owned dialogs): take the list until it is empty.
    ++engineCallDepth;
    // The depth is 1 again here, so an enter and leave pair run by a destructor goes to 2 and back
    // and returns early instead of starting a second drain.
    while (!endedWindows().empty()) {
        OWindow* w = endedWindows().back();
        endedWindows().pop_back();
        delete w;
    }
    --engineCallDepth;
}

bool WindowRegistry::insideEngineCall() {
    return engineCallDepth > 0;
}

void WindowRegistry::deleteLater(OWindow* w) {
    // Nothing is deleted here, even at depth 0; the window waits for the next outermost
    // leaveEngineCall().
    endedWindows().push_back(w);
}

void WindowRegistry::forget(OWindow* w) {
    auto& ended = endedWindows();
    ended.erase(std::remove(ended.begin(), ended.end(), w), ended.end());
}

void WindowRegistry::noteUiThread() {
    // The first caller wins; until then onUiThread() is false on every thread.
    if (uiThread == std::thread::id{}) uiThread = std::this_thread::get_id();
}

bool WindowRegistry::onUiThread() {
    return std::this_thread::get_id() == uiThread;
}

const std::vector<OWindow*>& windowList() {
    return allWindows();
}

std::vector<WindowRef<OWindow>> windowsNewestFirst() {
    return {allWindows().rbegin(), allWindows().rend()};
}
