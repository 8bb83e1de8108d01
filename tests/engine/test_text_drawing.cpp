// The window's text services: measuring in logical pixels, and drawing the three runs
// of a selection inside the clip rectangle.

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
