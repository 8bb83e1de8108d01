// Groups: all children shown at once, each keeping its own visibility; hiding and
// showing the group reports every visible child; children ticked at the group's rate.

#include "engine/ClipWriter.h"
#include "engine/OGroup.h"
#include "tests/engine/CoreFixture.h"

namespace {

// A child that counts its ticks.
struct Counter : OBitmap {
    int ticks = 0;
    // Counts before handing on to the bitmap's own tick, so the child still behaves as a plain
    // bitmap while the tests see how many ticks the group let through.
    void tick(uint32_t now) override {
        ++ticks;
        OBitmap::tick(now);
    }
};

Counter* counter(double x, double y) {
    auto* c = new Counter;
    c->create(5, 5, 24, 0);
    c->colourKey = 0xFF00FF;
    c->moveTo(x, y, 0);
    return c;
}

}  // namespace

// Each test starts with a group of three 5x5 children at x 0, 10 and 20. The group is not yet in
// the window, so a test must add it before change records can appear.
class GroupTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        win = makeWindow(100, 100);
        group = new OGroup;
        for (int i = 0; i < 3; ++i) {
            kids[i] = counter(10.0 * i, 0);
            group->addChild(kids[i]);
        }
    }
    // A test may have released the group itself, so only a live one is released here, and that
    // happens before the base fixture tears down.
    void TearDown() override {
        if (isLiveGraph(group)) group->release();
        CoreTest::TearDown();
    }
    // Returns the composer's own list by reference, so clearing it in a test really drops the
    // pending records.
    std::vector<OGraphNotify>& records() { return win->composer().pendingChanges; }
    OWindow* win = nullptr;
    OGroup* group = nullptr;
    Counter* kids[3] = {};
};

TEST_F(GroupTest, ShowsEveryChildAndReportsEachOne) {
    for (Counter* k : kids) EXPECT_TRUE(k->visible);
    EXPECT_EQ(group->frameCount, 3);
    // The last child begins at 20 and is 5 wide, so the group reaches to 25.
    EXPECT_EQ(group->width, 25);
    win->addGraph(group);
    EXPECT_EQ(records().size(), 3u);  // one appearance per child

    kids[1]->setVisible(false);
    records().clear();
    group->setVisible(false);
    ASSERT_EQ(records().size(), 2u);  // only the children that are visible
    for (const OGraphNotify& n : records()) {
        EXPECT_EQ(n.removal, 1);
        EXPECT_NE(n.object, kids[1]);
        // The record names the child as the changed object, but the group as the one attached to
        // the window.
        EXPECT_EQ(n.topObject, group);
    }
    // A child's change while the group is hidden reaches nobody.
    records().clear();
    kids[0]->moveTo(2, 0, 0);
    EXPECT_TRUE(records().empty());
    group->setVisible(true);
    ASSERT_EQ(records().size(), 2u);
    for (const OGraphNotify& n : records()) EXPECT_EQ(n.removal, 0);
    EXPECT_FALSE(kids[1]->visible);  // a hidden child stays hidden
}

TEST_F(GroupTest, ChildrenTickAtTheRateOfTheFastestChildClip) {
    win->addGraph(group);
    EXPECT_EQ(group->frameRate, 0);
    for (uint32_t t = 1100; t <= 2000; t += 100) group->tick(t);
    EXPECT_EQ(kids[0]->ticks, 0);  // plain bitmaps have no rate of their own

    ClipData clipData;
    clipData.framesPerSecond = 10;
    // 12 bytes are 2 x 2 pixels of three bytes each.
    clipData.bitmaps.push_back({2, 2, 0xFF00FF, std::vector<uint8_t>(12, 1)});
    clipData.frames.push_back({0, 0, 0, 0, {}});
    std::vector<uint8_t> bytes = writeClip(clipData);
    auto* clip = new OClip;
    ASSERT_TRUE(clip->readBytes(bytes.data(), bytes.size()));
    group->addChild(clip);
    EXPECT_EQ(group->frameRate, 10);
    EXPECT_EQ(clip->window, win);
    // 19 calls 50 ms apart, but at 10 frames per second only every second one is due: 2100, 2200
    // and so on to 3000 make 10 ticks.
    for (uint32_t t = 2100; t <= 3000; t += 50) group->tick(t);
    for (Counter* k : kids) EXPECT_EQ(k->ticks, 10);
}

