// A sprite's state in the rules plays exactly as the engine's clip does: the same frames at the
// same ticks, the same positions, the same effect of every frame command, on the game's own
// clip files and on clips made to use every command.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/ClipWriter.h"
#include "engine/DataPath.h"
#include "engine/OClip.h"
#include "tests/engine/CoreFixture.h"
#include "world/ClipLibrary.h"
#include "world/ClipState.h"

namespace {

// A clip of frames 4 x 3, frame i with the commands given for it.
OClip* clipWithCommands(float fps, const std::vector<std::vector<int32_t>>& commands) {
    ClipData c;
    c.framesPerSecond = fps;
    // Every inner list becomes one frame, which shows the bitmap of the same index. A list may be
    // empty, and then that frame carries no command.
    for (size_t i = 0; i < commands.size(); ++i) {
        ClipBitmapData b;
        b.width = 4;
        b.height = 3;
        b.key = 0xFF00FF;
        // 36 bytes are 4 x 3 pixels of 3 bytes each. The fill value differs by frame: 10 for frame
        // 0, 50 for frame 1, 90 for frame 2.
        b.bgrTopDown.assign(36, uint8_t(10 + i * 40));
        c.bitmaps.push_back(b);
        c.frames.push_back({int(i), double(i), 0, 0, commands[i]});
    }
    // Going through the written bytes means the commands reach the clip by the same reader that
    // takes any clip data, not by being set on the object directly.
    const std::vector<uint8_t> bytes = writeClip(c);
    auto* clip = new OClip;
    EXPECT_TRUE(clip->readBytes(bytes.data(), bytes.size()));
    return clip;
}

class ClipStateTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        win = makeWindow(100, 100);
    }

    // Plays a copy of `prototype` (entered in the library as `name`) and a clip state of it
    // side by side over `ticks` ticks of 20 ms, doing the same random things to both, and
    // compares them after every step.
    void playBoth(const std::string& name, OClip* prototype, int ticks, unsigned seed) {
        registerClip(name, prototype);
        const ClipScript* script = scriptByName(name);
        ASSERT_NE(script, nullptr);
        auto* clip = static_cast<OClip*>(prototype->clone());
        // The loop below goes on reading the clip after a frame command may have emptied it, so
        // the object has to outlive that moment; it is given up only by the release at the end.
        clip->held = true;
        ClipState state(script);
        const int frames = script->frameCount();
        ASSERT_EQ(frames, clip->frameCount) << name;
        // A fixed seed gives the same run of actions every time, so a failing tick can be reached
        // again.
        std::mt19937 random(seed);
        auto chance = [&](int percent) { return int(random() % 100) < percent; };
        // Reaches one frame past either end: with 4 frames the result runs from -1 to 4. The cast
        // to int comes before the subtraction, since an unsigned 0 minus 1 would wrap round.
        auto anyFrame = [&] { return int(random() % uint32_t(frames + 2)) - 1; };
        bool attached = false;
        uint32_t now = 1000;
        for (int t = 0; t < ticks; ++t) {
            SCOPED_TRACE(name + " tick " + std::to_string(t));
            if (chance(5)) {
                // Each random value is drawn once and handed to both sides. Drawing separately for
                // the clip and the state would give them different orders and shift every later
                // draw.
                const int f = anyFrame();
                const bool at = chance(50);
                clip->goToFrame(f, at);
                state.goToFrame(f, at);
            }
            if (chance(8)) {
                const int f = anyFrame();
                const bool at = chance(50);
                clip->playToFrameAndStop(f, at);
                state.playToFrameAndStop(f, at);
            }
            if (chance(10)) {
                // Steps of -3 to 3 across and -2 to 2 down, whole numbers held in doubles, so the
                // exact comparison of positions below is not troubled by decimal fractions.
                const double dx = double(int(random() % 7) - 3), dy = double(int(random() % 5) - 2);
                clip->moveBy(dx, dy, 0);
                state.moveBy(dx, dy, 0);
            }
            if (chance(2)) {
                const double vx = double(int(random() % 3) - 1), vy = double(int(random() % 3) - 1);
                clip->setVelocity(vx, vy, 0);
                state.setVelocity(vx, vy, 0);
            }
            if (chance(1)) {
                // From 1 to 25, so a rate of zero never arises.
                const int rate = 1 + int(random() % 25);
                clip->frameRate = rate;
                state.frameRate = rate;
            }
            // Off the window the chance of going on is 30 in 100 per tick, on it the chance of
            // leaving is 2 in 100. A stay therefore lasts about 50 ticks and an absence about 3,
            // and most ticks play frames.
            if (chance(attached ? 2 : 30)) {
                // On and off the window: entering again restarts the frame clock.
                if (attached) {
                    win->removeGraph(clip);
                    state.leaveStage();
                } else {
                    win->addGraph(clip);
                    // The state has no window to ask, so it is given the window's clock as its
                    // starting time.
                    state.enterStage(win->clipClock());
                }
                attached = !attached;
            }
            now += 20;
            // The clip is ticked by hand and only while on the window, but the state is advanced
            // on every tick. The comparisons thus also require that advancing a state off the
            // stage changes none of the compared values.
            if (attached) clip->tick(now);
            state.advance(now);
            ASSERT_EQ(state.onStage, attached);
            ASSERT_EQ(state.emptied, clip->frames.empty());
            ASSERT_EQ(state.current, clip->current);
            ASSERT_EQ(state.next, clip->next);
            ASSERT_EQ(state.stopped, clip->stopped);
            ASSERT_EQ(state.queue, clip->queue);
            ASSERT_EQ(state.x, clip->x);
            ASSERT_EQ(state.y, clip->y);
            ASSERT_EQ(state.z, clip->z);
            // The frame clock is compared only on the window; off it the two may differ, as
            // entering again restarts it.
            if (attached) {
                ASSERT_EQ(state.lastFrameTime, clip->lastFrameTime);
            }
        }
        EXPECT_EQ(state.width(), clip->width);
        EXPECT_EQ(state.height(), clip->height);
        if (attached) win->removeGraph(clip);
        clip->release();
    }

    OWindow* win = nullptr;
};

