// Composition: dirty rectangles, the display set, drawing order and presentation.

#include <algorithm>
#include <cstring>
#include <random>
#include <tuple>

#include "engine/BlendPixels.h"
#include "engine/OClip.h"
#include "engine/OGroup.h"
#include "tests/engine/CoreFixture.h"

namespace {

using R = platform::Rect;

// Drives FrameComposer and OWindow on a headless desktop and checks which rectangles become dirty,
// what is drawn in which order and what reaches the screen. The early tests each change a small
// scene, call compose and look at single pixels or at the composer's counters. The last two make
// seeded random changes and compare every frame with a model computed here: Scene repaints the
// whole picture from scratch, and the other test counts how often each pixel was presented.
// compose(false) handles what changed since the last call and compose(true) redraws everything, so
// tests compose once first to settle a new window.
bool sameRect(const R& a, const R& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string show(const std::vector<R>& rs) {
    std::string s;
    for (const R& r : rs)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
    return s;
}

// A graph object that records the rectangles it was asked to draw.
struct Probe : OGraph {
    std::vector<GraphRect> asked;
    // Keeps a copy of each rectangle, so asked has one entry for each draw call.
    void draw(GraphRect& r) override { asked.push_back(r); }
};

}  // namespace

TEST(DirtyRects, AddingCutsAwayWhatIsAlreadyDirty) {
    // In the first case the second square loses its corner (5, 5, 10, 10). What is left is a right
    // piece (10, 5, 15, 15) and a lower piece (5, 10, 10, 15). In the ring case the four new
    // pieces cover 75 + 50 + 50 + 25 = 200 pixels, which is 15 * 15 less the 5 * 5 already dirty.
    struct Case {
        const char* what;
        std::vector<GraphRect> added;
        std::vector<R> expected;
    } cases[] = {
        {"overlap gives three disjoint pieces",
         {{0, 0, 10, 10}, {5, 5, 15, 15}},
         {{0, 0, 10, 10}, {10, 5, 15, 15}, {5, 10, 10, 15}}},
        {"inside the dirty area adds nothing", {{0, 0, 10, 10}, {2, 2, 8, 8}}, {{0, 0, 10, 10}}},
        {"zero width adds nothing", {{0, 0, 10, 10}, {20, 0, 20, 10}}, {{0, 0, 10, 10}}},
        {"touching edges stay apart",
         {{0, 0, 10, 10}, {10, 0, 20, 10}},
         {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"a ring around the old one",
         {{5, 5, 10, 10}, {0, 0, 15, 15}},
         {{5, 5, 10, 10}, {0, 0, 15, 5}, {10, 5, 15, 15}, {0, 10, 10, 15}, {0, 5, 5, 10}}},
        {"halves round toward zero", {{0.5, 0.5, 10.5, 10.5}}, {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        FrameComposer fc;
        fc.createBuffers(50, 50, 0);
        for (const GraphRect& r : c.added) fc.addDirtyRect(r);
        // The sizes must match before the loop indexes both lists. The pieces are compared in
        // order, so a change in how rectangles are cut fails here even if the same area is
        // covered.
        ASSERT_EQ(fc.dirtyRects.size(), c.expected.size()) << c.what << ": " << show(fc.dirtyRects);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(sameRect(fc.dirtyRects[i], c.expected[i]))
                << c.what << ": " << show(fc.dirtyRects);
    }
}

// What a frame clears, draws and presents is the dirty area cut into the runs of its
// rows: each rectangle as wide as the area is at its rows and as tall as the rows below
// keep that run, whatever pieces the area was gathered from.
TEST(DirtyRects, AFrameWorksOnTheRunsOfTheDirtyRows) {
    struct Case {
        const char* what;
        std::vector<GraphRect> added;
        std::vector<R> expected;
    } cases[] = {
        {"side by side on the same rows", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"one above the other, as wide", {{0, 0, 10, 5}, {0, 5, 10, 10}}, {{0, 0, 10, 10}}},
        {"overlapping squares",
         {{0, 0, 10, 10}, {5, 5, 15, 15}},
         {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
        {"a ring around the old one", {{5, 5, 10, 10}, {0, 0, 15, 15}}, {{0, 0, 15, 15}}},
        {"apart on the same rows", {{0, 0, 5, 5}, {10, 0, 15, 5}}, {{0, 0, 5, 5}, {10, 0, 15, 5}}},
        {"rows left clean between", {{0, 0, 10, 4}, {0, 6, 10, 8}}, {{0, 0, 10, 4}, {0, 6, 10, 8}}},
        {"a run that widens and narrows again",
         {{0, 0, 4, 9}, {4, 3, 8, 6}},
         {{0, 0, 4, 3}, {0, 3, 8, 6}, {0, 6, 4, 9}}},
        {"three pieces of one sprite's move",
         {{2, 0, 12, 2}, {0, 2, 12, 10}, {0, 10, 10, 12}},
         {{2, 0, 12, 2}, {0, 2, 12, 10}, {0, 10, 10, 12}}},
    };
    auto order = [](std::vector<R> v) {
        std::sort(v.begin(), v.end(), [](const R& a, const R& b) {
            return std::tie(a.top, a.left, a.bottom, a.right) <
                   std::tie(b.top, b.left, b.bottom, b.right);
        });
        return v;
    };
    for (const Case& c : cases) {
        FrameComposer fc;
        fc.createBuffers(50, 50, 0);
        for (const GraphRect& r : c.added) fc.addDirtyRect(r);
        const std::vector<R> got = order(fc.compose(false)), want = order(c.expected);
        ASSERT_EQ(got.size(), want.size()) << c.what << ": " << show(got);
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(sameRect(got[i], want[i])) << c.what << ": " << show(got);
    }
}

class ComposeTest : public CoreTest {};

TEST_F(ComposeTest, MovedThreeTimesIsErasedAtTheFirstPlaceAndDrawnAtTheLast) {
    OWindow* w = makeWindow(200, 100);
    OBitmap* b = solidBitmap(10, 10, 0x00FF00);
    w->addGraph(b);
    w->compose(false);
    b->moveTo(20, 0, 0);
    b->moveTo(40, 0, 0);
    b->moveTo(60, 0, 0);
    w->compose(false);
    const platform::HeadlessBackend::Window* screen = desk->window(w->windowId());
    ASSERT_TRUE(screen);
    EXPECT_EQ(desk->screenPixel(w->windowId(), 5, 5), 0u);
    EXPECT_EQ(desk->screenPixel(w->windowId(), 25, 5), 0u);
    EXPECT_EQ(desk->screenPixel(w->windowId(), 45, 5), 0u);
    EXPECT_EQ(desk->screenPixel(w->windowId(), 65, 5), 0x00FF00u);
    // Only the first and the last place were cleared and redrawn.
    EXPECT_EQ(w->composer().counters.cleared, 3u * 10 * 10 * 4);
}

TEST_F(ComposeTest, AtEqualDepthTheEarlierObjectIsUnderneathAndControlsComeLast) {
    OWindow* w = makeWindow(100, 100);
    OBitmap* first = solidBitmap(20, 20, 0x0000FF);
    OBitmap* second = solidBitmap(20, 20, 0xFF0000);
    w->addGraph(first);
    w->addGraph(second);
    // The squares now share (10, 10, 20, 20), so the pixel (15, 15) belongs to both and shows
    // which one was drawn last.
    second->moveTo(10, 10, 0);
    w->compose(false);
    EXPECT_EQ(backPixel(*w, 15, 15), 0xFF0000u);
    // Depth wins over order: moving the later one back puts it underneath.
    second->moveTo(10, 10, 5);
    w->compose(false);
    EXPECT_EQ(backPixel(*w, 15, 15), 0x0000FFu);
}

TEST_F(ComposeTest, RemovingAnEarlierObjectKeepsTheDrawingOrderOfTheRest) {
    OWindow* w = makeWindow(100, 100);
    OBitmap* a = solidBitmap(5, 5, 0x111111);
    OBitmap* b = solidBitmap(20, 20, 0x0000FF);
    w->addGraph(a);
    w->addGraph(b);
    w->compose(false);
    // Had b kept number 2, it would share that number with c and the two would have no defined
    // order between them.
    a->release();  // b is now number 1
    OBitmap* c = solidBitmap(20, 20, 0x00FF00);
    w->addGraph(c);  // number 2, so drawn over b
    w->compose(false);
    EXPECT_EQ(b->order, 1);
    EXPECT_EQ(c->order, 2);
    EXPECT_EQ(backPixel(*w, 10, 10), 0x00FF00u);
    // A full redraw must give the same stacking as the incremental frame before it.
    w->compose(true);
    EXPECT_EQ(backPixel(*w, 10, 10), 0x00FF00u);
}

TEST_F(ComposeTest, ARectangleThatOnlyTouchesAnObjectDoesNotMakeItDraw) {
    OWindow* w = makeWindow(100, 100);
    auto* p = new Probe;
    p->setSize(10, 10, 0);
    w->addGraph(p);
    w->compose(false);
    // Forgets the draw call caused by adding the probe.
    p->asked.clear();
    // Right and bottom edges are exclusive. The probe covers columns 0 to 9, so a rectangle
    // starting at 10 shares no pixel with it, while the one below starting at 9 shares a single
    // column.
    w->addDirtyRect({10, 0, 20, 10});
    w->compose(false);
    EXPECT_TRUE(p->asked.empty());
    w->addDirtyRect({9, 0, 20, 10});
    w->compose(false);
    EXPECT_EQ(p->asked.size(), 1u);
}

TEST_F(ComposeTest, AFullRedrawWithNothingPendingPresentsTheWholeWindowOnce) {
    OWindow* w = makeWindow(120, 80, 0x123456);
    w->compose(false);
    const int before = desk->window(w->windowId())->presents;
    w->compose(false);  // nothing changed: nothing presented
    EXPECT_EQ(desk->window(w->windowId())->presents, before);
    const uint64_t presented = w->composer().counters.presented;
    w->compose(true);
    EXPECT_EQ(desk->window(w->windowId())->presents, before + 1);
    EXPECT_EQ(w->composer().counters.presented - presented, 120u * 80 * 4);
    EXPECT_EQ(desk->screenPixel(w->windowId(), 119, 79), backgroundPixel(0x123456));
}

TEST_F(ComposeTest, ShownAndHiddenWithinAFrameCostsNothing) {
    OWindow* w = makeWindow(100, 100);
    w->compose(false);
    OBitmap* b = solidBitmap(10, 10, 0x00FF00);
    w->addGraph(b);
    b->setVisible(false);
    const uint64_t cleared = w->composer().counters.cleared;
    w->compose(false);
    EXPECT_EQ(w->composer().counters.cleared, cleared);
}

// A window whose desktop lends it the picture it shows composes its frames straight into it:
// the same pixels as in a buffer of its own; going from one to the other, and a picture made
// anew (another generation), compose the next frame in full; a picture of another size or a
// scaled window is not used.
TEST_F(ComposeTest, FramesAreComposedInTheDesktopsPictureWhenItIsLent) {
    const int W = 60, H = 40;
    OWindow* w = makeWindow(W, H, 0x102030);
    OBitmap* b = solidBitmap(10, 10, 0x00FF00);
    w->addGraph(b);
    b->moveTo(5, 5, 0);
    w->compose(true);
    const std::vector<uint8_t> own(w->composer().logicalBuffer().pixels,
                                   w->composer().logicalBuffer().pixels + W * 4 * H);
    std::vector<uint8_t> lent(size_t(W) * 4 * H, 0xAA);
    const platform::PixelBuffer canvas{lent.data(), W, H, W * 4};
    FrameComposer& fc = w->composer();
    EXPECT_TRUE(fc.composeInto(canvas, 1)) << "a new place: composed in full";
    fc.compose(true);
    EXPECT_EQ(lent, own);
    EXPECT_EQ(fc.logicalBuffer().pixels, lent.data());
    EXPECT_FALSE(fc.composeInto(canvas, 1)) << "the same picture: only what changed";
    b->moveTo(30, 20, 0);
    fc.compose(false);
    EXPECT_EQ(backPixel(*w, 35, 25), 0x00FF00u);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(lent.data())[25 * W + 35], 0x00FF00u);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(lent.data())[7 * W + 7], backgroundPixel(0x102030));
    EXPECT_TRUE(fc.composeInto(canvas, 2)) << "made anew: composed in full";
    const platform::PixelBuffer smaller{lent.data(), W - 1, H, W * 4};
    EXPECT_TRUE(fc.composeInto(smaller, 3)) << "not the window's size: a buffer of its own";
    EXPECT_NE(fc.logicalBuffer().pixels, lent.data());
    fc.compose(true);
    EXPECT_EQ(backPixel(*w, 35, 25), 0x00FF00u);
    EXPECT_FALSE(fc.composeInto({}, 0)) << "already its own";
}

TEST_F(ComposeTest, AScaledWindowDrawsAndPresentsAtTheClientScale) {
    OWindow* w = makeWindow(100, 100);
    OBitmap* b = solidBitmap(10, 10, 0x0000FF);
    w->addGraph(b);
    b->moveTo(10, 10, 0);
    w->compose(false);
    platform::Message size;
    size.type = platform::MessageType::Size;
    size.window = w->windowId();
    size.x = 200;
    size.y = 200;
    w->handleMessage(size);
    EXPECT_TRUE(w->isScaled());
    EXPECT_EQ(w->composer().drawingBuffer().width, 200);
    // The sprite covers (20, 20, 40, 40) of the screen buffer, smoothed at its edges.
    const platform::PixelBuffer& s = w->composer().drawingBuffer();
    auto at = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(s.pixels + size_t(y) * s.stride)[x];
    };
    EXPECT_EQ(at(30, 30), 0x0000FFu);
    EXPECT_EQ(at(19, 30), 0u);
    EXPECT_EQ(at(41, 30), 0u);
    // A dirty rectangle (10, 10, 20, 20) is presented as (20, 20, 40, 40).
    w->addDirtyRect({10, 10, 20, 20});
    const std::vector<R>& presented = w->composer().compose(false);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_TRUE(sameRect(presented[0], {20, 20, 40, 40})) << show(presented);
}

// The property that makes incremental drawing trustworthy: whatever happens to the
// sprites between frames, the back buffer equals a redraw of the whole scene from
// scratch (background, then every visible leaf bitmap far to near, in window order).
// The sprites are plain bitmaps, clips showing one frame and groups showing all.
namespace {

struct Scene {
    OWindow* w;
    std::mt19937 rng;
    std::vector<OGraph*> sprites;  // the top-level objects
    // Both ends are included, and lo must not be greater than hi.
    int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    OBitmap* bitmap() {
        const int bw = roll(1, 40), bh = roll(1, 40);
        auto* b = new OBitmap;
        b->create(bw, bh, 24, 0);
        const uint32_t key = uint32_t(roll(0, 3)) * 0x3F3F3F;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                b->setPixel(x, y, roll(0, 4) == 0 ? key : uint32_t(roll(0, 0xFFFFFF)));
        b->colourKey = int32_t(key);
        b->keyTolerance = roll(0, 2) == 0 ? roll(1, 40) : 0;
        b->translucency = roll(0, 2) == 0 ? roll(0, 255) : 0;
        return b;
    }
    void add() {
        OGraph* g = nullptr;
        const int kind = roll(0, 5);
        if (kind < 4) {
            g = bitmap();
        } else {
            OClip* c = kind == 4 ? new OClip : new OGroup;
            for (int n = roll(1, 3); n > 0; --n) {
                OBitmap* f = bitmap();
                f->moveTo(roll(0, 20), roll(0, 20), 0);
                c->addChild(f);
            }
            g = c;
        }
        g->moveTo(roll(-20, int(w->logicalWidth())),
                  roll(-20, int(w->logicalHeight())) + (roll(0, 3) == 0 ? 0.5 : 0), roll(0, 3));
        w->addGraph(g);
        sprites.push_back(g);
    }
    void change() {
        if (sprites.empty() || roll(0, 9) == 0) return add();
        const size_t pick = size_t(roll(0, int(sprites.size()) - 1));
        OGraph* g = sprites[pick];
        auto* c = dynamic_cast<OClip*>(g);
        switch (roll(0, 7)) {
            case 0:
                g->moveTo(g->x + roll(-15, 15), g->y + roll(-15, 15), g->z);
                break;
            case 1:
                g->moveTo(roll(-30, 160), roll(-30, 120), g->z);
                break;
            case 2:
                g->setVisible(!g->visible);
                break;
            case 3:
                g->moveTo(g->x, g->y, roll(0, 3));
                break;
            case 4:
                g->setTranslucency(roll(0, 1) ? 0 : roll(0, 255));
                break;
            case 5:
                g->moveBy(0.5, 0.25, 0);
                break;
            case 6:
                if (dynamic_cast<OGroup*>(g)) {  // a child of a group shows or hides
                    OGraph* child = c->frames[size_t(roll(0, int(c->frames.size()) - 1))];
                    child->setVisible(!child->visible);
                } else if (c) {
                    c->goToFrame(roll(0, c->frameCount - 1), true);
                }
                break;
            default:
                g->release();
                sprites.erase(sprites.begin() + long(pick));
                break;
        }
    }
    // The leaf bitmaps that are on screen, each with the rectangle it may cover.
    struct Leaf {
        OBitmap* b;
        int order;
        platform::Rect clip;
    };
    void leaves(OGraph* g, int order, platform::Rect clip, std::vector<Leaf>& out) {
        if (!g->visible) return;
        const GraphRect r = roundRect(g->screenRect());
        clip = {std::max(clip.left, int(r.left)), std::max(clip.top, int(r.top)),
                std::min(clip.right, int(r.right)), std::min(clip.bottom, int(r.bottom))};
        if (auto* b = dynamic_cast<OBitmap*>(g)) {
            out.push_back({b, order, clip});
        } else if (dynamic_cast<OGroup*>(g)) {
            for (OGraph* f : static_cast<OClip*>(g)->frames) leaves(f, order, clip, out);
        } else if (auto* c = dynamic_cast<OClip*>(g); c && c->validFrame(c->current)) {
            leaves(c->frames[size_t(c->current)], order, clip, out);
        }
    }
    std::vector<uint8_t> paint(uint32_t bg) {
        const int W = int(w->logicalWidth()), H = int(w->logicalHeight());
        const int stride = w->composer().logicalBuffer().stride;
        std::vector<uint8_t> px(size_t(stride) * H);
        const uint32_t bgp = backgroundPixel(bg);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                reinterpret_cast<uint32_t*>(px.data() + size_t(y) * stride)[x] = bgp;
        std::vector<Leaf> all;
        for (OGraph* g : w->objects()) leaves(g, g->order, {0, 0, W, H}, all);
        // Ties keep the order of the objects' addresses, as on screen.
        std::sort(all.begin(), all.end(), [](const Leaf& a, const Leaf& b) { return a.b < b.b; });
        std::stable_sort(all.begin(), all.end(), [](const Leaf& a, const Leaf& b) {
            return a.b->absZ != b.b->absZ ? a.b->absZ > b.b->absZ : a.order < b.order;
        });
        for (const Leaf& l : all) {
            const platform::Rect& c = l.clip;
            if (c.empty() || !l.b->hasPixels()) continue;
            const int left = roundPixel(l.b->absX), top = roundPixel(l.b->absY);
            const BitmapPixels& p = *l.b->pixels;
            blendPixels(reinterpret_cast<uint32_t*>(px.data() + size_t(c.top) * stride) + c.left,
                        stride / 4, p.row(c.top - top) + (c.left - left), p.stride / 4,
                        c.right - c.left, c.bottom - c.top, l.b->translucency & 0xFF,
                        uint32_t(l.b->colourKey), l.b->keyTolerance);
        }
        return px;
    }
};

}  // namespace

TEST_F(ComposeTest, IncrementalFramesEqualAFullRedrawOfTheScene) {
    for (const unsigned seed : {1u, 7u, 12345u, 99991u, 4242u, 31337u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int W = 160, H = 120;
        const uint32_t bg = 0x405060;
        Scene scene{makeWindow(W, H, bg), std::mt19937(seed), {}};
        OWindow* w = scene.w;
        w->compose(true);  // what the first paint of the window does
        for (int i = 0; i < 8; ++i) scene.add();
        w->compose(false);
        for (int frame = 0; frame < 300; ++frame) {
            for (int c = scene.roll(1, 6); c > 0; --c) scene.change();
            w->compose(false);
            const std::vector<uint8_t> expected = scene.paint(bg);
            const platform::PixelBuffer& got = w->composer().logicalBuffer();
            for (int y = 0; y < H; ++y)
                ASSERT_EQ(0, std::memcmp(expected.data() + size_t(y) * got.stride,
                                         got.pixels + size_t(y) * got.stride, size_t(W) * 4))
                    << "frame " << frame << ", window row " << y;
            // What is on the screen is what is in the back buffer.
            ASSERT_EQ(desk->screenPixel(w->windowId(), W / 2, H / 2), backPixel(*w, W / 2, H / 2));
        }
        w->destroy();
    }
}

// The other half of exactness: a frame presents every pixel that changed once and no
// other pixel. Sprites crowd a small window and move by a few pixels (their old and new
// places overlap) or jump, appear and vanish; the presented rectangles must cover
// exactly the union of the old and new places of what changed, without overlapping.
TEST_F(ComposeTest, AFramePresentsExactlyTheChangedPixelsOnce) {
    for (const unsigned seed : {3u, 17u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int W = 120, H = 90;
        OWindow* w = makeWindow(W, H);
        std::mt19937 rng(seed);
        auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        std::vector<OBitmap*> sprites;
        for (int i = 0; i < 40; ++i) {
            OBitmap* b = solidBitmap(roll(1, 30), roll(1, 30), uint32_t(roll(1, 0xFFFFFF)));
            b->moveTo(roll(-10, W), roll(-10, H), roll(0, 2));
            w->addGraph(b);
            sprites.push_back(b);
        }
        w->compose(true);
        struct Place {
            double x, y, z;
            bool visible;
        };
        auto placeOf = [](const OBitmap* b) {
            return Place{b->absX, b->absY, b->absZ, b->visible};
        };
        for (int frame = 0; frame < 200; ++frame) {
            std::vector<Place> before;
            for (const OBitmap* b : sprites) before.push_back(placeOf(b));
            std::vector<bool> touched(sprites.size(), false);
            for (int c = roll(1, 12); c > 0; --c) {
                const size_t pick = size_t(roll(0, int(sprites.size()) - 1));
                OBitmap* b = sprites[pick];
                touched[pick] = true;
                // Every change really changes something: a move is never a move by nothing.
                int dx = 0, dy = 0;
                switch (roll(0, 5)) {
                    case 0:
                        dx = roll(-10, W) - int(b->x), dy = roll(-10, H) - int(b->y);
                        break;
                    case 1:
                        b->setVisible(!b->visible);
                        continue;
                    default:
                        dx = roll(-4, 4), dy = roll(-4, 4);
                        break;
                }
                if (dx == 0 && dy == 0) dx = 1;
                b->moveTo(b->x + dx, b->y + dy, b->z);
            }
            // A sprite that changed makes dirty where it was at the last frame and where
            // it is now (not where it passed in between).
            std::vector<int> expected(size_t(W) * H, 0);
            auto mark = [&](const OBitmap* b, const Place& p) {
                if (!p.visible) return;
                for (int y = std::max(0, int(p.y)); y < std::min(H, int(p.y + b->height)); ++y)
                    for (int x = std::max(0, int(p.x)); x < std::min(W, int(p.x + b->width)); ++x)
                        expected[size_t(y) * W + x] = 1;
            };
            for (size_t i = 0; i < sprites.size(); ++i) {
                if (!touched[i]) continue;
                mark(sprites[i], before[i]);
                mark(sprites[i], placeOf(sprites[i]));
            }
            std::vector<int> got(size_t(W) * H, 0);
            for (const R& r : w->composer().compose(false))
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) ++got[size_t(y) * W + x];
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(got[size_t(y) * W + x], expected[size_t(y) * W + x])
                        << "frame " << frame << ", pixel (" << x << ", " << y << ")";
        }
        w->destroy();
    }
}
