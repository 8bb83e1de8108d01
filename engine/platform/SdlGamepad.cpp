/*
 * Turns SDL game controller events into key presses and releases, so that a pad works the game
 * through the same messages as a keyboard. SdlBackend::padInput picks the window to steer, has
 * SdlGamepad::translate turn the event into a list of PadKey, then records each key's state and
 * queues its messages. SdlGamepad keeps the opened pads by instance id, while mapper_ decides
 * which keys a button or stick gives. Pads are opened and closed by the device events themselves,
 * so those must pass through translate too.
 */
#include "engine/platform/SdlGamepad.h"

#include "engine/platform/SdlBackend.h"

namespace platform {

namespace {

// Returns false for a button with no PadButton and leaves out unset, so the caller must check the
// result before reading it.
bool padButton(uint8_t sdl, PadButton& out) {
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::a;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::b;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::x;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = PadButton::guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = PadButton::leftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = PadButton::rightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::leftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::rightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::down;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::right;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlGamepad::~SdlGamepad() {
    close();
}

bool SdlGamepad::open() {
    // SDL counts subsystem starts, so a repeated call must not start it again: close() quits it
    // just once. After a failure open_ stays false and the next call tries again.
    if (open_) return true;
    open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return open_;
}

void SdlGamepad::close() {
    // The pads are closed while their subsystem still runs. Clearing the map and open_ makes a
    // second close(), such as the destructor's, do nothing.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    open_ = false;
}

bool SdlGamepad::owns(const SDL_Event& e) const {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return open_;
        default:
            return false;
    }
}

std::vector<PadKey> SdlGamepad::translate(const SDL_Event& e, bool dialog) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device index here; the pad is known by its instance id after.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // Opening a pad that is already open only raises SDL's reference count, so this
                // close drops the extra reference and the stored pointer stays valid.
                if (pads_.count(id))
                    SDL_GameControllerClose(pad);  // announced twice: keep the first
                else
                    pads_[id] = pad;
            }
            return {};
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here `which` is the instance id, the key of pads_, unlike in the added event.
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            return mapper_.unplug(e.cdevice.which);
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (!padButton(e.cbutton.button, b)) return {};
            return mapper_.button(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN, dialog);
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                return mapper_.axis(e.caxis.which, PadAxis::leftX, e.caxis.value, dialog);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                return mapper_.axis(e.caxis.which, PadAxis::leftY, e.caxis.value, dialog);
            // The right stick and the triggers give no keys.
            return {};
        default:
            return {};
    }
}

// The pad steers the window that has the keyboard focus; a window waiting for its dialog
// hands the pad on to the dialog, as it does with the focus.
void SdlBackend::padInput(const SDL_Event& e) {
    Win* target = nullptr;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    for (auto& [id, win] : windows_)
        if (win.window == focus) target = &win;
    // No window has the focus (a desktop without a window manager): the newest window.
    if (!target && !windows_.empty()) target = &windows_.rbegin()->second;
    // The map runs in id order and the last match wins: if disabled window 1 owns enabled dialogs
    // 2 and 3, the pad steers 3. With no enabled dialog, target becomes null.
    if (target && !target->enabled) {
        Win* dialog = nullptr;
        for (auto& [id, win] : windows_)
            if (win.owner == target->id && win.enabled) dialog = &win;
        target = dialog;
    }
    // Translation runs even without a target, since it also opens and closes pads.
    const std::vector<PadKey> keys = gamepad_.translate(e, target && target->owner != 0);
    for (const PadKey& k : keys) {
        // The key state is updated before the target check, so a release is recorded even when no
        // window can receive it.
        keyChanged(k.code, k.down);
        if (!target) continue;
        push(k.down ? MessageType::KeyDown : MessageType::KeyUp, target->id, k.code);
        // The character follows its key message, and a ch of 0 queues none.
        if (k.ch) push(MessageType::Char, target->id, k.ch);
    }
}

}  // namespace platform
