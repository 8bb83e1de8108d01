// Text objects in a window of the headless desktop: how a label measures, selects and draws
// itself, and how a paragraph flows into lines between its margins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/platform/HeadlessBackend.h"
#include "ui/Olongtext.h"
#include "ui/Otext.h"

namespace {

// The fixture drives OText labels and OLongText paragraphs through a black 400 by 200 window on
// the headless backend. SetUp installs the backend and fills the window settings before it creates
// and opens the window. A test then hands labels to the window with addGraph, which is what gives
// them a measured size, and calls compose before it counts presented pixels. Paragraph tests let
// the layout object create the labels and read them back from the window's object list, so they
// depend on that list keeping the order of creation.
class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desktop = platform::installHeadlessBackend();
        windowSetup().background = 0x000000;
        windowSetup().clientWidth = 400;
        windowSetup().clientHeight = 200;
        win = new OWindow();
        ASSERT_EQ(win->failed(), 0);
        ASSERT_TRUE(win->open());
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the window may not
        // be there to destroy.
        if (isLiveWindow(win)) win->destroy();
    }
    // The words a paragraph made: every text object of the window after the first `skip`.
    std::vector<OText*> words(size_t skip = 0) {
        // The cast below is unchecked, so a caller must pass a `skip` that covers every object
        // that is not a text.
        std::vector<OText*> out;
        for (size_t i = skip; i < win->objects().size(); ++i)
            out.push_back(static_cast<OText*>(win->objects()[i]));
        return out;
    }
    int widthOf(const char* s, int height = 18) {
        // Fields not set here keep the FontRecord defaults. The layout test compares these widths
        // with words placed by OLongText, so height 18 and weight 0 have to match the font a fresh
        // layout uses.
        FontRecord f;
        f.height = height;
        f.weight = 0;
        return win->textWidth(s, f);
    }
    // How many presented pixels inside the rectangle have exactly this colour (0x00RRGGBB).
    int pixelsOf(uint32_t rgb, int l, int t, int r, int b) {
        int n = 0;
        // The right and bottom edges are excluded. The comparison adds 1 or 0, and a blended edge
        // pixel does not count because the colour must match exactly.
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += desktop->screenPixel(win->windowId(), x, y) == rgb;
        return n;
    }

    platform::HeadlessBackend* desktop = nullptr;
    WindowRef<OWindow> win = nullptr;
};

TEST_F(TextTest, EmptyTextHasTheSizeOfWAndDrawsNothing) {
    auto* empty = new OText("");
    auto* w = new OText("W");
    win->addGraph(empty);
    win->addGraph(w);
    // Without this check the two comparisons below would also pass if both labels had stayed
    // unmeasured at size 0.
    ASSERT_GT(w->width, 0);
    EXPECT_EQ(empty->width, w->width);
    EXPECT_EQ(empty->height, w->height);
    EXPECT_STREQ(empty->getText(), "");

    auto* none = new OText(nullptr);
    EXPECT_STREQ(none->getText(), "");
    // This label never went into the window, so the test lets go of it itself.
    none->release();

    // White cannot be mistaken for the black background, so one drawn pixel near the label's new
    // place would raise the count above 0.
    FontRecord white;
    white.colour = 0xffffff;
    empty->setFont(white);
    empty->moveTo(200, 100, 0);
    win->compose(true);
    EXPECT_EQ(pixelsOf(0xffffff, 190, 90, 260, 140), 0);
}

TEST_F(TextTest, SizeFollowsTheTextUnlessAutoSizeIsOff) {
    auto* t = new OText("abc");
    EXPECT_EQ(t->width, 0) << "without a window nothing is measured";
    win->addGraph(t);
    double narrow = t->width;
    EXPECT_GT(narrow, 0);
    t->setText("abcabcabc");
    EXPECT_GT(t->width, narrow);
    EXPECT_EQ(t->width, t->measuredWidth);
    t->setSize(10, 10, 0);
    EXPECT_EQ(t->width, t->measuredWidth) << "auto-size keeps the measured size";

    // With auto-size off, setSize is taken literally, and the 10 by 12 given here is smaller than
    // the text needs.
    t->autoSize = 0;
    t->setSize(10, 12, 0);
    EXPECT_EQ(t->width, 10);
    EXPECT_EQ(t->height, 12);

    FontRecord big;
    big.height = 40;
    // Auto-size has to be back on before setFont, so that the new font replaces the fixed height
    // of 12 with 40.
    t->autoSize = 1;
    t->setFont(big);
    EXPECT_EQ(t->height, 40);
}

