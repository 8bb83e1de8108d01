#pragma once
// The game's key for each of the hero's intents: what the search's moves become in the keys a
// recording of the game holds.

#include <cstdint>

#include "engine/platform/PlatformTypes.h"
#include "world/TickCommand.h"

namespace solver {

// One of the hero's intents (a TickCommand::Intent) and the game's key that asks for it.
struct IntentKey {
    uint8_t intent;
    int code;
};

// Every intent with its key, in the order the keys of one tick are handed on.
inline constexpr IntentKey kIntentKeys[] = {
    {TickCommand::kWalkLeft, platform::vk::Left},
    {TickCommand::kWalkRight, platform::vk::Right},
    {TickCommand::kClimbUp, platform::vk::Up},
    {TickCommand::kClimbDown, platform::vk::Down},
    {TickCommand::kDig, 'D'},
    {TickCommand::kFill, 'F'},
};

}  // namespace solver
