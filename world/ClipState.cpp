/*
 * Runs a sprite's frame clock and frame commands. advance measures elapsed world time and moves on
 * through goToFrame, which makes a frame current and calls enterFrame; that picks the frame to
 * follow and runs commands, and these may change next, queue or stopped again. enterStage must
 * come first, since advance does nothing off the stage.
 */
#include "world/ClipState.h"

#include <atomic>

namespace {

// Numbers the sprites and their entrances on the stage; only the picture reads them.
std::atomic<uint64_t> lastSpriteId{0};
std::atomic<uint64_t> lastEntrance{0};

bool isMoving(double v) {
    return v > 1e-6 || v < -1e-6;
}

}  // namespace

ClipState::ClipState(const ClipScript* s)
    : script(s),
      x(s ? s->x : 0),
      y(s ? s->y : 0),
      z(s ? s->z : 0),
      visible(s ? s->visible : true),
      translucency(s ? s->translucency : 0),
      current(s ? s->current : 0),
      next(s ? s->next : -1),
      frameRate(s ? s->frameRate : 0),
      id(s ? ++lastSpriteId : 0) {}

void ClipState::moveTo(double nx, double ny, double nz) {
    x = nx;
    y = ny;
    z = nz;
}

void ClipState::setVelocity(double nvx, double nvy, double nvz) {
    vx = nvx;
    vy = nvy;
    vz = nvz;
}

void ClipState::goToFrame(int32_t index, bool now) {
    stopped = false;
    if (!validFrame(index)) return;
    if (!now) {
        next = index;
        return;
    }
    current = index;
    // No clock is passed in, so the time of the latest advance or stage entry stands for now.
    lastFrameTime = lastTime;
    enterFrame();
}

void ClipState::playToFrameAndStop(int32_t index, bool now) {
    if (!validFrame(index)) return;
    // The queued stop replaces the target frame's own commands when it is entered; enterFrame uses
    // it up.
    queue = {cmdStop};
    if (now) {
        goToFrame(index, true);
        stopped = true;
    } else {
        next = index;
    }
}

void ClipState::enterStage(uint32_t clock) {
    if (onStage || !script) return;
    onStage = true;
    stageOrder = ++lastEntrance;
    lastTime = lastFrameTime = clock;
    enterFrame();
}

void ClipState::leaveStage() {
    if (!onStage) return;
    onStage = false;
    // Off the stage no clock runs for it; entering again starts its clock anew.
    lastTime = lastFrameTime = 0;
    enterFrame();
}

void ClipState::advance(uint32_t now) {
    if (!onStage) return;  // only what is on the stage plays
    lastTime = now;
    if (!validFrame(0) || stopped) return;
    // At 25 frames per second, 39 ms give 975 and the frame stays; 40 ms give 1000 and it changes.
    // Unsigned subtraction keeps this right when the clock wraps.
    if (uint32_t((now - lastFrameTime) * uint32_t(frameRate)) >= 1000) {
        goToFrame(next, true);
        lastFrameTime = now;
    }
    if (isMoving(vy) || isMoving(vz) || (isMoving(vx) && lastTick != 0)) moveBy(vx, vy, vz);
    lastTick = now;
}

void ClipState::enterFrame() {
    if (!validFrame(current)) return;
    const int32_t count = script->frameCount();
    // Set before the commands run, so that a go-to among them can override it.
    next = current + 1 < count ? current + 1 : 0;
    std::vector<int32_t> commands;
    if (!queue.empty()) {
        commands.swap(queue);
    } else {
        commands = script->frameCommands[size_t(current)];
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        switch (commands[i]) {
            case cmdStop:
                stopped = true;
                break;
            case cmdRelease:
                // The holder keeps the clip; its frames go, and it shows nothing more.
                emptied = true;
                stopped = true;
                return;
            case cmdGoTo:
                // The word after the command is its operand, hence the extra step of i; without
                // one the command is ignored.
                if (i + 1 < commands.size()) goToFrame(commands[++i], false);
                break;
            case cmdPlayToAndStop:
                if (i + 1 < commands.size()) playToFrameAndStop(commands[++i], false);
                break;
            default:
                break;
        }
    }
}
