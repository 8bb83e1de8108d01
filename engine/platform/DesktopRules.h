#pragma once
// What every desktop does the same way, written once: the SDL desktop and the headless one
// both derive from this. Each keeps its own windows and queue and fills the ports itself,
// sound by a part of its own; handing out the ports, the rules about which input is handed
// out, which keys are held, what a close or quit request becomes and what the end of the
// session closes live here.

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "engine/platform/Platform.h"

namespace platform {

class DesktopRules : public Backend,
                     public ClockPort,
                     public WindowPort,
                     public VideoPort,
                     public MessagePort,
                     public InputPort,
                     public DesktopPort,
                     public FilesPort {
  public:
    // --- Backend: every port but sound is the desktop itself ---
    ClockPort& clock() final { return *this; }
    WindowPort& windowing() final { return *this; }
    VideoPort& video() final { return *this; }
    MessagePort& messages() final { return *this; }
    InputPort& input() final { return *this; }
    DesktopPort& desktop() final { return *this; }
    FilesPort& files() final { return *this; }

    // --- What every desktop does alike ---
    // A Close for the window, queued behind what is waiting.
    void requestClose(WindowId w) final;
    // A Quit with the exit code, queued behind what is waiting.
    void postQuit(int exitCode) final;
    // Held from its press to its release, whichever window the press went to, and whether
    // or not that window took it. Any thread.
    bool keyHeld(int vkCode) final;
    void setKeyRemap(WindowId w, std::map<int, int> table) final;

  protected:
    // Whether the window exists and takes input now (it is enabled).
    virtual bool takesInput(WindowId w) = 0;

    // Whether the message may be handed to the engine: key, character and mouse input only
    // to a window that takes input; every other message always.
    bool deliverable(const Message& m);

    // A key (or mouse button, by its virtual-key code) went down or up on this desktop.
    // Codes outside 1 … 255 are not kept.
    void keyChanged(int vkCode, bool down);
    // The same for the press or release that a message tells of (anything else is ignored).
    void keyChanged(const Message& m);

    // What the session ending (code closeWithoutAsking) or the desktop's own quit request
    // (code 0) becomes: a Close for every window, newest first, so that each can save and
    // go; a Quit when there is no window to ask. `oldestFirst` lists the windows open now.
    static std::vector<Message> closeEveryWindow(const std::vector<WindowId>& oldestFirst,
                                                 int code);

    // The key that a keyboard press or release of `vkCode` in window `w` is, after the
    // window's key table: 0 when it is to be dropped. A release is what its press became.
    int remapKey(WindowId w, int vkCode, bool down);

  private:
    std::array<std::atomic<bool>, 256> held_{};
    std::mutex remapMutex_;
    std::map<WindowId, std::map<int, int>> remaps_;
    std::map<int, int> pressedAs_;  // a key held now -> what its press became
};

}  // namespace platform
