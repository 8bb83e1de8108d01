#pragma once
// A notice on the play area in the look of the bottom panel: a dark plate with a brass rim
// and a few centred lines of text with a drop shadow, optionally over a dimmed play area.
// The game tells the player with it that the game is paused, that a level waits for a key,
// that a level is complete and that the game is over.

#include <cstdint>
#include <string>
#include <vector>

class OBitmap;
class OText;
class OWindow;

class Banner {
  public:
    // The notices' colours (0x00BBGGRR): the gold of the counters' digits for titles, the
    // cream of the panel's captions for the other lines, and the text's drop shadow.
    static constexpr uint32_t kGold = 0x7AD2FF;
    static constexpr uint32_t kCream = 0xA8D8F0;
    static constexpr uint32_t kShadow = 0x0A0808;

    // The heights of the notices' lines.
    static constexpr int kTitleHeight = 34;       // a notice's heading ("Level 3")
    static constexpr int kLineHeight = 20;        // the lines below it
    static constexpr int kPlateTitleHeight = 28;  // a notice of one line ("Paused", "DEMO")
    static constexpr int kSlimHeight = 15;        // a slim notice in a narrow strip

    // One line of the notice: its text (CP1252), cell height and colour (0x00BBGGRR).
    struct Line {
        std::string text;
        int height = kLineHeight;
        uint32_t colour = kCream;
        bool operator==(const Line&) const = default;
    };

    // A hidden notice of `window`, centred on (centreX, centreY) when shown.
    Banner(OWindow* window, int centreX, int centreY);
    // Takes the notice off the window.
    ~Banner();

    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    // Shows these lines on a plate, the play area dimmed behind it with `dim`; a space of
    // reservedWidth x reservedHeight above the lines is left for what the window draws there
    // itself (the GAME OVER text). False when exactly this was shown already.
    bool show(const std::vector<Line>& lines, bool dim, int reservedWidth = 0,
              int reservedHeight = 0);
    // Takes the notice off the screen; false when it was not shown.
    bool hide();
    // Where the next notice stands: centred on (centreX, centreY), `padding` pixels from the
    // rim to the text (kPadding, or less for a slim notice in a narrow strip). A notice on
    // screen moves there at the next show.
    void place(int centreX, int centreY, int padding = kPadding);
    // Keeps the notice off the screen while `hidden` (a dialog stands over the window) and
    // brings it back after; false when nothing on screen changed.
    bool setHidden(bool hidden);

    bool shown() const { return plate != nullptr; }
    // The lines shown now, top first (empty when hidden).
    const std::vector<Line>& lines() const { return current; }
    // The plate now on screen, or nullptr.
    const OBitmap* plateSprite() const { return plate; }
    // Top of the reserved space in window coordinates.
    int reservedTop() const { return plateTop + padding; }

    static constexpr int kPadding = 16;      // from the rim to the text
    static constexpr int kGap = 6;           // between lines
    static constexpr int kShadowOffset = 2;  // a line's drop shadow, right and down

  private:
    // Paints the plate bitmap: dark wood with a brass rim and rounded corners.
    void paintPlate(int w, int h);
    void releaseTexts();
    void releaseAll();

    OWindow* window;
    int centreX, centreY;
    OBitmap* dimmer = nullptr;
    OBitmap* plate = nullptr;
    std::vector<OText*> texts;  // each line and its shadow
    std::vector<Line> current;
    bool currentDim = false;
    int currentReservedW = 0, currentReservedH = 0;
    int plateW = 0, plateH = 0, plateTop = 0;
    int padding = kPadding;
    int placedX = 0, placedY = 0;  // where the plate on screen is centred
    bool hidden = false;
};
