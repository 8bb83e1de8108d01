// The headless desktop's gamepad: pad events injected by a test become the same key and
// character messages the SDL desktop makes of a real pad.
#include "engine/platform/HeadlessBackend.h"

namespace platform {

void HeadlessBackend::injectPadKeys(WindowId w, const std::vector<PadKey>& keys) {
    for (const PadKey& k : keys) {
        Message m;
        m.type = k.down ? MessageType::KeyDown : MessageType::KeyUp;
        m.window = w;
        m.code = k.code;
        postMessage(m);
        if (k.ch) injectChar(w, k.ch);
    }
}

void HeadlessBackend::injectPadButton(WindowId w, PadButton button, bool down, int pad) {
    const Window* win = window(w);
    injectPadKeys(w, pads_.button(pad, button, down, win && win->params.owner != 0));
}

void HeadlessBackend::injectPadAxis(WindowId w, PadAxis axis, int value, int pad) {
    const Window* win = window(w);
    injectPadKeys(w, pads_.axis(pad, axis, value, win && win->params.owner != 0));
}

void HeadlessBackend::injectPadUnplug(WindowId w, int pad) {
    injectPadKeys(w, pads_.unplug(pad));
}

}  // namespace platform
