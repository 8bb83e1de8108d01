// The graph tree: rounding, numbering in the window, the release protocol, change
// records and alignment.

#include <limits>
#include <new>

#include "engine/OClip.h"
#include "tests/engine/CoreFixture.h"

TEST(RoundPixel, NearestWithHalvesTowardZero) {
    const struct {
        double v;
        int expected;
    } cases[] = {{2.5, 2},
                 {-2.5, -2},
                 {2.6, 3},
                 {2.4, 2},
                 {-2.6, -3},
                 {0.5, 0},
                 {-0.5, 0},
                 {0, 0},
                 {7, 7},
                 {1e12, 1000000000},
                 {-7, -7},
                 {3.5, 3},
                 {-3.5, -3},
                 {0.49, 0},
                 {-0.51, -1},
                 {1.5, 1},
                 {-1.5, -1},
                 {-0.2, 0},
                 {-1e12, -1000000000},
                 {123456.5, 123456}};
    for (const auto& c : cases) EXPECT_EQ(roundPixel(c.v), c.expected) << c.v;
    // Right and bottom edges are the rounded left or top plus the rounded extent.
    const GraphRect r = roundRect({0.5, 1.5, 3.0, 4.1});
    EXPECT_EQ(r, (GraphRect{0, 1, 2, 4}));
}