TEST_F(TextTest, SelectionIsOrderedAndClamped) {
    struct Case {
        // Reversed ends are swapped and each end is limited to 0..6, the length of the text: (7,
        // -1) becomes 6 and 0, then 0 to 6. Equal ends stay an empty selection at that place.
        int a, b, wantStart, wantEnd;
    } cases[] = {{5, 2, 2, 5}, {-3, 99, 0, 6}, {3, 3, 3, 3}, {7, -1, 0, 6}};
    auto* t = new OText("abcdef");
    win->addGraph(t);
    for (const Case& c : cases) {
        t->setSelection(c.a, c.b);
        // No case expects -1, so a getSelection that left its arguments untouched would fail.
        int s = -1, e = -1;
        t->getSelection(s, e);
        EXPECT_EQ(s, c.wantStart) << c.a << "," << c.b;
        EXPECT_EQ(e, c.wantEnd) << c.a << "," << c.b;
    }
}

TEST_F(TextTest, CharacterExtentsAndHitsAgree) {
    auto* t = new OText("Hello");
    // Before the label is in a window there is no font measurement, so extents are zero and every
    // hit asked for here falls on character 0.
    CharExtent detached = t->characterExtent(1);
    EXPECT_EQ(detached.left, 0);
    EXPECT_EQ(detached.right, 0);
    EXPECT_EQ(t->characterAt(10), 0);
    win->addGraph(t);

    FontRecord f;  // the label's own font: Arial 24
    CharExtent e = t->characterExtent(1);
    // Edges are the widths of whole prefixes: character 1 runs from the width of "H" to the width
    // of "He".
    EXPECT_EQ(e.left, win->textWidth("H", f));
    EXPECT_EQ(e.right, win->textWidth("He", f));
    EXPECT_EQ(e.top, 0);
    EXPECT_EQ(e.bottom, static_cast<int>(t->height));
    // An index beyond the five characters gives an empty extent at the end of the text.
    CharExtent past = t->characterExtent(9);
    EXPECT_EQ(past.left, win->textWidth("Hello", f));
    EXPECT_EQ(past.right, past.left);
    CharExtent before = t->characterExtent(-1);
    EXPECT_EQ(before.right, 0);

    for (int i = 0; i < 5; ++i) {
        CharExtent c = t->characterExtent(i);
        EXPECT_EQ(t->characterAt(c.left), i);
        // The right edge is exclusive, so the last pixel belonging to character i is right - 1.
        EXPECT_EQ(t->characterAt(c.right - 1), i);
    }
    EXPECT_EQ(t->characterAt(-1), 0);
    // A hit beyond the text gives 5, the position after the last character, while one to the left
    // gives 0.
    EXPECT_EQ(t->characterAt(past.left + 5), 5);
}

TEST_F(TextTest, DrawsItsColourAndTheSelectedRunOpaque) {
    auto* t = new OText("MMMMMM");
    FontRecord f;
    // Fonts hold blue in the high byte but pixelsOf counts with red there, so this text is looked
    // for as 0xff0000. The selection colour below has that same number and yet means blue, so it
    // cannot be counted as the text's red.
    f.colour = 0x0000ff;  // red in 0x00BBGGRR
    t->setFont(f);
    t->selectionBackground = 0x00ff00;  // green
    t->selectionColour = 0xff0000;      // blue
    t->moveTo(20, 30, 0);
    win->addGraph(t);
    win->compose(true);
    int right = 20 + static_cast<int>(t->width), bottom = 30 + static_cast<int>(t->height);
    EXPECT_GT(pixelsOf(0xff0000, 20, 30, right, bottom), 20) << "the text's own colour";
    EXPECT_EQ(pixelsOf(0x00ff00, 0, 0, 400, 200), 0) << "nothing selected yet";

    t->setSelection(2, 4);
    win->compose(false);
    // The selection's end is exclusive: 2 to 4 covers characters 2 and 3. Extents are relative to
    // the label, hence the 20 added for its left edge.
    CharExtent a = t->characterExtent(2), b = t->characterExtent(3);
    EXPECT_GT(pixelsOf(0x00ff00, 20 + a.left, 30, 20 + b.right, bottom), 50)
        << "the selected run stands on its background";
    EXPECT_EQ(pixelsOf(0x00ff00, 0, 0, 20 + a.left, 200), 0);
    EXPECT_EQ(pixelsOf(0x00ff00, 20 + b.right + 1, 0, 400, 200), 0);

    t->setVisible(false);
    win->compose(false);
    EXPECT_EQ(pixelsOf(0xff0000, 0, 0, 400, 200), 0) << "hiding clears it";
}

