// The window's text services: measuring in logical pixels, and drawing the three runs
// of a selection inside the clip rectangle.

#include <cstring>
#include <vector>

#include "tests/engine/CoreFixture.h"

class TextDrawingTest : public CoreTest {
  protected:
    // Whether any pixel of the back buffer inside (l, t, r, b) differs from `colour`.
    bool anyOtherThan(OWindow* w, int l, int t, int r, int b, uint32_t colour) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (backPixel(*w, x, y) != colour) return true;
        return false;
    }
    int count(OWindow* w, int l, int t, int r, int b, uint32_t colour) {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += backPixel(*w, x, y) == colour;
        return n;
    }
};

TEST_F(TextDrawingTest, MeasuresInLogicalPixels) {
    OWindow* w = makeWindow(300, 100);
    FontRecord font;
    font.height = 20;
    EXPECT_EQ(w->textHeight("Wg", font), 20);
    const int one = w->textWidth("W", font), two = w->textWidth("WW", font);
    EXPECT_GT(one, 0);
    EXPECT_GT(two, one);
    EXPECT_EQ(w->textWidth("", font), 0);
    EXPECT_EQ(w->textWidth(nullptr, font), 0);
}

TEST_F(TextDrawingTest, TheSelectedRunIsOpaqueAndNothingLeavesTheClip) {
    const uint32_t bg = 0xFFFFFF;
    OWindow* w = makeWindow(300, 60, bg);
    w->compose(true);
    FontRecord font;
    font.height = 20;
    font.colour = 0x0000FF;  // red text (0x00BBGGRR)
    TextBox box;
    box.selectionBackground = 0x00FF00;  // green
    box.selectionColour = 0xFF0000;
    const char* text = "MMMM";
    const int before = w->textWidth("MM", font), selected = w->textWidth("MMM", font) - before;
    const GraphRect clip{0, 0, 200, 60};
    w->drawText(&box, text, font, 10, 10, &clip, 3, 2);  // the selection in either order
    const uint32_t green = backgroundPixel(0x00FF00), white = backgroundPixel(bg);
    // The selected third "M" has its cell filled green; the runs around it are not.
    EXPECT_GT(count(w, 10 + before, 10, 10 + before + selected, 30, green), selected * 20 / 3);
    EXPECT_EQ(count(w, 10, 10, 10 + before, 30, green), 0);
    EXPECT_TRUE(anyOtherThan(w, 10, 10, 10 + before, 30, white));  // drawn
    // Drawn again at the clip's edge: nothing beyond x = 200.
    w->drawText(&box, text, font, 180, 30, &clip, 0, 4);
    EXPECT_FALSE(anyOtherThan(w, 200, 0, 300, 60, white));
    EXPECT_TRUE(anyOtherThan(w, 180, 30, 200, 50, white));
}

// On a window drawn at twice its size, a text is centred in its scaled box, and a piece of
// the box (a dirty rectangle) gets exactly the text's pixels of that piece, whether the text
// is narrower than its box or wider: no sliver goes missing at the piece's edge and nothing
// is drawn beyond it.
TEST_F(TextDrawingTest, OnAScaledWindowAPieceOfTheBoxGetsExactlyItsPartOfTheText) {
    const uint32_t bg = 0xFFFFFF;
    OWindow* w = makeWindow(200, 60, bg);
    w->composer().setClientSize(400, 120);
    ASSERT_TRUE(w->composer().scaled());
    const platform::PixelBuffer& b = w->composer().drawingBuffer();
    auto pixels = [&] {
        return std::vector<uint8_t>(b.pixels, b.pixels + size_t(b.stride) * b.height);
    };
    auto clearAll = [&] { w->composer().fillBackground({0, 0, 400, 120}); };
    FontRecord font;
    font.height = 20;
    font.colour = 0x000000;
    struct Case {
        const char* what;
        const char* text;
        double boxWidth;
    } cases[] = {{"narrower than its box", "MMMM", 200}, {"wider than its box", "MMMMMMMMMM", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextBox box;
        box.width = c.boxWidth;
        box.height = 40;
        box.wholeText = c.text;
        const GraphRect whole{0, 0, c.boxWidth, 40};
        const GraphRect left{0, 0, c.boxWidth / 2, 40};  // the piece ends mid-text
        clearAll();
        w->drawText(&box, c.text, font, 0, 0, &whole, 0, 0);
        const std::vector<uint8_t> full = pixels();
        clearAll();
        w->drawText(&box, c.text, font, 0, 0, &left, 0, 0);
        const std::vector<uint8_t> piece = pixels();
        const int pieceRight = int(c.boxWidth);  // in screen pixels: half the box at 2x
        int inked = 0, differ = 0, outside = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 400; ++x) {
                const size_t at = size_t(y) * b.stride + 4 * size_t(x);
                const bool white =
                    piece[at] == 0xFF && piece[at + 1] == 0xFF && piece[at + 2] == 0xFF;
                const int row = y;
                if (x < pieceRight && row < 80) {
                    differ += std::memcmp(&full[at], &piece[at], 3) != 0;
                    inked += !white;
                } else {
                    outside += !white;
                }
            }
        EXPECT_GT(inked, 0) << "the piece shows its part of the text";
        EXPECT_EQ(differ, 0) << "the piece's pixels are those of drawing the whole box";
        EXPECT_EQ(outside, 0) << "nothing drawn outside the piece";
    }
}