TEST_F(ClipStateTest, PlaysEveryClipOfTheGameAsTheEngineDoes) {
    setDataDirectory(std::string(GRUBLER_BUILD_DIR) + "/");
    int played = 0;
    for (int i = 0; i < kClipCount; ++i) {
        const std::string name = clipNameAt(i);
        auto* prototype = new OClip;
        if (!prototype->load(("CLP\\" + name + ".clp").c_str())) {
            // A missing clip is recorded and passed over, so that one run names all that are
            // missing.
            ADD_FAILURE() << "the data build has no clip " << name;
            prototype->release();
            continue;
        }
        // 3000 ticks of 20 ms are a minute of play. The prefix gives the test's entry a library
        // name of its own, and each clip gets its own seed.
        playBoth("state-test-" + name, prototype, 3000, unsigned(i) + 1);
        ++played;
    }
    // Counts the clips that loaded; a mismatch inside playBoth returns only from playBoth and is
    // reported there.
    EXPECT_EQ(played, kClipCount);
    setDataDirectory("");
}

TEST_F(ClipStateTest, RunsEveryFrameCommandAsTheEngineDoes) {
    using C = ClipState;
    struct Case {
        const char* name;
        float fps;
        std::vector<std::vector<int32_t>> commands;
    };
    // A command's code is followed by its argument in the same list. Frames count from 0, so in a
    // clip of 3 frames both 9 and -1 lie outside. At 90 frames a second a frame lasts about 11 ms,
    // less than one tick of 20 ms.
    const Case cases[] = {
        {"loops", 10, {{}, {}, {}, {}}},
        {"stops", 25, {{}, {}, {C::cmdStop}, {}}},
        {"jumps", 7, {{}, {C::cmdGoTo, 3}, {}, {C::cmdGoTo, 0}, {}}},
        {"plays to and stops", 12, {{C::cmdPlayToAndStop, 2}, {}, {}, {}, {C::cmdGoTo, 1}}},
        {"disposes of itself", 50, {{}, {}, {C::cmdRelease}, {}}},
        {"jumps out of range", 5, {{C::cmdGoTo, 9}, {C::cmdPlayToAndStop, -1}, {C::cmdStop}}},
        {"commands without an argument", 20, {{}, {C::cmdGoTo}, {C::cmdPlayToAndStop}}},
        {"faster than the ticks", 90, {{}, {}, {C::cmdStop, C::cmdGoTo, 0}}},
    };
    unsigned seed = 100;
    for (const Case& c : cases) {
        // Five rounds with a new seed each, 101 to 105 for the first case, put the random actions
        // at different points of the same commands.
        for (int round = 0; round < 5; ++round)
            playBoth(std::string("state-test-") + c.name, clipWithCommands(c.fps, c.commands), 800,
                     ++seed);
    }
}

TEST(ClipState, WithoutAScriptThereIsNoSprite) {
    ClipState none;
    EXPECT_FALSE(none.exists());
    EXPECT_FALSE(none.validFrame(0));
    // Without a script the state refuses the stage, and the calls after it must leave the frame at
    // 0 instead of looking up a frame that does not exist.
    none.enterStage(40);
    EXPECT_FALSE(none.onStage);
    none.advance(60);
    none.goToFrame(0, true);
    EXPECT_EQ(none.current, 0);
    EXPECT_EQ(none.width(), 0);
}

}  // namespace
