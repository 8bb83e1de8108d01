// A clip read a frame at a time shows the same pixels at the same times as the same clip
// read whole, while holding the pixels of one frame only.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ClipWriter.h"
#include "engine/DataPath.h"
#include "engine/OClip.h"
#include "engine/OStreamedClip.h"
#include "tests/engine/CoreFixture.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// How many of the clip's frames hold pixels.
int framesWithPixels(const OClip& c) {
    int n = 0;
    for (OGraph* f : c.frames) {
        auto* b = dynamic_cast<OBitmap*>(f);
        if (b && b->hasPixels()) ++n;
    }
    return n;
}

// A clip of `commands.size()` frames; frame i shows bitmap i % bitmaps (each its own colour,
// keyed in one corner) at (2 i, i).
ClipData clipOf(float fps, int bitmaps, const std::vector<std::vector<int32_t>>& commands) {
    ClipData c;
    c.framesPerSecond = fps;
    for (int i = 0; i < bitmaps; ++i) {
        ClipBitmapData b;
        b.width = 6 + i;
        b.height = 4;
        b.key = 0xFF00FF;
        b.bgrTopDown.assign(size_t(b.width) * 4 * 3, uint8_t(20 + i * 50));
        b.bgrTopDown[0] = 0xFF, b.bgrTopDown[1] = 0x00, b.bgrTopDown[2] = 0xFF;
        c.bitmaps.push_back(b);
    }
    for (size_t i = 0; i < commands.size(); ++i)
        c.frames.push_back({int(i % size_t(bitmaps)), 2.0 * double(i), double(i), 0, commands[i]});
    return c;
}

}  // namespace

class StreamedClipTest : public CoreTest {
  protected:
    // Shows the file `name` read whole in one window and a frame at a time in another, ticks
    // both `ticks` times `step` ms apart and compares every presented pixel after each tick.
    void compareRuns(const char* name, int w, int h, int ticks, uint32_t step) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(readWholeFile(resolveDataPath(name), bytes));
        OWindow* wholeWin = makeWindow(w, h, 0x102030);
        OWindow* streamedWin = makeWindow(w, h, 0x102030);
        auto* whole = new OClip;
        ASSERT_TRUE(whole->readBytes(bytes.data(), bytes.size()));
        auto* streamed = new OStreamedClip;
        ASSERT_TRUE(streamed->load(name));
        ASSERT_EQ(streamed->frameCount, whole->frameCount);
        EXPECT_EQ(streamed->width, whole->width);
        EXPECT_EQ(streamed->height, whole->height);
        EXPECT_EQ(streamed->frameRate, whole->frameRate);
        whole->moveTo(0, 0, 0);
        streamed->moveTo(0, 0, 0);
        wholeWin->addGraph(whole);
        streamedWin->addGraph(streamed);
        ASSERT_EQ(streamed->lastFrameTime, whole->lastFrameTime);
        uint32_t now = whole->lastFrameTime;
        std::string framesSeen;
        for (int t = 0; t < ticks; ++t) {
            now += step;
            // What a window's tick does: its objects' ticks, then the frame.
            whole->tick(now);
            streamed->tick(now);
            wholeWin->compose(false);
            streamedWin->compose(false);
            ASSERT_EQ(streamed->current, whole->current) << "tick " << t;
            framesSeen += char('a' + whole->current);
            EXPECT_LE(framesWithPixels(*streamed), 1) << "tick " << t;
            int differing = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (desk->screenPixel(wholeWin->windowId(), x, y) !=
                        desk->screenPixel(streamedWin->windowId(), x, y))
                        ++differing;
            ASSERT_EQ(differing, 0) << "tick " << t << " frame " << whole->current;
        }
        // The run went through more than one frame, or it proves nothing.
        EXPECT_NE(framesSeen.find_first_not_of(framesSeen[0]), std::string::npos) << framesSeen;
    }
};

TEST_F(StreamedClipTest, ShowsWhatTheWholeClipShowsTickForTick) {
    using C = std::vector<std::vector<int32_t>>;
    struct Case {
        const char* name;
        int bitmaps;
        C commands;
    };
    const Case cases[] = {
        {"looping", 4, {{}, {}, {}, {}}},
        {"frames sharing pictures", 2, {{}, {}, {}, {}, {}}},
        {"stop", 3, {{}, {}, {OClip::cmdStop}}},
        {"go to", 4, {{}, {OClip::cmdGoTo, 3}, {}, {}, {OClip::cmdGoTo, 1}}},
        {"play to and stop", 4, {{OClip::cmdPlayToAndStop, 3}, {}, {}, {}}},
    };
    const testsupport::ScratchFolder scratch("grubler_streamed_clip");
    fs::create_directories(fs::path(scratch) / "CLP");
    setDataDirectory(fs::path(scratch).string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(writeClipFile((fs::path(scratch) / "CLP" / "Test.clp").string(),
                                  clipOf(10, c.bitmaps, c.commands), error));
        compareRuns("CLP\\Test.clp", 24, 12, 40, 40);
    }
    setDataDirectory("");
}

TEST_F(StreamedClipTest, TheIntroShowsTheSameFramesAsWhenReadWhole) {
    const fs::path built = fs::path(GRUBLER_BUILD_DIR) / "CLP" / "Intro.clp";
    if (!fs::exists(built)) GTEST_SKIP() << "the game's clips are not built";
    setDataDirectory(GRUBLER_BUILD_DIR);
    // Thirty ticks of the intro window's 25 a second: three and more of its frames.
    compareRuns("CLP\\Intro.clp", 400, 400, 30, 40);
    setDataDirectory("");
}

TEST_F(StreamedClipTest, RefusesWhatItCannotReadAndClonesOnTheSameFrame) {
    const testsupport::ScratchFolder scratch("grubler_streamed_clip");
    fs::create_directories(fs::path(scratch) / "CLP");
    setDataDirectory(fs::path(scratch).string());
    auto* clip = new OStreamedClip;
    EXPECT_FALSE(clip->load("CLP\\Missing.clp"));
    EXPECT_EQ(clip->frameCount, 0);
    {
        std::ofstream bad(fs::path(scratch) / "CLP" / "Bad.clp", std::ios::binary);
        bad << "not a clip at all, but longer than the head of one";
    }
    EXPECT_FALSE(clip->load("CLP\\Bad.clp"));
    EXPECT_EQ(clip->frameCount, 0);
    std::string error;
    ASSERT_TRUE(writeClipFile((fs::path(scratch) / "CLP" / "Good.clp").string(),
                              clipOf(10, 3, {{}, {}, {}}), error));
    ASSERT_TRUE(clip->load("CLP\\Good.clp"));
    EXPECT_EQ(clip->frameCount, 3);
    EXPECT_EQ(framesWithPixels(*clip), 1);
    clip->goToFrame(2, true);
    EXPECT_EQ(framesWithPixels(*clip), 1);
    EXPECT_TRUE(clip->frames[2]->visible);
    auto* copy = dynamic_cast<OClip*>(clip->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->current, 2);
    EXPECT_TRUE(copy->frames[2]->visible);
    EXPECT_FALSE(copy->frames[0]->visible);
    EXPECT_EQ(framesWithPixels(*copy), 1);
    copy->release();
    clip->release();
    setDataDirectory("");
}
