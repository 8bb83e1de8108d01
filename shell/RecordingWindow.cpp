#include "shell/RecordingWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/Entry.h"
#include "engine/platform/Platform.h"
#include "world/GameSpace.h"
#include "world/WorldRandom.h"

ORecordingWindow::ORecordingWindow(std::string path) : path_(std::move(path)) {
    // A demo's keys are no part of the player's game.
    demo.enabled = false;
}

void ORecordingWindow::chooseStart() {
    recording_.skill = gameValues.skill;
    recording_.level = gameSpace->currentLevel + 1;
    recording_.seed = worldRandom().seedValue();
    recording_.remarks = {"A game of Grubler recorded with --record; play it with --replay."};
    levelSeen_ = gameSpace->currentLevel;
}

void ORecordingWindow::tick(uint32_t now) {
    ++ticksRun_;
    OGameWindow::tick(now);
    if (gameSpace && gameSpace->currentLevel > levelSeen_) won_ = true;
    if (gameSpace) levelSeen_ = gameSpace->currentLevel;
}

void ORecordingWindow::keyDown(int code, int x, int y) {
    recording_.keys.push_back({ticksRun_, true, code});
    OGameWindow::keyDown(code, x, y);
}

void ORecordingWindow::keyUp(int code, int x, int y) {
    recording_.keys.push_back({ticksRun_, false, code});
    OGameWindow::keyUp(code, x, y);
}

void ORecordingWindow::handleMessage(const platform::Message& msg) {
    if (msg.type == platform::MessageType::FocusLost && playState == playing)
        recording_.keys.push_back({ticksRun_, true, platform::vk::Pause});
    OGameWindow::handleMessage(msg);
}

bool ORecordingWindow::closeContents() {
    if (!written_ && gameSpace) {
        recording_.closeTick = ticksRun_;
        recording_.hasExpect = true;
        recording_.expectsWin = true;
        const int count = static_cast<int>(gameSpace->levels[gameValues.skill].size());
        recording_.expect.level = std::min(gameSpace->currentLevel + 1, count);
        recording_.expect.score = gameValues.score;
        recording_.expect.lives = lives();
        recording_.expect.won = won_;
        written_ = recording_.write(path_, writeError_);
        if (!written_) reportEndingFailure(writeError_);
    }
    return OGameWindow::closeContents();
}
