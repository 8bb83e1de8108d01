#include "shell/ReplayWindow.h"

#include <algorithm>

#include "engine/Entry.h"
#include "engine/Words.h"
#include "engine/platform/Platform.h"
#include "shell/Banner.h"
#include "shell/HeroKeys.h"
#include "shell/LevelSetChoice.h"
#include "shell/PlayNotices.h"
#include "ui/OButton.h"
#include "ui/Ocontrol.h"
#include "world/GameSpace.h"
#include "world/WorldRandom.h"

namespace {

// Over the top of the play area, where the demo's banner stands, below the title strip and
// above the heads on the top floor. "\x97" is the dash in the game's text encoding.
constexpr int kMarkerX = 400, kMarkerY = 42, kMarkerPadding = 8;

// A question stays this many tenths of a second on the screen of a replay that is watched.
constexpr int kQuestionTenths = 15;

}  // namespace

OReplayWindow::OReplayWindow(const Recording& recording, int holdTicks)
    : recording_(recording), holdTicks_(holdTicks), taken_(recording.actions.size(), false) {
    savesGame = false;
    demo.enabled = false;
    // What is played starts as the recording does; an older recording of a resumed game is
    // played from a fresh game's points and lives.
    played_.remarks = recording.remarks;
    played_.skill = recording.skill;
    played_.level = recording.level;
    played_.seed = recording.seed;
    played_.score = recording.version >= 2 ? recording.score : 0;
    played_.lives = recording.version >= 2 ? recording.lives : 3;
    played_.speed = recording.speed;
    played_.packHash = recording.packHash;
    played_.packName = recording.packName;
}

OReplayWindow::~OReplayWindow() = default;

void OReplayWindow::chooseStart() {
    gameValues.skill = recording_.skill;
    gameSpace->currentLevel = recording_.level - 1;
    // A first-version recording knows no points or lives: it plays from a fresh game's.
    world.score = played_.score;
    world.levelStartScore = world.score;
    world.livesLeft = played_.lives;
    worldRandom().seed(recording_.seed);
    // Watched at the pace it was played at; the world's ticks are the same at any pace.
    setPacePercent(recording_.speed);
    levelSeen_ = gameSpace->currentLevel;
    const int count = static_cast<int>(gameSpace->levels[recording_.skill].size());
    if (const std::string problem = levelPackMismatch(recording_); !problem.empty()) {
        // Played on other levels, the keys would tell another game: none is started.
        lastErrorText() = problem;
        gameSpace->currentLevel = -1;
    } else if (recording_.level > count) {
        // The level, then the number of levels, in every language.
        std::string text =
            tr("The recording starts at level %d, but this skill has %d levels", recording_.level);
        if (const size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(count));
        lastErrorText() = text;
    }
}

bool OReplayWindow::open() {
    if (!OGameWindow::open()) return false;
    showMarker();
    return true;
}

bool OReplayWindow::closeContents() {
    marker_.reset();
    return OGameWindow::closeContents();
}

std::vector<std::string> OReplayWindow::markerLines() const {
    std::vector<std::string> lines;
    if (marker_)
        for (const Banner::Line& l : marker_->lines()) lines.push_back(l.text);
    return lines;
}

void OReplayWindow::showMarker() {
    if (!marker_) {
        marker_ = std::make_unique<Banner>(this, kMarkerX, kMarkerY);
        // A slim plate between the title strip and the heads of the actors on the top floor.
        marker_->place(kMarkerX, kMarkerY, kMarkerPadding);
    }
    std::string text =
        finished_ ? "REPLAY \x97 the recorded game ends here" : "REPLAY \x97 Escape ends it";
    if (recording_.resumed())
        text = finished_ ? "REPLAY of a resumed game (from 0 points, 3 lives) \x97 it ends here"
                         : "REPLAY of a resumed game (from 0 points, 3 lives) \x97 Escape ends it";
    if (marker_->show({{text, 20, Banner::kGold}}, false)) compose(false);
}

Recording::Outcome OReplayWindow::currentOutcome() const {
    Recording::Outcome o;
    const int count = static_cast<int>(gameSpace->levels[gameValues.skill].size());
    o.level = std::min(gameSpace->currentLevel + 1, count);
    o.score = world.score;
    o.lives = world.livesLeft;
    o.won = won_;
    return o;
}

