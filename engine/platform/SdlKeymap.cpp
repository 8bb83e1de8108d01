/*
 * Turns SDL key codes into the engine's virtual-key numbers, and those numbers into control
 * characters. A key name is first resolved to a key code by SDL and then takes the same path as a
 * code. The control-character step expects a virtual key, not an SDL code, so translation has to
 * come first. Zero means no result in both steps, and a zero passed on to the second gives zero
 * again. No state is kept between calls.
 */
#include "engine/platform/SdlKeymap.h"

#include <SDL.h>

#include "engine/platform/Platform.h"

namespace platform {

int vkFromSdlKey(int32_t k) {
    // SDL codes a letter key by its lowercase character, while the virtual key is the uppercase
    // one: 'a' (97) becomes 'A' (65).
    if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
    if (k >= '0' && k <= '9') return k;
    if (k >= SDLK_F1 && k <= SDLK_F12) return vk::F1 + (k - SDLK_F1);
    // SDL numbers keypad 1 to 9 in a row but puts keypad 0 after 9, so 0 has its own case below.
    // Keypad 5 gives 0x61 + 4 = 0x65.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + (k - SDLK_KP_1);  // numpad 1..9
    switch (k) {
        case SDLK_BACKSPACE:
            return vk::Back;
        case SDLK_TAB:
            return vk::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_RETURN2:
            return vk::Return;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return vk::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return vk::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;  // Menu
        case SDLK_PAUSE:
            return vk::Pause;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_ESCAPE:
            return vk::Escape;
        case SDLK_SPACE:
            return vk::Space;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return vk::End;
        case SDLK_HOME:
            return vk::Home;
        case SDLK_LEFT:
            return vk::Left;
        case SDLK_UP:
            return vk::Up;
        case SDLK_RIGHT:
            return vk::Right;
        case SDLK_DOWN:
            return vk::Down;
        case SDLK_PRINTSCREEN:
            return 44;
        case SDLK_INSERT:
            return vk::Insert;
        case SDLK_DELETE:
            return vk::Delete;
        case SDLK_LGUI:
            return 91;
        case SDLK_RGUI:
            return 92;
        case SDLK_APPLICATION:
            return 93;
        case SDLK_KP_0:
            return 0x60;
        case SDLK_KP_MULTIPLY:
            return 0x6A;
        case SDLK_KP_PLUS:
            return 0x6B;
        case SDLK_KP_MINUS:
            return 0x6D;
        case SDLK_KP_PERIOD:
            return 0x6E;
        case SDLK_KP_DIVIDE:
            return 0x6F;
        case SDLK_NUMLOCKCLEAR:
            return 0x90;
        case SDLK_SCROLLLOCK:
            return 0x91;
        case SDLK_SEMICOLON:
            return 0xBA;
        case SDLK_EQUALS:
            return 0xBB;
        case SDLK_COMMA:
            return 0xBC;
        case SDLK_MINUS:
            return 0xBD;
        case SDLK_PERIOD:
            return 0xBE;
        case SDLK_SLASH:
            return 0xBF;
        case SDLK_BACKQUOTE:
            return 0xC0;
        case SDLK_LEFTBRACKET:
            return 0xDB;
        case SDLK_BACKSLASH:
            return 0xDC;
        case SDLK_RIGHTBRACKET:
            return 0xDD;
        case SDLK_QUOTE:
            return 0xDE;
        default:
            return 0;
    }
}

int vkFromSdlKeyName(const char* name) {
    // SDL answers an unknown name with SDLK_UNKNOWN, which is 0 and falls through to the default
    // case, so the result is 0 too.
    return vkFromSdlKey(SDL_GetKeyFromName(name));
}

int controlCharFor(int vkCode, bool ctrlHeld, bool altHeld) {
    switch (vkCode) {
        case vk::Return:
            return 13;
        case vk::Escape:
            return 27;
        case vk::Tab:
            return 9;
        case vk::Back:
            return 8;
        default:
            break;
    }
    // The four keys above answer whatever modifiers are held; a letter needs Ctrl without Alt.
    // Ctrl+C gives 67 - 65 + 1 = 3.
    if (ctrlHeld && !altHeld && vkCode >= 'A' && vkCode <= 'Z') return vkCode - 'A' + 1;
    return 0;
}

}  // namespace platform
