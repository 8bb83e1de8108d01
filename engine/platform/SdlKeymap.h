#pragma once
// The keys of the SDL keyboard as the engine knows them: classic PC virtual-key numbers.

#include <cstdint>

namespace platform {

// The virtual key of an SDL key code, or 0 for a key the game has no name for.
int vkFromSdlKey(int32_t sdlKeycode);
// The same for a key named as SDL names it ("Left", "A", "Keypad Enter"); 0 when unknown.
int vkFromSdlKeyName(const char* name);

// The character that a key-down produces by itself without a text event (Enter 13,
// Escape 27, Tab 9, Backspace 8, Ctrl+letter 1 to 26), or 0 when it produces none.
int controlCharFor(int vkCode, bool ctrlHeld, bool altHeld);

}  // namespace platform
