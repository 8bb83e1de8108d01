#pragma once
// Paragraph layout: cuts a text into words at white space, makes one text object per word
// in a window and flows the words into lines between two margins, left-aligned, centred or
// right-aligned. The words belong to the window; the layout object can be dropped at once.

#include <cstdint>

class OWindow;

class OLongText {
  public:
    // Alignment values.
    static constexpr int alignLeft = 1, alignCentre = 3;  // anything else aligns right

    // A layout over the whole window: cursor and margins at its edges, Arial 18 black, left.
    explicit OLongText(OWindow* window);

    // Lays the text out from the cursor and leaves the cursor at the start of the next line,
    // so every paragraph begins on a fresh line. The last word always stays on its line.
    void addParagraph(const char* text);

    // Callers set these directly between paragraphs.
    int x = 0, y = 0;  // cursor
    int left = 0;      // left margin: where each new line starts
    int right = 0;     // right limit of the lines
    int top = 0;       // kept for the caller; the layout does not use it
    int bottom = 0;    // kept for the caller; the layout does not use it
    char face[20] = "Arial";
    uint32_t colour = 0;  // 0x00BBGGRR
    int height = 18;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    int alignment = alignLeft;
    OWindow* window = nullptr;
};