void OReplayWindow::tick(uint32_t now) {
    if (finished_) {
        // The world stands still at the recorded end: only the window's time runs out.
        if (holdTicks_-- == 0) postClose();
        return;
    }
    if (answerQuestion()) return;
    feedKeys();
    noteAnswer();
    if (answerQuestion()) return;
    if (ticksRun_ >= recording_.closeTick) {
        finished_ = true;
        outcome_ = currentOutcome();
        played_.closeTick = ticksRun_;
        played_.hasExpect = true;
        played_.expectsWin = true;
        played_.expect = outcome_;
        if (whenFinished) whenFinished(*this);
        if (holdTicks_ <= 0) {
            postClose();
            return;
        }
        showEnd();
        return;
    }
    ++ticksRun_;
    OGameWindow::tick(now);
    notes_.stepped(ticksRun_ - 1, lastCommand());
    // Winning a level moves the level set on within the tick; a new game (F2) moves it back.
    if (gameSpace->currentLevel > levelSeen_) won_ = true;
    levelSeen_ = gameSpace->currentLevel;
}

void OReplayWindow::feedKeys() {
    const std::vector<Recording::Key>& keys = recording_.keys;
    const std::vector<Recording::Command>& commands = recording_.commands;
    const std::vector<Recording::Action>& actions = recording_.actions;
    const bool commandsKept = recording_.version >= 3;
    const size_t inputSize = commandsKept ? commands.size() : keys.size();
    while (!openQuestion()) {
        size_t& nextInput = commandsKept ? nextCommand_ : nextKey_;
        // The next action comes before the next input when none was recorded between them.
        const bool actionNext =
            nextAction_ < actions.size() && actions[nextAction_].afterInput <= nextInput;
        if (actionNext) {
            const Recording::Action& a = actions[nextAction_];
            if (a.tick > ticksRun_) return;
            const size_t index = nextAction_++;
            // An answer whose question was not asked here (the name entry, which a replay
            // does not open) has nothing to do.
            if (a.kind == Recording::Action::button && !taken_[index]) pressButton(a);
            if (a.kind == Recording::Action::request) {
                const int code = RecordingNotes::requestKey(a.what);
                sendKey(code, true);
                sendKey(code, false);
            }
            continue;
        }
        if (nextInput >= inputSize) return;
        if (commandsKept) {
            if (commands[nextCommand_].tick > ticksRun_) return;
            sendCommand(commands[nextCommand_++]);
            continue;
        }
        if (keys[nextKey_].tick > ticksRun_) return;
        const Recording::Key& k = keys[nextKey_++];
        // An older recording holds the mouse buttons as keys: they would click whatever
        // button the watcher's pointer stands on.
        if (k.code == platform::vk::LButton || k.code == platform::vk::RButton ||
            k.code == platform::vk::MButton)
            continue;
        playback_.note(k.code, k.down);
        sendKey(k.code, k.down);
    }
}

void OReplayWindow::noteAnswer() {
    if (!answerToNote_) return;
    answerToNote_ = false;
    if (const std::string name = questionName(questionSource_); !name.empty())
        notes_.answer(ticksRun_, name, answer_,
                      questionSource_ == optionsDialog ? gameValues.skill : -1);
}

void OReplayWindow::sendKey(int code, bool down) {
    // The mute key only switches the watcher's sound.
    if (code == kMuteKey) return;
    notes_.key(ticksRun_, code, down);
    if (down)
        OGameWindow::keyDown(code, 0, 0);
    else
        OGameWindow::keyUp(code, 0, 0);
}

void OReplayWindow::sendCommand(const Recording::Command& c) {
    heldIntents_ = c.held;
    // Pressed first: a key that starts the level's play lets the keys let go of reach the hero.
    for (int down = 1; down >= 0; --down)
        for (uint8_t bit = 1; bit < 1u << 6; bit = static_cast<uint8_t>(bit << 1))
            if ((down ? c.pressed : c.released) & bit)
                sendKey(RecordingNotes::intentKey(bit), down != 0);
}

const Recording::Action* OReplayWindow::takeAnswer(const std::string& question) {
    const std::vector<Recording::Action>& actions = recording_.actions;
    for (size_t i = nextAction_; i < actions.size() && actions[i].tick <= ticksRun_; ++i) {
        const Recording::Action& a = actions[i];
        if (taken_[i] || a.kind != Recording::Action::answer || a.what != question) continue;
        taken_[i] = true;
        return &a;
    }
    return nullptr;
}

