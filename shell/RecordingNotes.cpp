/*
 * Turns live input into a recording's two lists, commands and actions, and keeps the order between
 * them. Keys, requests, clicks and answers arrive between ticks and, steering keys apart, become
 * actions at once. stepped() then closes the tick: it adds the hero's command if there is news in
 * it and moves later actions behind it.
 */
#include "shell/RecordingNotes.h"

#include "engine/platform/Platform.h"
#include "shell/HeroKeys.h"

// The recording names the intents by the bits of the world's command.
static_assert(TickCommand::kWalkLeft == 1 << 0 && TickCommand::kWalkRight == 1 << 1 &&
              TickCommand::kClimbUp == 1 << 2 && TickCommand::kClimbDown == 1 << 3 &&
              TickCommand::kDig == 1 << 4 && TickCommand::kFill == 1 << 5);
static_assert(std::size(Recording::kIntentNames) == 6);

namespace {

// The requests, each with the key the game window knows it by.
struct RequestKey {
    const char* name;
    int code;
};
constexpr RequestKey kRequestKeys[] = {
    {"pause", platform::vk::Pause},
    {"newgame", platform::vk::F2},
    {"help", platform::vk::F1},
    {"levels", platform::vk::F3},
};

}  // namespace

RecordingNotes::RecordingNotes(Recording& recording) : recording_(recording) {
    recording_.version = Recording::kNewestVersion;
}

// Takes a single bit: a mask of two intents matches no case and gives 0.
int RecordingNotes::intentKey(uint8_t intent) {
    switch (intent) {
        case TickCommand::kWalkLeft:
            return platform::vk::Left;
        case TickCommand::kWalkRight:
            return platform::vk::Right;
        case TickCommand::kClimbUp:
            return platform::vk::Up;
        case TickCommand::kClimbDown:
            return platform::vk::Down;
        case TickCommand::kDig:
            return 'D';
        case TickCommand::kFill:
            return 'F';
        default:
            return 0;
    }
}

int RecordingNotes::requestKey(const std::string& request) {
    for (const RequestKey& r : kRequestKeys)
        if (request == r.name) return r.code;
    return 0;
}

void RecordingNotes::key(int tick, int code, bool down) {
    if (heroIntentOfKey(code) != TickCommand::kNone) {
        // Only the first steering key since the last step sets the place, whether pressed or let
        // go.
        if (heroAt_ < 0) heroAt_ = static_cast<long>(recording_.actions.size());
        return;
    }
    // A request is noted on the press alone, so its release adds no second one.
    if (!down) return;
    if (code == 'P' || code == platform::vk::Escape) code = platform::vk::Pause;
    for (const RequestKey& r : kRequestKeys)
        if (code == r.code) note(Recording::Action::request, tick, r.name);
}

void RecordingNotes::request(int tick, const std::string& name) {
    note(Recording::Action::request, tick, name);
}

void RecordingNotes::button(int tick, const std::string& name) {
    note(Recording::Action::button, tick, name);
}

void RecordingNotes::answer(int tick, const std::string& question, int value, int skill) {
    note(Recording::Action::answer, tick, question, value, skill);
}

void RecordingNotes::note(Recording::Action::Kind kind, int tick, const std::string& what,
                          int value, int skill) {
    Recording::Action a;
    a.tick = tick;
    a.kind = kind;
    a.what = what;
    a.value = value;
    a.skill = skill;
    // The count of commands noted so far: a replay plays this action once it has fed that many.
    a.afterInput = recording_.commands.size();
    recording_.actions.push_back(a);
}

void RecordingNotes::stepped(int tick, const TickCommand& command) {
    const long at = heroAt_;
    // Cleared before the early return, or a tick without a new command would leave its place to a
    // later one.
    heroAt_ = -1;
    if (command.held == held_ && command.pressed == 0 && command.released == 0) return;
    held_ = command.held;
    // The requests and clicks that came after the hero's first key follow his command.
    if (at >= 0)
        for (size_t i = static_cast<size_t>(at); i < recording_.actions.size(); ++i)
            ++recording_.actions[i].afterInput;
    // With 4 commands and no actions noted, Pause, Left and F1 in one tick give both requests
    // afterInput 4 and heroAt_ 1. The loop raises F1 to 5, so this command, at index 4, plays
    // between them.
    recording_.commands.push_back({tick, command.held, command.pressed, command.released});
}
