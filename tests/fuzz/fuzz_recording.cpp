// Any bytes as a recorded game: the reader refuses it with the line and the fault ("line N:
// ...", or the missing end), or reads a recording whose text reads back into the same text.
// Nothing it reads lies outside what a replay can play: a known skill, lives of 1 to 3, ticks
// that never go back and never pass the longest game.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "data/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Recording r;
    std::string error;
    std::istringstream in(bytes);
    if (!r.parse(in, error)) {
        if (error.rfind("line ", 0) != 0 && error != "the recording never closes the window")
            __builtin_trap();
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    if (r.skill < 0 || r.skill > 2 || r.lives < 1 || r.lives > 3 || r.level < 1) __builtin_trap();
    if (r.closeTick < 0 || r.closeTick > Recording::kMaxTick) __builtin_trap();
    int last = 0;
    for (const Recording::Key& k : r.keys) {
        if (k.tick < last || k.code < 0 || k.code > 255) __builtin_trap();
        last = k.tick;
    }
    last = -1;
    for (const Recording::Command& c : r.commands) {
        if (c.tick <= last || c.tick > r.closeTick) __builtin_trap();
        if ((c.held | c.pressed | c.released) >= 1 << 6) __builtin_trap();
        last = c.tick;
    }
    for (const Recording::Action& a : r.actions)
        if (a.afterInput > (r.version >= 3 ? r.commands.size() : r.keys.size())) __builtin_trap();

    // Written and read again, it is the same recording.
    const std::string text = r.text();
    Recording back;
    std::istringstream again(text);
    if (!back.parse(again, error)) __builtin_trap();
    if (back.text() != text || back.commands != r.commands || back.actions != r.actions)
        __builtin_trap();
    return 0;
}
