#include "tools/solver/FieldWorld.h"

#include "actors/Grubler.h"
#include "engine/platform/Platform.h"
#include "tools/solver/IntentKeys.h"
#include "world/GameField.h"

namespace solver {

FieldWorld::FieldWorld(const World& world, const Recording& start, int ticks)
    : world_(world), ticks_(ticks) {
    keys_.skill = start.skill;
    keys_.level = start.level;
    keys_.seed = start.seed;
}

FieldWorld::FieldWorld(const FieldWorld& other)
    : SearchWorld(other),
      world_(other.world_),
      keys_(other.keys_),
      ticks_(other.ticks_),
      won_(other.won_) {}

FieldWorld::~FieldWorld() = default;

const Grubler* FieldWorld::hero() const {
    return world_.field ? world_.field->hero : nullptr;
}

bool FieldWorld::levelWon() const {
    return won_;
}

bool FieldWorld::heroLost() const {
    const Grubler* h = hero();
    return !h || h->dead || world_.livesLeft < 3;
}

std::unique_ptr<SearchWorld> FieldWorld::copy() const {
    return std::make_unique<FieldWorld>(*this);
}

void FieldWorld::note(uint8_t intent, bool down) {
    for (const IntentKey& k : kIntentKeys)
        if (intent & k.intent) keys_.keys.push_back({ticks_, down, k.code});
}

void FieldWorld::step(const TickCommand& command) {
    // The keys as the game window takes them between two ticks: let go of first, then
    // pressed; none while a command of the game's is pending; a key pressed starts a game
    // that waits, and the hero hears of them only while the game is played.
    TickCommand given;
    note(command.released, false);
    note(command.pressed, true);
    if (world_.pendingCommand == World::noCommand) {
        if (world_.playState == World::playing && hero()) given.released = command.released;
        if (command.pressed) world_.playKey();
        if (world_.playState == World::playing && hero()) given.pressed = command.pressed;
    }
    given.held = command.held;
    // A level won moves the world's current level on: that is how the game knows it, and
    // the world stays at its level, as the search plays one field.
    const int level = world_.currentLevel;
    world_.step(given);
    if (world_.currentLevel > level) {
        won_ = true;
        world_.currentLevel = level;
    }
    world_.takeEvents();
    ++ticks_;
}

}  // namespace solver
