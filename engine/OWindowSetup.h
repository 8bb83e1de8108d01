#pragma once
// The settings that the next window construction reads. The code that creates a
// window writes the fields it needs just before constructing it.

#include <cstdint>
#include <type_traits>

#include "engine/EnumBits.h"

struct OWindowSetup {
    // Bits of `style`. The intro is made with 3 (no caption, fixed size); the game window,
    // and the dialogs after it, with 7 (the same with a border).
    enum Style : uint32_t {
        styleNoCaption = 1,  // no title bar: the game draws its own
        styleFixedSize = 2,  // cannot be resized by dragging
        styleBorder = 4,     // a thin frame around the window
    };

    uint32_t background = 0;  // 0x00BBGGRR: the colour the back buffer is cleared with
    Style style = styleBorder;
    int32_t clientWidth = 800;
    int32_t clientHeight = 600;
    int32_t placement = 15;  // centred on the screen or on the owner
};

template <>
struct BitSetEnum<OWindowSetup::Style> : std::true_type {};

// The one process-wide record.
OWindowSetup& windowSetup();
