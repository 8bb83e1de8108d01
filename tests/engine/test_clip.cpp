// Sprites: how a clip plays its frames over time, what its frame commands do, how
// it is read from a clip file, and how clones share frames with their prototype.

#include <filesystem>
#include <fstream>

#include "engine/ClipWriter.h"
#include "engine/DataPath.h"
#include "engine/OClip.h"
#include "tests/engine/CoreFixture.h"
#include "tests/support/ScratchFolder.h"

namespace {

// A clip file of `n` frames, frame i a 4 x 3 picture of its own colour at (i, 0, 0),
// with the given commands.
ClipData clipOf(float fps, const std::vector<std::vector<int32_t>>& commands) {
    // The number of command lists sets the number of frames; an empty list is a frame without
    // commands.
    ClipData c;
    c.framesPerSecond = fps;
    for (size_t i = 0; i < commands.size(); ++i) {
        ClipBitmapData b;
        b.width = 4;
        b.height = 3;
        b.key = 0xFF00FF;
        // 36 is 4 * 3 * 3 bytes. Frames 0 to 3 get the grey levels 10, 50, 90 and 130; from the
        // eighth frame on the value would wrap.
        b.bgrTopDown.assign(36, uint8_t(10 + i * 40));
        c.bitmaps.push_back(b);
        c.frames.push_back({int(i), double(i), 0, 0, commands[i]});
    }
    return c;
}

// Goes through the real writer and reader, so these tests also depend on the file format. The
// caller owns the clip and must release it, unless a dispose command has already done so.
OClip* readClipData(const ClipData& clipData) {
    std::vector<uint8_t> bytes = writeClip(clipData);
    auto* clip = new OClip;
    EXPECT_TRUE(clip->readBytes(bytes.data(), bytes.size()));
    return clip;
}

// Which frames are visible, as a string of 0 and 1.
std::string visibleFrames(const OClip& c) {
    std::string s;
    for (OGraph* f : c.frames) s += f->visible ? '1' : '0';
    return s;
}

}  // namespace

// Gives each test a window to attach clips to, and play() to step a clip through time and record
// its frames.
class ClipTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        win = makeWindow(100, 100);
    }
    // Ticks the attached clip every `step` ms `count` times from its attach time and gives
    // the frame shown after each tick, checking that exactly that frame is visible.
    std::string play(OClip* clip, uint32_t step, int count) {
        std::string shown;
        // Time starts from the clip's own last frame time, so a second call on the same clip
        // carries on from there rather than from zero.
        uint32_t t = clip->lastFrameTime;
        for (int i = 0; i < count; ++i) {
            t += step;
            clip->tick(t);
            // A dispose command destroys the clip during tick, so this check must come before
            // anything else reads it. An x marks the disposal and ends the string.
            if (!isLiveGraph(clip)) return shown + "x";
            // One digit per tick, which works for clips of up to ten frames.
            shown += char('0' + clip->current);
            std::string expected(clip->frames.size(), '0');
            expected[size_t(clip->current)] = '1';
            EXPECT_EQ(visibleFrames(*clip), expected) << "after tick " << i;
        }
        return shown;
    }
    OWindow* win = nullptr;
};

