#pragma once
// The settings that the next window construction reads. The code that creates a
// window writes the fields it needs just before constructing it.

#include <cstdint>

struct OWindowSetup {
    // Bits of `style`.
    static constexpr uint32_t styleNoCaption = 1;  // no title bar: the game draws its own
    static constexpr uint32_t styleFixedSize = 2;  // cannot be resized by dragging
    static constexpr uint32_t styleBorder = 4;     // a thin frame around the window

    uint32_t background = 0;  // 0x00BBGGRR: the colour the back buffer is cleared with
    uint32_t style = 4;
    int32_t clientWidth = 800;
    int32_t clientHeight = 600;
    int32_t placement = 15;  // centred on the screen or on the owner
};

// The one process-wide record.
OWindowSetup& windowSetup();
