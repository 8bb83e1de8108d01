#include "shell/Demo.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/DataPath.h"
#include "engine/platform/Platform.h"
#include "shell/Banner.h"
#include "shell/Game.h"
#include "shell/GameLayout.h"
#include "shell/PlayNotices.h"
#include "ui/WorldView.h"
#include "world/GameSpace.h"

Demo::Demo(OGameWindow* g) : game(g) {}

Demo::~Demo() = default;

bool Demo::findRecording() {
    const int level = gameSpace->currentLevel + 1;
    const int skill = game->world.skillLevel;
    if (level == missingLevel && skill == missingSkill) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fs::path(dataDirectory()) / "solutions", ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".rec") continue;
        Recording r;
        std::string error;
        if (!r.read(it->path().string(), error)) continue;
        if (r.skill == skill && r.level == level) {
            recording = std::move(r);
            return true;
        }
    }
    missingLevel = level;
    missingSkill = skill;
    return false;
}

void Demo::start() {
    OGameWindow& g = *game;
    saved = g.world;
    // The level as the stored game began it: fresh, with no points, three lives, full
    // strength and the recording's own chance.
    g.world.freshLevel(recording.seed);

    playback.restart();
    ticksRun = 0;
    running_ = true;
    // Over the top of the play area, clear of the notices in its middle. "\x97" is the dash
    // in the game's text encoding.
    banner = std::make_unique<Banner>(game, gamelayout::kNoticeX, gamelayout::kDemoNoticeY);
    banner->show({{"DEMO \x97 press any key", Banner::kPlateTitleHeight, Banner::kGold}}, false);
    g.refreshHud();
    g.compose(false);
}

void Demo::putBack() {
    // The player's world comes back as it was, its level waiting for a game key.
    game->world.resumeFrom(saved);
    if (game->worldView) game->worldView->show(game->world.field);
}

void Demo::stop() {
    if (running_) {
        running_ = false;
        playback.restart();
        putBack();
        if (game->notices) game->notices->refresh();
    }
    banner.reset();
    idleTicks = 0;
    game->refreshHud();
    game->compose(false);
}

bool Demo::interrupt() {
    // Any input cancels the immediate start and the wait, even when no demo runs; the result only
    // tells whether a demo was ended.
    startAtOnce = false;
    idleTicks = 0;
    if (!running_) return false;
    stop();
    return true;
}

void Demo::feedKeys() {
    // Tells keyDown and keyUp that these keys are the recording's. Without it the first one would
    // count as the player's and end the demo.
    feeding_ = true;
    playback.feed(recording.keys, ticksRun, [this](int code, bool down) {
        if (down)
            game->OGameWindow::keyDown(code, 0, 0);
        else
            game->OGameWindow::keyUp(code, 0, 0);
    });
    feeding_ = false;
}

bool Demo::tick() {
    OGameWindow& g = *game;
    if (!running_) {
        const bool waiting = enabled && g.world.playState == World::ready &&
                             g.world.pendingCommand == GameServices::noCommand &&
                             g.yesNoEventSource == OGameWindow::noDialog && g.world.field;
        if (!waiting) {
            idleTicks = 0;
            return false;
        }
        if (!startAtOnce && ++idleTicks < idleSeconds * g.frameRate()) return false;
        startAtOnce = false;
        idleTicks = 0;
        if (!findRecording()) return false;
        start();
    }
    // The demo ends at its recorded end, or when its level is won or lost, before the game
    // would move on to another level.
    const bool levelOver =
        g.world.pendingCommand != GameServices::noCommand && g.world.commandDelay == 0;
    if (ticksRun >= recording.closeTick || levelOver) {
        stop();
        return true;
    }
    feedKeys();
    ++ticksRun;
    return false;
}
