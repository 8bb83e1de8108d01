#include "shell/RecordingWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/Entry.h"
#include "engine/platform/Platform.h"
#include "shell/LevelSetChoice.h"
#include "ui/Ocontrol.h"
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
    // A game resumed from the saved game starts with its points and lives.
    recording_.score = world.score;
    recording_.lives = world.livesLeft;
    stampLevelPack(recording_);
    recording_.remarks = {"A game of Grubler recorded with --record; play it with --replay."};
    levelSeen_ = gameSpace->currentLevel;
}

void ORecordingWindow::tick(uint32_t now) {
    // A question has just closed: the game acts on its answer in this tick.
    if (answerWaiting() != TickCommand::Answer::kNone) noteAnswer();
    ++ticksRun_;
    // The recording notes the slowest pace any of it was played at.
    recording_.speed = std::min(recording_.speed, int(pacePercent()));
    OGameWindow::tick(now);
    notes_.stepped(ticksRun_ - 1, lastCommand());
    if (gameSpace && gameSpace->currentLevel > levelSeen_) won_ = true;
    if (gameSpace) levelSeen_ = gameSpace->currentLevel;
}

namespace {

// A mouse button reaches the window as a key of its own; the click it makes on a game button
// is noted as that button.
bool mouseButton(int code) {
    return code == platform::vk::LButton || code == platform::vk::RButton ||
           code == platform::vk::MButton;
}

}  // namespace

void ORecordingWindow::keyDown(int code, int x, int y) {
    if (!mouseButton(code)) notes_.key(ticksRun_, code, true);
    OGameWindow::keyDown(code, x, y);
}

void ORecordingWindow::keyUp(int code, int x, int y) {
    if (!mouseButton(code)) notes_.key(ticksRun_, code, false);
    OGameWindow::keyUp(code, x, y);
}

void ORecordingWindow::command(const ControlEvent& event) {
    // Only a click the game acts on: none while a command is pending.
    if (world.pendingCommand == noCommand && event.code == OControl::clicked) {
        const char* name = GameButtons::recordedName(buttons.which(event));
        if (name) notes_.button(ticksRun_, name);
    }
    OGameWindow::command(event);
}

void ORecordingWindow::noteAnswer() {
    const std::string question = questionName(yesNoEventSource);
    if (question.empty()) return;
    const int value = answerWaiting() == TickCommand::Answer::kYes ? 0 : 1;
    // The skill chosen is part of the options' answer: OK with another skill starts its game.
    const int skill = yesNoEventSource == optionsDialog ? gameValues.skill : -1;
    notes_.answer(ticksRun_, question, value, skill);
}

void ORecordingWindow::handleMessage(const platform::Message& msg) {
    if (msg.type == platform::MessageType::FocusLost && world.playState == playing)
        notes_.request(ticksRun_, "pause");
    OGameWindow::handleMessage(msg);
}

bool ORecordingWindow::closeContents() {
    if (!written_ && gameSpace) {
        recording_.closeTick = ticksRun_;
        recording_.hasExpect = true;
        recording_.expectsWin = true;
        const int count = static_cast<int>(gameSpace->levels[gameValues.skill].size());
        recording_.expect.level = std::min(gameSpace->currentLevel + 1, count);
        recording_.expect.score = world.score;
        recording_.expect.lives = world.livesLeft;
        recording_.expect.won = won_;
        written_ = recording_.write(path_, writeError_);
        if (!written_) reportEndingFailure(writeError_);
    }
    return OGameWindow::closeContents();
}
