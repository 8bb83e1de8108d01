#pragma once
// What the source files of OWindow share: the lists of windows, the depth of the
// message or tick pass this thread is in, and the thread of the desktop's window
// services. Only the window's own files include this.

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/GraphRef.h"
#include "engine/OWindow.h"

class OGraph;

namespace windowinternal {

using Lock = std::lock_guard<std::recursive_mutex>;

// Every window whose construction succeeded, in construction order.
std::vector<OWindow*>& allWindows();

// The system window → its OWindow (what the window procedure looks up).
std::map<platform::WindowId, OWindow*>& byId();

// How deep this thread is inside the window procedure or a tick pass (both hold
// engineLock), and the windows ended meanwhile, deleted when the outermost call returns.
extern thread_local int engineCallDepth;
std::vector<OWindow*>& endedWindows();

// The thread that made the first window: the only one that may call the desktop's
// window services (the tick thread only draws and presents).
extern std::thread::id uiThread;
bool onUiThread();

// Where `g` is in a list of references, by address (it may be gone already).
std::vector<GraphRef<OGraph>>::iterator findRef(std::vector<GraphRef<OGraph>>& list,
                                                const OGraph* g);

}  // namespace windowinternal