// Positions and sizes from a clip's data become whole pixels as a cast would make them, but
// a value far outside the screen (or not a number) stays within a billion instead of being
// undefined.
TEST(WholePixels, TruncatesLikeACastAndHoldsHugeValues) {
    const struct {
        double v;
        int expected;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {0, 0},
                 {1e9 - 0.5, 999999999},
                 {4e298, 1000000000},
                 {-1e214, -1000000000},
                 {std::numeric_limits<double>::infinity(), 1000000000},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(wholePixels(c.v), c.expected) << c.v;
}

class GraphTest : public CoreTest {};

TEST_F(GraphTest, RemovingTheFirstOfThreeRenumbersTheOthers) {
    OWindow* w = makeWindow(100, 100);
    OBitmap* a = solidBitmap(5, 5, 1);
    OBitmap* b = solidBitmap(5, 5, 2);
    OBitmap* c = solidBitmap(5, 5, 3);
    w->addGraph(a);
    w->addGraph(b);
    w->addGraph(c);
    EXPECT_EQ(c->order, 3);
    w->removeGraph(a);
    EXPECT_EQ(a->window, nullptr);
    EXPECT_EQ(b->order, 1);
    EXPECT_EQ(c->order, 2);
    ASSERT_EQ(w->objects().size(), 2u);
    // Adding twice does not list it twice.
    w->addGraph(b);
    EXPECT_EQ(w->objects().size(), 2u);
    a->release();
}

TEST_F(GraphTest, AnObjectAttachedToAnotherWindowLeavesTheFirst) {
    OWindow* w1 = makeWindow(50, 50);
    OWindow* w2 = makeWindow(50, 50);
    OBitmap* b = solidBitmap(5, 5, 0xFF);
    w1->addGraph(b);
    w1->compose(false);
    w2->addGraph(b);
    EXPECT_TRUE(w1->objects().empty());
    EXPECT_EQ(b->window, w2);
    w1->compose(false);
    EXPECT_EQ(backPixel(*w1, 2, 2), 0u);
}

TEST_F(GraphTest, ReleaseDeletesUnlessKeptOrShared) {
    OWindow* w = makeWindow(50, 50);
    OBitmap* kept = solidBitmap(5, 5, 0xFF);
    kept->setKeep(true);
    w->addGraph(kept);
    kept->release();
    ASSERT_TRUE(isLiveGraph(kept));
    EXPECT_EQ(kept->window, w);  // a kept object is only hidden by its container's release
    OBitmap* plain = solidBitmap(5, 5, 0xFF);
    w->addGraph(plain);
    plain->release();
    EXPECT_FALSE(isLiveGraph(plain));
    EXPECT_EQ(w->objects().size(), 1u);
    kept->setKeep(false);
    kept->release();
    EXPECT_TRUE(w->objects().empty());
}

TEST_F(GraphTest, ChangesOutsideTheWindowOrWhileDetachedMakeNoRecord) {
    OWindow* w = makeWindow(100, 100);
    OBitmap* b = solidBitmap(10, 10, 0xFF);
    EXPECT_TRUE(b->notifyChanged(b, 0, b->screenRect())) << "detached: absorbed";
    w->addGraph(b);
    w->compose(false);
    b->moveTo(200, 200, 0);
    ASSERT_EQ(w->composer().pendingChanges.size(), 1u);  // only the removal at the old place
    EXPECT_EQ(w->composer().pendingChanges[0].removal, 1);
    w->compose(false);
    b->setVisible(false);
    b->setVisible(true);
    EXPECT_TRUE(w->composer().pendingChanges.empty());
    // A record is clipped to the object and the window.
    b->moveTo(95, -5, 0);
    const OGraphNotify& n = w->composer().pendingChanges.back();
    EXPECT_EQ(n.rect(), (GraphRect{95, 0, 100, 5}));
    EXPECT_EQ(n.object, b);
    EXPECT_EQ(n.topObject, b);
    EXPECT_EQ(n.order, 1);
}

TEST_F(GraphTest, AlignmentCentresInTheParentOrTheWindow) {
    OWindow* w = makeWindow(200, 100);
    OGraph parent;
    parent.setSize(100, 60, 0);
    OBitmap* b = solidBitmap(40, 20, 0xFF);
    b->align = OGraph::alignLeft | OGraph::alignRight | OGraph::alignTop | OGraph::alignBottom;
    b->setParent(&parent);
    EXPECT_EQ(b->x, 30);
    EXPECT_EQ(b->y, 20);
    EXPECT_EQ(b->absX, 30);
    b->setParent(nullptr);
    b->align = OGraph::alignRight | OGraph::alignBottom;
    w->addGraph(b);
    EXPECT_EQ(b->x, 160);
    EXPECT_EQ(b->y, 80);
}

TEST_F(GraphTest, VelocityMovesOnAcceptedTicksAndHorizontalMotionWaitsOneTick) {
    OGraph g;
    g.setVelocity(2, 0, 0);
    g.tick(100);
    EXPECT_EQ(g.x, 0);
    g.tick(120);
    EXPECT_EQ(g.x, 2);
    g.setVelocity(0, 1.5, 0);
    g.tick(140);
    EXPECT_EQ(g.y, 1.5);
}

// An object made at the address of one just deleted is a different object: references
// to the old one read as gone, and the clip that held it neither ticks nor draws the newcomer.
TEST_F(GraphTest, AnObjectMadeAtADeletedObjectsAddressIsNotTakenForIt) {
    OWindow* w = makeWindow(50, 50, 0x000000);
    auto* clip = new OClip;
    OBitmap* frame = solidBitmap(4, 4, 0x00FF00);
    clip->addChild(frame);
    clip->frameRate = 10;
    w->addGraph(clip);
    w->open();
    const GraphRef<OGraph> held = frame;
    ASSERT_TRUE(isLiveGraph(held));

    // Deleted behind the clip's back, and another bitmap made in the very same place.
    frame->~OBitmap();
    auto* newcomer = new (frame) OBitmap;
    newcomer->create(4, 4, 24, 0);
    newcomer->setVelocity(0, 1, 0);
    ASSERT_EQ(static_cast<OGraph*>(newcomer), clip->frames[0].raw());

    EXPECT_FALSE(isLiveGraph(held));
    EXPECT_FALSE(isLiveGraph(clip->frames[0]));
    EXPECT_EQ(clip->frames[0].get(), nullptr);
    EXPECT_TRUE(isLiveGraph(GraphRef<OGraph>(newcomer)));
    EXPECT_TRUE(
        isLiveGraph(static_cast<OGraph*>(newcomer)));  // a plain address only says "something"
    EXPECT_EQ(newcomer->parent, nullptr);

    desk->pump(500);
    EXPECT_EQ(newcomer->y, 0) << "the clip ticked an object that is not its frame";
    w->compose(true);
    EXPECT_EQ(backPixel(*w, 1, 1), 0x000000u) << "the clip drew an object that is not its frame";

    // A child whose parent was replaced the same way has no parent any more.
    OBitmap* child = solidBitmap(2, 2, 1);
    auto* holder = new OGraph;
    child->setParent(holder);
    holder->~OGraph();
    new (holder) OGraph;
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_EQ(child->parent.raw(), holder);
    child->release();
    holder->release();
    newcomer->release();
}