void OReplayWindow::pressButton(const Recording::Action& a) {
    // Noted as the recording window notes a click: only one the game acts on.
    if (world.pendingCommand == noCommand) notes_.button(ticksRun_, a.what);
    const GameButtons::Id id = GameButtons::byRecordedName(a.what);
    if (id == GameButtons::down) {
        // Minimising pauses a game being played; the replay's window itself stays.
        if (world.pendingCommand == noCommand && world.playState == playing)
            OGameWindow::keyDown(platform::vk::Pause, 0, 0);
        return;
    }
    if (id == GameButtons::close && world.pendingCommand == noCommand) {
        // "Are you sure?" answered yes closed the recorded game: the end follows, unasked.
        const std::vector<Recording::Action>& actions = recording_.actions;
        for (size_t i = nextAction_; i < actions.size() && actions[i].tick <= ticksRun_; ++i)
            if (!taken_[i] && actions[i].kind == Recording::Action::answer &&
                actions[i].what == "quit") {
                if (actions[i].value != 0) break;
                taken_[i] = true;
                notes_.answer(ticksRun_, "quit", 0);
                return;
            }
    }
    // More games opens nothing in a replay.
    if (id == GameButtons::none || id == GameButtons::moreGames || !buttons[id]) return;
    OGameWindow::command(ControlEvent{buttons[id], OControl::clicked});
}

OWindow* OReplayWindow::openQuestion() const {
    for (OWindow* w : windowList())
        if (w->owner() == this && w->lifecycle() != Lifecycle::Gone) return w;
    return nullptr;
}

bool OReplayWindow::answerQuestion() {
    OWindow* question = openQuestion();
    if (!question) {
        if (questionOpen_) {
            // Closed: the game acts on the answer in its next tick, as it did when recorded.
            questionOpen_ = false;
            if (marker_ && marker_->setHidden(false)) compose(false);
            answerWith(answer_ == 0 ? TickCommand::Answer::kYes : TickCommand::Answer::kNo);
            if (questionSource_ == optionsDialog)
                gameValues.skill = answerSkill_ >= 0 ? answerSkill_ : skillBefore_;
            answerToNote_ = true;
        }
        return false;
    }
    if (!questionOpen_) {
        // The game stands still behind the question; the replay keeps its own time meanwhile.
        questionOpen_ = true;
        closeAsked_ = false;
        // No notice stands beside a question.
        if (marker_ && marker_->setHidden(true)) compose(false);
        keepTickingUnderDialog();
        questionSource_ = yesNoEventSource;
        skillBefore_ = gameValues.skill;
        questionTicks_ = holdTicks_ > 0 ? frameRate() * kQuestionTenths / 10 : 0;
        const std::string name = questionName(questionSource_);
        // A question the recording does not answer (an older recording's) is answered no,
        // as Escape answers it.
        const Recording::Action* a = name.empty() ? nullptr : takeAnswer(name);
        answer_ = a ? a->value : 1;
        answerSkill_ = a ? a->skill : -1;
        if (!name.empty()) answered_.push_back({name, answer_});
    }
    if (questionTicks_-- <= 0 && !closeAsked_) {
        closeAsked_ = true;
        question->postClose();
    }
    return true;
}

void OReplayWindow::keyDown(int code, int /*x*/, int /*y*/) {
    if (code == platform::vk::Escape) postClose();
}

void OReplayWindow::keyUp(int /*code*/, int /*x*/, int /*y*/) {}

void OReplayWindow::mouseMove(int x, int y) {
    nameEntryPending = false;
    OGameWindow::mouseMove(x, y);
}

bool OReplayWindow::keyHeld(int vkCode) const {
    if (recording_.version >= 3) return (heroIntentOfKey(vkCode) & heldIntents_) != 0;
    return playback_.held(vkCode);
}

void OReplayWindow::setSuspended(bool s) {
    OGameWindow::setSuspended(s);
    if (finished_) showEnd();
}

void OReplayWindow::showEnd() {
    // "Paused - press an arrow key to go on" and "Press an arrow key to start" are for a
    // player; the watcher is told by the marker that the recorded game ends here.
    if (notices && (world.playState == paused || world.playState == ready) &&
        notices->banner.hide())
        compose(false);
    showMarker();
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