TEST_F(ClipTest, FramesFollowTheirTimingAndCommands) {
    using C = std::vector<std::vector<int32_t>>;
    struct Case {
        const char* name;
        float fps;
        C commands;
        uint32_t step;
        std::string shown;
    };
    // In the command lists 1 stops, 2 disposes, 3 n goes to frame n, and 4 n plays to frame n and
    // stops there. A jump takes effect on the next tick: with {1, 3, 0} on frame 1, that frame is
    // shown, then 0. At 10.9 per second the rate becomes 10 and a frame lasts 100 ms, so a tick
    // after 95 ms still shows frame 0; at the full rate, about 92 ms, it would already show 1.
    const Case cases[] = {
        {"loops at 10 per second", 10, {{}, {}, {}}, 100, "1201201"},
        {"waits for a whole frame time", 10, {{}, {}, {}}, 50, "0112200"},
        {"at most one frame per tick", 10, {{}, {}, {}}, 250, "1201"},
        {"no frame rate, no advance", 0, {{}, {}, {}}, 1000, "000"},
        {"fractional rates are truncated", 10.9f, {{}, {}, {}}, 95, "0112"},
        {"stop", 10, {{}, {1}, {}}, 100, "11111"},
        {"go to 2 on the last frame alternates", 10, {{}, {}, {}, {3, 2}}, 100, "1232323"},
        {"go to 0 on the last frame loops", 10, {{}, {}, {}, {3, 0}}, 100, "1230123"},
        {"play to a frame and stop there", 10, {{}, {4, 3}, {}, {3, 0}}, 100, "13333"},
        {"go to clears a stop", 10, {{}, {1, 3, 0}, {}}, 100, "10101"},
        {"out-of-range jumps are ignored", 10, {{}, {3, 9, 4, -1}, {}}, 100, "12012"},
        {"a jump without its frame is ignored", 10, {{}, {}, {3}}, 100, "12012"},
        {"unknown words are ignored", 10, {{}, {99, 0, 7}, {}}, 100, "12012"},
        {"dispose", 10, {{}, {}, {2}}, 100, "1x"},
        {"dispose runs nothing after it", 10, {{}, {2, 1}, {}}, 100, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OClip* clip = readClipData(clipOf(c.fps, c.commands));
        win->addGraph(clip);
        // The expected string also sets the number of ticks.
        EXPECT_EQ(play(clip, c.step, int(c.shown.size())), c.shown);
        // A disposed clip is already gone, and releasing it again would touch a dead object.
        if (isLiveGraph(clip)) clip->release();
    }
}

TEST_F(ClipTest, PlayToFrameAndStopSkipsAheadWithoutTheFramesCommands) {
    OClip* clip = readClipData(clipOf(10, {{}, {}, {3, 0}, {}}));
    win->addGraph(clip);
    // With false the jump waits for the next tick, which goes straight from 0 to 2 without showing
    // 1. Frame 2's go to 0 is not run, or the clip would not stay on 222.
    clip->playToFrameAndStop(2, false);
    EXPECT_EQ(play(clip, 100, 3), "222");
    EXPECT_TRUE(clip->stopped);
    // At once: shown now, stopped, and a restart plays on from there.
    clip->playToFrameAndStop(1, true);
    EXPECT_EQ(clip->current, 1);
    EXPECT_EQ(play(clip, 100, 2), "11");
    // Frame 0 is entered at once and the stop is lifted, so the first tick below already shows
    // frame 1.
    clip->goToFrame(0, true);
    EXPECT_FALSE(clip->stopped);
    EXPECT_EQ(play(clip, 100, 3), "120");  // frame 2's own commands run this time
    clip->release();
}

TEST_F(ClipTest, GoToFrameRestartsAStoppedClip) {
    OClip* clip = readClipData(clipOf(10, {{}, {1}, {}}));
    win->addGraph(clip);
    EXPECT_EQ(play(clip, 100, 2), "11");
    clip->goToFrame(0, true);
    EXPECT_EQ(play(clip, 100, 3), "111");  // frame 1 stops it again
    clip->goToFrame(7, true);              // out of range: only the stop is lifted
    EXPECT_FALSE(clip->stopped);
    EXPECT_EQ(play(clip, 100, 1), "2");
    clip->release();
}

TEST_F(ClipTest, ADetachedClipNeverAdvances) {
    OClip* clip = readClipData(clipOf(10, {{}, {}, {}}));
    // 19 ticks, 100 ms apart, would each be enough to advance an attached clip at this rate.
    for (uint32_t t = 1100; t < 3000; t += 100) clip->tick(t);
    EXPECT_EQ(clip->current, 0);
    clip->release();
}

TEST_F(ClipTest, AttachingReentersTheFrameAndRaisesTheWindowsRate) {
    OClip* clip = readClipData(clipOf(60, {{1}, {}}));
    EXPECT_FALSE(clip->stopped);
    win->addGraph(clip);
    EXPECT_TRUE(clip->stopped);  // frame 0's stop ran on attaching
    EXPECT_EQ(win->frameRate(), 60);
    EXPECT_EQ(clip->lastFrameTime, desk->nowMs());
    clip->release();
}

TEST_F(ClipTest, FramesSharingABitmapSharePixels) {
    ClipData clipData = clipOf(10, {{}, {}});
    // The third frame names bitmap 0 again, at another place and with a stop command.
    clipData.frames.push_back({0, 5, 6, 7, {1}});
    OClip* clip = readClipData(clipData);
    ASSERT_EQ(clip->frameCount, 3);
    auto* first = dynamic_cast<OBitmap*>(clip->frames[0].get());
    auto* again = dynamic_cast<OBitmap*>(clip->frames[2].get());
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->pixels, again->pixels);
    // The first frame that uses a bitmap serves as the source, and later ones count as its users.
    // That is why first has a use count of 1.
    EXPECT_EQ(again->source, first);
    EXPECT_EQ(first->useCount, 1);
    EXPECT_EQ(again->commands, std::vector<int32_t>{1});
    EXPECT_EQ(again->x, 5);
    EXPECT_EQ(again->z, 7);
    EXPECT_EQ(visibleFrames(*clip), "100");
    // The frames start at x = 0, 1 and 5 and are 4 wide, so the rightmost edge is 9.
    EXPECT_EQ(clip->width, 5 + 4);  // covers every frame
    EXPECT_EQ(clip->frameRate, 10);
    clip->release();
}

