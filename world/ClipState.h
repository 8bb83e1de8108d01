#pragma once
// The state of one sprite of the world as the rules keep it: where it stands, which frame it
// shows and how its frames go on. A clip plays its frames at its own rate on the world's clock
// (milliseconds of game ticks), at most one frame per tick, and each frame it enters runs the
// frame's commands: stop, go to a frame, play to a frame and stop, or dispose of the clip
// (which empties it: it shows nothing more, while its holder keeps it). The picture of it is
// drawn elsewhere, from this value; nothing here draws.

#include <cstdint>
#include <vector>

#include "world/ClipScript.h"

class ClipState {
  public:
    // Frame command words.
    static constexpr int32_t cmdStop = 1, cmdRelease = 2, cmdGoTo = 3, cmdPlayToAndStop = 4;

    // No sprite at all.
    ClipState() = default;
    // A fresh copy of the library clip `script` (shared, never owned), not yet on the stage.
    explicit ClipState(const ClipScript* script);

    // Whether there is a sprite (a script) at all.
    bool exists() const { return script != nullptr; }
    // Whether frame `index` exists (an emptied clip has none).
    bool validFrame(int32_t index) const {
        return script && !emptied && index >= 0 && index < script->frameCount();
    }
    double width() const { return script ? script->width : 0; }
    // The whole part of a position or size, as a cast to int gives it, held within a billion
    // either way (NaN gives 0): a clip's data can make its sizes huge.
    static int wholePixels(double v) {
        constexpr double limit = 1e9;
        if (v != v) return 0;
        if (v >= limit) return int(limit);
        if (v <= -limit) return -int(limit);
        return int(v);
    }
    double height() const { return script ? script->height : 0; }

    void moveTo(double nx, double ny, double nz);
    void moveBy(double dx, double dy, double dz) { moveTo(x + dx, y + dy, z + dz); }
    // Pixels moved by every advance of the clip while it plays (see advance).
    void setVelocity(double nvx, double nvy, double nvz);
    // 0 opaque ... 255: how much of what lies behind shows through.
    void setTranslucency(int32_t v) { translucency = v; }

    // Plays on from frame `index`: at once (`now`) or at the next advance. Restarts a
    // stopped clip even when the index is out of range.
    void goToFrame(int32_t index, bool now);
    // Plays on to frame `index` and stops there, without running that frame's commands.
    void playToFrameAndStop(int32_t index, bool now);

    // Puts the clip on the stage at world time `clock`: its frame clock starts there and the
    // frame it is on is entered again (its commands, or the queued ones, run). Nothing when it
    // is on the stage already.
    void enterStage(uint32_t clock);
    // Takes the clip off the stage: it stands still until it enters again. The frame it is on
    // is entered again as it goes. Nothing when it is not on the stage.
    void leaveStage();
    // One tick of the world at time `now` (ms): a clip on the stage that plays shows its next
    // frame once a frame's time has passed, and moves by its velocity.
    void advance(uint32_t now);

    const ClipScript* script = nullptr;  // the library clip it is a copy of; none: no sprite
    double x = 0, y = 0, z = 0;          // the position; z is depth, larger is farther back
    double vx = 0, vy = 0, vz = 0;       // pixels per advance
    bool visible = true;
    int32_t translucency = 0;
    int32_t current = 0;         // the frame shown
    int32_t next = -1;           // the frame the next advance shows
    std::vector<int32_t> queue;  // commands that replace the next entered frame's own
    bool stopped = false;
    bool emptied = false;        // a frame disposed of the clip: no frames any more
    int32_t frameRate = 0;       // frames per second (the script's, unless changed)
    uint32_t lastTime = 0;       // world time of the last advance
    uint32_t lastFrameTime = 0;  // world time of the last frame change
    uint32_t lastTick = 0;       // world time of the last advance that reached the velocity
    bool onStage = false;        // shown and played: entered and not left since
    // For the picture only: which sprite this is (copies share it) and the order in which
    // the sprites came on the stage (later ones are drawn over earlier ones at equal depth).
    uint64_t id = 0;
    uint64_t stageOrder = 0;

  private:
    // Runs the commands of the frame just entered (or the queued ones instead).
    void enterFrame();
};
