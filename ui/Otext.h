#pragma once
// A line of text on screen: a label, a counter caption, one word of a paragraph. It measures
// itself in its window's font metrics and draws itself antialiased, with an optional
// selected run drawn in its own colours.

#include <cstdint>
#include <string>

#include "engine/FontRecord.h"
#include "engine/OBitmap.h"

// The four edges of one character's cell inside a text object (logical pixels).
struct CharExtent {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class OText : public OBitmap {
  public:
    // A text in the default font (Arial 24, black), sized to fit its text; nullptr is "".
    explicit OText(const char* text = "");

    // --- Graph operations -------------------------------------------------------------
    // Drops the text; the measured size becomes 0.
    void unload() override;
    // Attaching to a window measures the text in that window's font metrics.
    void attach(OWindow* w) override;
    // A new text object with the same look, font, colours and text.
    OGraph* clone() override;
    // With auto-size on the object keeps its measured size whatever is asked.
    bool setSize(double w, double h, double d) override;
    // Draws the text into the part `r` of the window, selected run included.
    void draw(GraphRect& r) override;

    // --- Own operations -----------------------------------------------------------------
    // Replaces the text (nullptr is ""); the old place is redrawn and the size follows.
    void setText(const char* text);
    const char* getText() const { return text.c_str(); }
    // Takes the whole font record and re-measures.
    void setFont(const FontRecord& f);
    // Selects the characters [min(a, b), max(a, b)), both clamped to the text.
    void setSelection(int a, int b);
    void getSelection(int& start, int& end) const {
        start = selectionStart;
        end = selectionEnd;
    }
    // The cell of character `index`; past the end both edges stand at the text's width.
    CharExtent characterExtent(int index) const;
    // The index of the character under `px` (object coordinates); the length past the end.
    int characterAt(int px) const;
    // Measures the text again (an empty text as "W") and, with auto-size, resizes.
    void measure();
    // Draws the words with a dark edge `width` pixels wide around every letter (0: none), as
    // the words on the game's plaques have; the object grows by the edge on every side.
    void setOutline(int width, uint32_t colour);
    // Makes the font smaller, a pixel at a time down to `smallest`, until the text (edge
    // included) is at most `maxWidth` wide; measured in its window, so call it once attached.
    void shrinkToWidth(double maxWidth, int smallest = 7);

    // --- Fields ---------------------------------------------------------------------------
    std::string text;
    int selectionStart = 0;
    int selectionEnd = 0;
    uint32_t selectionBackground = 0x555555;
    uint32_t selectionColour = 0xAAAAAA;
    FontRecord font;
    uint8_t autoSize = 1;
    double measuredWidth = 0;
    double measuredHeight = 0;
    int outline = 0;                    // the edge around the letters, in pixels
    uint32_t outlineColour = 0x1a141c;  // 0x00BBGGRR, the dark line of the game's art

  private:
    int prefixWidth(size_t count) const;
};

// Adds `text` to `window` in the default face, `height` pixels high, in `colour` (0x00BBGGRR)
// and `weight` (400 normal, 700 bold), its top-left corner at (x, y) and at depth `z`; the
// text is measured in the window and returned.
OText* addText(OWindow* window, const std::string& text, int height, uint32_t colour, double x,
               double y, int weight = 400, double z = 0);
