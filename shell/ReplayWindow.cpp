#include "shell/ReplayWindow.h"

#include <algorithm>

#include "engine/Entry.h"
#include "engine/platform/Platform.h"
#include "shell/LevelSetChoice.h"
#include "world/GameSpace.h"
#include "world/WorldRandom.h"

OReplayWindow::OReplayWindow(const Recording& recording, int holdTicks)
    : recording_(recording), holdTicks_(holdTicks) {
    savesGame = false;
    demo.enabled = false;
}

void OReplayWindow::chooseStart() {
    gameValues.skill = recording_.skill;
    gameSpace->currentLevel = recording_.level - 1;
    gameValues.score = 0;
    gameValues.levelStartScore = 0;
    gameValues.lives = 3;
    worldRandom().seed(recording_.seed);
    levelSeen_ = gameSpace->currentLevel;
    const int count = static_cast<int>(gameSpace->levels[recording_.skill].size());
    if (const std::string problem = levelPackMismatch(recording_); !problem.empty()) {
        // Played on other levels, the keys would tell another game: none is started.
        lastErrorText() = problem;
        gameSpace->currentLevel = -1;
    } else if (recording_.level > count)
        lastErrorText() = "The recording starts at level " + std::to_string(recording_.level) +
                          ", but this skill has " + std::to_string(count) + " levels";
}

Recording::Outcome OReplayWindow::currentOutcome() const {
    Recording::Outcome o;
    const int count = static_cast<int>(gameSpace->levels[gameValues.skill].size());
    o.level = std::min(gameSpace->currentLevel + 1, count);
    o.score = gameValues.score;
    o.lives = lives();
    o.won = won_;
    return o;
}

void OReplayWindow::tick(uint32_t now) {
    if (finished_) {
        if (holdTicks_-- == 0) postClose();
        OGameWindow::tick(now);
        return;
    }
    feedKeys();
    if (ticksRun_ >= recording_.closeTick) {
        finished_ = true;
        outcome_ = currentOutcome();
        if (whenFinished) whenFinished(*this);
        if (holdTicks_ <= 0) {
            postClose();
            return;
        }
    }
    ++ticksRun_;
    OGameWindow::tick(now);
    // Winning a level moves the level set on within the tick; a new game (F2) moves it back.
    if (gameSpace->currentLevel > levelSeen_) won_ = true;
    levelSeen_ = gameSpace->currentLevel;
}

void OReplayWindow::feedKeys() {
    playback_.feed(recording_.keys, ticksRun_, [this](int code, bool down) {
        if (down)
            OGameWindow::keyDown(code, 0, 0);
        else
            OGameWindow::keyUp(code, 0, 0);
    });
}

void OReplayWindow::keyDown(int code, int /*x*/, int /*y*/) {
    if (code == platform::vk::Escape) postClose();
}

void OReplayWindow::keyUp(int /*code*/, int /*x*/, int /*y*/) {}

bool OReplayWindow::keyHeld(int vkCode) const {
    return playback_.held(vkCode);
}

void OReplayWindow::handleMessage(const platform::Message& msg) {
    // A click would reach the game's buttons: the watcher only watches.
    if (msg.type == platform::MessageType::MouseDown || msg.type == platform::MessageType::MouseUp)
        return;
    // The game pauses when its window loses the focus; the replayed game must not.
    if (msg.type == platform::MessageType::FocusLost) {
        OWindow::handleMessage(msg);
        return;
    }
    OGameWindow::handleMessage(msg);
}
