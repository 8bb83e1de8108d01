#pragma once
// Every open window of the program, and the window procedure's bookkeeping: which window
// owns a system window, how deep this thread is inside a message or a tick pass, and the
// windows ended meanwhile, deleted when the outermost call returns. Everything here runs
// under engineLock.

#include <vector>

#include "engine/WindowRef.h"
#include "engine/platform/PlatformTypes.h"

class OWindow;

class WindowRegistry {
  public:
    // Every window that is open (made, and not yet torn down), in construction order.
    static const std::vector<OWindow*>& all();
    // The window joins the list and gets its identity; leave() takes it out again.
    static WindowIdentity join(OWindow* w);
    static void leave(OWindow* w);
    // Messages of the system window `id` go to `w` from now on, until unbind().
    static void bind(platform::WindowId id, OWindow* w);
    static void unbind(platform::WindowId id, OWindow* w);
    // The window that owns a system window (none if it is gone).
    static OWindow* find(platform::WindowId id);

    // Brackets a message or a tick pass: windows ended inside it are deleted when the
    // outermost one ends.
    static void enterEngineCall();
    static void leaveEngineCall();
    // Whether this thread is inside a message or a tick pass.
    static bool insideEngineCall();
    // The window is deleted when the outermost message or pass returns; forget() takes it
    // off that list again (it was deleted meanwhile).
    static void deleteLater(OWindow* w);
    static void forget(OWindow* w);

    // The thread that made the first window: the only one that may call the desktop's
    // window services (the tick thread only draws and presents).
    static void noteUiThread();
    static bool onUiThread();
};

// Every open window (made and not yet torn down), in construction order.
const std::vector<OWindow*>& windowList();
// The open windows as references, newest first: a snapshot to walk while windows end.
std::vector<WindowRef<OWindow>> windowsNewestFirst();
