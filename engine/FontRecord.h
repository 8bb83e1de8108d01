#pragma once
// How the game describes a font and the text object a run of text belongs to.

#include <cstdint>

// A font as labels and counters ask for it; copied as a whole between objects.
struct FontRecord {
    char face[20] = "Arial";
    int32_t height = 24;
    int32_t weight = 400;
    uint32_t colour = 0;  // 0x00BBGGRR
    int32_t width = 0;    // average character width, 0 = the face's own
    int32_t escapement = 0;
    int32_t orientation = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
};

// What the window's text drawing needs to know of the text object it draws for:
// the box the text is centred in while the window is scaled and the colours of a
// selected run.
struct TextBox {
    double width = 0, height = 0;
    const char* wholeText = "";
    uint32_t selectionColour = 0xAAAAAA;
    uint32_t selectionBackground = 0x555555;
};
