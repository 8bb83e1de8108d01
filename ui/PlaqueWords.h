#pragma once
// The words on the game's plaques. The push buttons and headings are pictures without words;
// the game writes each one's word on it at run time, in the player's language and the game's
// font, where the picture leaves room for it. This table knows each picture's English word
// (the catalogues give the others), its size and where on the picture it stands.

#include <cstdint>

class OButton;
class OText;
class OWindow;

// The word of one worded picture.
struct PlaqueWord {
    const char* clip;  // the picture, named the game's way ("CLP\\btOk.clp")
    const char* word;  // in English, as the catalogues know it
    int size;          // the letters' height in pixels (bold)
    double cx, cy;     // the word's centre on the picture
    double maxWidth;   // the widest the word may be: wider words are written smaller
    bool heading;      // a heading's gold, else a button's cream
};

// The colours of the words (0x00BBGGRR): a button's, a hovered or focused button's, a
// heading's.
inline constexpr uint32_t plaqueInk = 0xD0F0FF;
inline constexpr uint32_t plaqueHoverInk = 0x70E0FF;
inline constexpr uint32_t plaqueHeadingInk = 0x78D8FF;

// The word of the picture `clip` (any case: "btOK" and "btOk" are one file); nullptr for a
// picture without a word.
const PlaqueWord* plaqueWordOf(const char* clip);

// Writes the word of `clip` on the button made from it, in the player's language; a picture
// without a word leaves the button as it is.
void writePlaqueWord(OButton* button, const char* clip);

// Writes the word of `clip` on that picture, shown at (x, y) of `window`, in front of it;
// nullptr (and nothing written) for a picture without a word.
OText* addPlaqueWord(OWindow* window, const char* clip, double x, double y);
