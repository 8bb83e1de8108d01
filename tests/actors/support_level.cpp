/*
 * Builds a playable level out of a few text lines and steps it without a real window. The Level
 * constructor points process-wide state (game services, sound listener, gameSpace) at its own
 * members, and the destructor detaches it again. Tests should therefore keep just one Level alive
 * at a time.
 */
#include "support_level.h"

#include <cstdlib>
#include <stdexcept>

#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Widget.h"
#include "tests/support/TinyWorld.h"
#include "ui/Sound.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/Tile.h"
#include "world/WorldRandom.h"

namespace fixture {

void loadClips() {
    static bool loaded = false;
    if (loaded) return;
    std::string error;
    if (!tinyworld::loadPoseClips("grubler-actors", tinyworld::Figures::Full, error))
        throw std::runtime_error(error);
    // Set only after success, so a load that threw is tried again by the next caller.
    loaded = true;
}

void loadParams(const std::string& extra) {
    GameSpace space;
    space.loadText(tinyworld::parameterText(tinyworld::kStoryPace, extra));
}

Level::Level(const std::vector<std::string>& lines, const std::string& params) {
    loadClips();
    // A fixed seed makes random choices repeat from run to run.
    worldRandom().seed(7);
    setGameServices(&services);
    gameValues.ticksPerSecond = 50;
    // The level is fenced by ":::" lines and each field line gets its colons here, so "ab" becomes
    // ":ab:".
    std::string text = tinyworld::parameterText(tinyworld::kStoryPace, params) + ":::\n";
    for (const std::string& line : lines) text += ":" + line + ":\n";
    text += ":::\n";
    space = std::make_unique<GameSpace>();
    space->loadText(text);
    gameSpace = space.get();
    field = space->levels[0].at(0);
    // Installed before build() and start() so that sounds made while starting are recorded too; it
    // captures this, so the destructor has to remove it.
    setSoundListener([this](const std::string& name, bool) { sounds.push_back(name); });
    field->build();
    field->start();
}

Level::~Level() {
    // Cleared first, while the services and gameSpace are still in place.
    field->clear();
    if (gameSpace == space.get()) gameSpace = nullptr;
    setSoundListener(nullptr);
    setGameServices(nullptr);
}

int Level::soundCount(const std::string& name) const {
    int n = 0;
    for (const std::string& s : sounds) n += s == name;
    return n;
}

void Level::tick(int n) {
    for (int i = 0; i < n; ++i) {
        // Tested on every pass, since the hero may be missing or go away between ticks.
        if (heroObject) heroObject->tick(0);
        field->tick(0);
    }
}

Grubler* Level::hero() const {
    return heroObject;
}
Monster* Level::monster(size_t i) const {
    return i < field->monsters.size() ? field->monsters[i] : nullptr;
}
size_t Level::monsterCount() const {
    return field->monsters.size();
}
size_t Level::widgetCount() const {
    return field->widgets.size();
}
size_t Level::ghostCount() const {
    return field->ghosts.size();
}
Ghost* Level::ghost(size_t i) const {
    return i < field->ghosts.size() ? field->ghosts[i] : nullptr;
}
Tile* Level::tile(int floor, int pos) const {
    // Any other kind of cell fails the cast and gives nullptr, which holeState() turns into -1.
    return dynamic_cast<Tile*>(field->cellAt(floor, pos));
}
int Level::holeState(int floor, int pos) const {
    Tile* t = tile(floor, pos);
    return t ? t->holeState : -1;
}

}  // namespace fixture