TEST_F(TextTest, CloneLooksTheSame) {
    auto* t = new OText("copy me");
    FontRecord f;
    f.height = 30;
    f.italic = 1;
    t->setFont(f);
    t->selectionColour = 0x123456;
    win->addGraph(t);
    auto* c = static_cast<OText*>(t->clone());
    // The copy is put into the window as well before its size is compared with the original's.
    win->addGraph(c);
    EXPECT_STREQ(c->getText(), "copy me");
    EXPECT_EQ(c->font.height, 30);
    EXPECT_EQ(c->font.italic, 1);
    EXPECT_EQ(c->selectionColour, 0x123456u);
    EXPECT_EQ(c->width, t->width);
    EXPECT_EQ(c->height, t->height);
}

// Each case lays paragraphs out with one layout object and compares the words' places.
TEST_F(TextTest, ParagraphLayout) {
    // Each word carries the blank after it, so the expected widths are measured with that blank
    // included.
    const int space = widthOf(" ");
    const int one = widthOf("one "), two = widthOf("two "), three = widthOf("three ");
    const int h = win->textHeight("one ", FontRecord{"Arial", 18, 0});
    struct Word {
        int x, y;
    };
    struct Case {
        const char* what;
        std::vector<const char*> paragraphs;
        // In the cases below, alignment 1 is left, 2 is right and 3 is centred.
        int left, right, alignment;
        std::vector<Word> want;
        int cursorY;  // after the layout, in lines
    };
    // The blank after "three" counts too, so centring and right alignment leave it inside the
    // margin.
    const int line = one + two + three;
    // Worked example for wrapping: with the right margin at one + two + 5, "one " and "two " fill
    // the first line, "three " starts the second at 0, and the closing "one " follows it at x =
    // three. Two lines were used, so the layout ends at 2 * h.
    std::vector<Case> cases = {
        {"all words fit: one line",
         {"one two three"},
         0,
         400,
         1,
         {{0, 0}, {one, 0}, {one + two, 0}},
         1},
        {"centred between the margins",
         {"one two three"},
         10,
         310,
         3,
         {{10 + (300 - line) / 2, 0},
          {10 + one + (300 - line) / 2, 0},
          {10 + one + two + (300 - line) / 2, 0}},
         1},
        {"right-aligned", {"one two"}, 0, 300, 2, {{300 - one - two, 0}, {300 - two, 0}}, 1},
        {"a word that does not fit starts the next line",
         {"one two three one"},
         0,
         one + two + 5,
         1,
         {{0, 0}, {one, 0}, {0, h}, {three, h}},
         2},
        {"a first word wider than the line leaves an empty line",
         {"three one"},
         0,
         three - 2,
         1,
         {{0, h}, {three, h}},
         2},
        {"the last word never wraps", {"one three"}, 0, one + 3, 1, {{0, 0}, {one, 0}}, 1},
        {"two paragraphs give two lines", {"one", "two"}, 0, 400, 1, {{0, 0}, {0, h}}, 2},
        {"two blanks give a word that is a blank",
         {"one  two"},
         0,
         400,
         1,
         {{0, 0}, {one, 0}, {one + space, 0}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Remembering the count lets words() return just the labels this case adds.
        size_t before = win->objects().size();
        OLongText layout(win);
        EXPECT_EQ(layout.right, 400);
        EXPECT_EQ(layout.bottom, 200);
        layout.left = layout.x = c.left;
        layout.right = c.right;
        layout.alignment = c.alignment;
        for (const char* p : c.paragraphs) layout.addParagraph(p);
        std::vector<OText*> made = words(before);
        // The loop below indexes both lists with the same i, so a difference in length has to end
        // the test here.
        ASSERT_EQ(made.size(), c.want.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->x, c.want[i].x) << "word " << i << " '" << made[i]->getText() << "'";
            EXPECT_EQ(made[i]->y, c.want[i].y) << "word " << i;
        }
        EXPECT_EQ(layout.x, c.left);
        EXPECT_EQ(layout.y, c.cursorY * h);
        // The label leaves the window before it is released, so the window does not go on listing
        // it. The comma keeps both calls inside the loop body.
        for (OText* t : made) win->removeGraph(t), t->release();
    }
}

TEST_F(TextTest, ParagraphUsesTheLayoutFont) {
    OLongText layout(win);
    layout.height = 28;
    layout.colour = 0xffffff;
    layout.italic = 1;
    layout.addParagraph("");
    EXPECT_TRUE(win->objects().empty()) << "an empty text makes nothing";
    layout.addParagraph("Are you sure?");
    std::vector<OText*> made = words();
    // The text is split at its blanks, and the last word gets a trailing blank like the others
    // although the paragraph has none there.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_STREQ(made[0]->getText(), "Are ");
    EXPECT_STREQ(made[2]->getText(), "sure? ");
    EXPECT_EQ(made[1]->font.height, 28);
    EXPECT_EQ(made[1]->font.colour, 0xffffffu);
    EXPECT_EQ(made[1]->font.italic, 1);
    EXPECT_EQ(made[1]->height, 28);
}

}  // namespace