TEST_F(ClipTest, AFileThatFailsLeavesAnEmptyClip) {
    OClip* clip = readClipData(clipOf(10, {{}, {}}));
    ASSERT_EQ(clip->frameCount, 2);
    std::vector<uint8_t> bytes = writeClip(clipOf(10, {{}, {}}));
    bytes[0] = 138;
    // Counted while the clip still holds its two frames. The failed read must drop exactly those
    // two; the clip object itself stays and still has to be released.
    size_t before = liveGraphs().size();
    EXPECT_FALSE(clip->readBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(clip->frameCount, 0);
    EXPECT_TRUE(clip->frames.empty());
    EXPECT_EQ(liveGraphs().size(), before - 2);  // the old frames are gone, nothing leaked
    EXPECT_FALSE(clip->load("CLP\\NoSuchClip.clp"));
    clip->release();
}

TEST_F(ClipTest, LoadsFromTheDataFolderAndReadsFromStreams) {
    namespace fs = std::filesystem;
    const testsupport::ScratchFolder scratch("grubler_clip");
    const fs::path& dir = scratch;
    fs::create_directories(dir / "CLP");
    std::string error;
    ASSERT_TRUE(writeClipFile((dir / "CLP" / "btOK.clp").string(), clipOf(5, {{}, {}, {}}), error));
    setDataDirectory(dir.string());
    auto* clip = new OClip;
    EXPECT_TRUE(clip->load("CLP\\btOk.clp"));
    EXPECT_EQ(clip->frameCount, 3);
    // The same file read from a stream that starts inside a larger one.
    std::vector<uint8_t> bytes = writeClip(clipOf(5, {{}, {}}));
    std::string image = "junk" + std::string(bytes.begin(), bytes.end());
    std::istringstream in(image);
    in.seekg(4);
    auto* fromStream = new OClip;
    EXPECT_TRUE(fromStream->read(in, -1));
    EXPECT_EQ(fromStream->frameCount, 2);
    clip->release();
    fromStream->release();
    setDataDirectory("");
}

TEST_F(ClipTest, ClonesShareTheKeptPrototypesFrames) {
    OClip* proto = readClipData(clipOf(10, {{}, {}, {}}));
    // Keeping a clip passes the flag on to its frames, so they too outlive a release.
    proto->setKeep(true);
    for (OGraph* f : proto->frames) EXPECT_TRUE(f->keep);

    // The clone gets frame objects of its own, with the clone as their parent, while the pixels
    // are shared with the prototype's frames.
    auto* copy = dynamic_cast<OClip*>(proto->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->source, proto);
    EXPECT_EQ(proto->useCount, 1);
    EXPECT_EQ(copy->frameRate, 10);
    ASSERT_EQ(copy->frameCount, 3);
    for (int i = 0; i < 3; ++i) {
        auto* mine = dynamic_cast<OBitmap*>(copy->frames[i].get());
        auto* theirs = dynamic_cast<OBitmap*>(proto->frames[i].get());
        EXPECT_EQ(mine->pixels, theirs->pixels);
        EXPECT_EQ(mine->parent, copy);
    }
    EXPECT_EQ(visibleFrames(*copy), "100");

    // A copy plays on its own; its disposal leaves the prototype whole and usable.
    win->addGraph(copy);
    // Frame 1 sits at x = 1 inside the clip, so moving the clip to 10 puts it at 11.
    copy->moveTo(10, 20, 0);
    EXPECT_EQ(copy->frames[1]->absX, 11);
    EXPECT_EQ(copy->frames[1]->absY, 20);
    copy->tick(copy->lastFrameTime + 100);
    EXPECT_EQ(copy->current, 1);
    EXPECT_EQ(proto->current, 0);
    // The use counts return to 0 and the prototype stays because it is kept. An unkept source
    // would go with its last copy, as the next test shows.
    copy->release();
    EXPECT_FALSE(isLiveGraph(copy));
    EXPECT_TRUE(isLiveGraph(proto));
    EXPECT_EQ(proto->useCount, 0);
    ASSERT_EQ(proto->frameCount, 3);
    for (OGraph* f : proto->frames) {
        EXPECT_TRUE(isLiveGraph(f));
        EXPECT_EQ(f->useCount, 0);
        EXPECT_EQ(f->parent, proto);
    }
    OGraph* again = proto->clone();
    EXPECT_EQ(dynamic_cast<OClip*>(again)->frameCount, 3);
    again->release();
    // A kept clip survives its own release; unkeeping lets it go.
    proto->release();
    EXPECT_TRUE(isLiveGraph(proto));
    proto->setKeep(false);
    proto->release();
    EXPECT_FALSE(isLiveGraph(proto));
}

TEST_F(ClipTest, ACloneStartsOnTheFrameItsOriginalShows) {
    OClip* clip = readClipData(clipOf(10, {{}, {}, {}}));
    // The clip is not attached, yet the jump changes the current frame at once, and the clone
    // takes over that frame.
    clip->goToFrame(2, true);
    auto* copy = dynamic_cast<OClip*>(clip->clone());
    EXPECT_EQ(copy->current, 2);
    EXPECT_EQ(visibleFrames(*copy), "001");
    // The last copy's release also releases its source, which nothing keeps here.
    copy->release();
    EXPECT_FALSE(isLiveGraph(clip));
}

TEST_F(ClipTest, ReleasingAClipKeepsItsKeptFramesHiddenAndFree) {
    OClip* clip = readClipData(clipOf(10, {{}, {}}));
    // Both frame pointers are taken before the release, since clip->frames cannot be read
    // afterwards.
    OGraph* first = clip->frames[0];
    first->setKeep(true);
    OGraph* second = clip->frames[1];
    clip->release();
    EXPECT_FALSE(isLiveGraph(clip));
    EXPECT_FALSE(isLiveGraph(second));
    ASSERT_TRUE(isLiveGraph(first));
    // The kept frame must not stay visible or point to a parent that no longer exists. From here
    // on the test owns it and has to unkeep and release it.
    EXPECT_FALSE(first->visible);
    EXPECT_EQ(first->parent, nullptr);
    first->setKeep(false);
    first->release();
}

TEST_F(ClipTest, ShowingAndHidingReportsTheCurrentFrame) {
    OClip* clip = readClipData(clipOf(10, {{}, {}}));
    win->addGraph(clip);
    clip->goToFrame(1, true);
    win->composer().pendingChanges.clear();
    clip->setVisible(false);
    ASSERT_EQ(win->composer().pendingChanges.size(), 1u);
    EXPECT_EQ(win->composer().pendingChanges[0].object, clip->frames[1]);
    EXPECT_EQ(win->composer().pendingChanges[0].removal, 1);
    // Hidden: frame changes are not passed on.
    clip->goToFrame(0, true);
    EXPECT_EQ(win->composer().pendingChanges.size(), 1u);
    clip->setVisible(true);
    ASSERT_EQ(win->composer().pendingChanges.size(), 2u);
    EXPECT_EQ(win->composer().pendingChanges[1].object, clip->frames[0]);
    EXPECT_EQ(win->composer().pendingChanges[1].removal, 0);
    EXPECT_EQ(win->composer().pendingChanges[1].topObject, clip);
    clip->release();
}

TEST_F(ClipTest, MovingByAPixelRedrawsTheFrameWhereItWasAndWhereItIs) {
    OClip* clip = readClipData(clipOf(10, {{}, {}}));
    win->addGraph(clip);
    win->composer().pendingChanges.clear();
    clip->moveTo(0.4, 0.2, 0);  // the rounded position stays: nothing to redraw
    EXPECT_TRUE(win->composer().pendingChanges.empty());
    EXPECT_DOUBLE_EQ(clip->frames[1]->absX, 1.4);  // frames follow all the same
    clip->moveTo(10, 20, 0);
    ASSERT_EQ(win->composer().pendingChanges.size(), 2u);
    const OGraphNotify& away = win->composer().pendingChanges[0];
    const OGraphNotify& back = win->composer().pendingChanges[1];
    EXPECT_EQ(away.object, clip->frames[0]);
    EXPECT_EQ(away.removal, 1);
    EXPECT_EQ(away.left, 0);
    EXPECT_EQ(back.removal, 0);
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    clip->release();
}

// The window ticks only what moves or plays: a stopped clip and a still bitmap are left out
// after a tick. A clip started again counts its frames from the window's last tick, as if it
// had been ticked all along, and a bitmap given a speed moves on the next tick.
TEST_F(ClipTest, TheWindowTicksOnlyWhatMovesOrPlays) {
    OClip* playing = readClipData(clipOf(25, {{}, {}, {}}));
    OClip* stopped = readClipData(clipOf(25, {{}, {}, {}}));
    stopped->stopped = true;
    OBitmap* still = solidBitmap(4, 4, 0xFF);
    win->addGraph(playing);
    win->addGraph(stopped);
    win->addGraph(still);
    ASSERT_TRUE(win->open());
    EXPECT_EQ(win->tickedObjects(), 3u) << "everything is ticked once";
    const uint32_t start = desk->nowMs();
    win->tick(start + 20);
    EXPECT_EQ(win->tickedObjects(), 1u) << "the stopped clip and the still bitmap rest";
    win->tick(start + 40);

    // Started again between ticks: its frame clock starts at the tick at start + 40, so at
    // 25 frames a second it shows its next frame at start + 80, not at start + 60.
    stopped->goToFrame(1, true);
    EXPECT_EQ(win->tickedObjects(), 2u);
    win->tick(start + 60);
    EXPECT_EQ(stopped->current, 1);
    win->tick(start + 80);
    EXPECT_EQ(stopped->current, 2);

    still->setVelocity(3, 0, 0);
    win->tick(start + 100);
    EXPECT_EQ(still->x, 3) << "moved on its first tick back, as a bitmap ticked all along";
    still->setVelocity(0, 0, 0);
    win->tick(start + 120);
    EXPECT_EQ(still->x, 3);
    EXPECT_EQ(win->tickedObjects(), 2u) << "at rest again";
    win->removeGraph(stopped);
    EXPECT_EQ(win->tickedObjects(), 1u);
    stopped->release();
}