TEST_F(GroupTest, MovingCarriesTheChildren) {
    win->addGraph(group);
    records().clear();
    group->moveTo(0.3, 0.2, 0);  // less than a pixel: no change to show
    EXPECT_TRUE(records().empty());
    // The exact position keeps its fraction, 20 + 0.3, although the rounded pixel is still 20.
    EXPECT_DOUBLE_EQ(kids[2]->absX, 20.3);
    group->moveTo(5, 7, 0);
    EXPECT_EQ(records().size(), 6u);  // each child taken away and shown again
    EXPECT_EQ(kids[2]->absX, 25);
    EXPECT_EQ(kids[2]->absY, 7);
}

TEST_F(GroupTest, WithoutChildrenItDoesNotMove) {
    auto* empty = new OGroup;
    win->addGraph(empty);
    empty->setVelocity(0, 5, 0);
    for (uint32_t t = 1100; t <= 1500; t += 100) empty->tick(t);
    EXPECT_EQ(empty->y, 0);
    group->setVelocity(0, 5, 0);
    win->addGraph(group);
    // The group's own motion needs children but no frame rate: these are plain bitmaps, yet one
    // tick moves it by the full 5.
    group->tick(1100);
    EXPECT_EQ(group->y, 5);
    empty->release();
}

TEST_F(GroupTest, ClonesCopyEveryChildAndItsVisibility) {
    kids[2]->setVisible(false);
    group->setKeep(true);
    auto* copy = dynamic_cast<OGroup*>(group->clone());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->frameCount, 3);
    EXPECT_EQ(copy->source, group);
    EXPECT_TRUE(copy->frames[0]->visible && copy->frames[1]->visible);
    EXPECT_FALSE(copy->frames[2]->visible);
    EXPECT_EQ(dynamic_cast<OBitmap*>(copy->frames[1].get())->pixels, kids[1]->pixels);
    copy->release();
    EXPECT_TRUE(isLiveGraph(group));
    EXPECT_EQ(group->useCount, 0);
    // While kept, the group would only be hidden by a release, so the flag is dropped to let
    // TearDown delete it.
    group->setKeep(false);
}

TEST_F(GroupTest, ReadFromAClipFileShowsAllFrames) {
    ClipData clipData;
    for (int i = 0; i < 3; ++i) {
        clipData.bitmaps.push_back({2, 2, 0xFF00FF, std::vector<uint8_t>(12, uint8_t(i))});
        clipData.frames.push_back({i, 3.0 * i, 0, 0, {}});
    }
    std::vector<uint8_t> bytes = writeClip(clipData);
    auto* g = new OGroup;
    ASSERT_TRUE(g->readBytes(bytes.data(), bytes.size()));
    ASSERT_EQ(g->frameCount, 3);
    for (OGraph* f : g->frames) EXPECT_TRUE(f->visible);
    g->release();
}

TEST_F(GroupTest, ReleasingFreesChildrenButKeepsKeptOnes) {
    kids[0]->setKeep(true);
    group->release();
    EXPECT_FALSE(isLiveGraph(group));
    EXPECT_FALSE(isLiveGraph(kids[1]));
    ASSERT_TRUE(isLiveGraph(kids[0]));
    EXPECT_FALSE(kids[0]->visible);
    EXPECT_EQ(kids[0]->parent, nullptr);
    // The child has outlived its group and has no parent to free it, so the test clears the flag
    // and releases it itself.
    kids[0]->setKeep(false);
    kids[0]->release();
}
