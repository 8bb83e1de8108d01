// Any bytes as one sprite clip of the game: the first byte picks which clip of the library the
// rest replaces (the hero, a monster, a widget, a tile, a staircase, the bottle, the digits).
// A clip that reads becomes that prototype; the HUD is made from the prototypes and a level
// with every kind of actor is built on a window, played for a while with the window's clips
// animating (so every frame command runs, the dispose command included), cleared, and the
// prototype put back. Anything but a clean run (a crash, a sanitizer report, a leaked or lost
// sprite) is a fault of the world, the actors or the HUD.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "actors/Grubler.h"
#include "data/GameFieldException.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/DigitalScreen.h"
#include "shell/ForceScreen.h"
#include "shell/LivesScreen.h"
#include "tests/support/TinyWorld.h"
#include "ui/WorldView.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"
#include "world/Strength.h"

namespace {

// The game window as the world sees it.
tinyworld::QuietServices services;
GameSpace* space = nullptr;

// The clips a fuzzed file may stand in for: everything an actor, a cell or the HUD shows.
const char* const kTargets[] = {
    "Grubler",
    "SimpleMonster1",
    "SimpleMonster2",
    "MutableMonster1",
    "MutableMonster2",
    "UnvulnerableMonster",
    "Tile",
    "TileUnv",
    "TileUp",
    "TileDown",
    "Staircase1",
    "Staircase2",
    "BottleTop",
    "BottleBottom",
    "Liquid",
    "Digit",
    "Sandwich",
    "Heart",
    "Cup",
    "Diamond",
    "Ghost",
};

// Every kind of cell, monster and widget on two floors joined by a staircase.
const char* const kLevel =
    ":::\n"
    ":  M   d  1 4 7 :\n"
    ":-----v---------:\n"
    ": s   c   h   2 :\n"
    ":-----^---------:\n"
    ":::\n";

platform::HeadlessBackend* desktop = nullptr;

// Ticks the window as the tick thread would, with the desktop's clock (which clips read when
// they are put on the window) keeping time with the ticks, then lets it present what it drew,
// as the UI thread would (otherwise the frames waiting to be shown pile up).
void tickWindow(uint32_t& now, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        now += 20;
        desktop->advance(20);
        services.window->tick(now);
    }
    platform::Message m;
    while (desktop->pollMessage(m)) OWindow::dispatch(m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    desktop = platform::installHeadlessBackend();
    std::string error;
    if (!tinyworld::loadPoseClips("grubler-fuzz-actorclip", tinyworld::Figures::Dots, error)) {
        std::fprintf(stderr, "cannot write the clips: %s\n", error.c_str());
        std::abort();
    }
    gameValues.ticksPerSecond = 50;
    setGameServices(&services);
    space = new GameSpace();
    try {
        space->loadText(tinyworld::parameterText(tinyworld::kQuickPace) + kLevel);
    } catch (const GameFieldException& e) {
        std::fprintf(stderr, "the level does not load: %s\n", e.message().c_str());
        std::abort();
    }
    if (space->levels[0].size() != 1) std::abort();
    gameSpace = space;
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    OWindowSetup& s = windowSetup();
    s.clientWidth = 800;
    s.clientHeight = 600;
    s.style =
        OWindowSetup::styleNoCaption | OWindowSetup::styleFixedSize | OWindowSetup::styleBorder;
    services.window = new OWindow(nullptr);
    services.window->open();
    // The fuzzer ticks the window itself, one input at a time.
    stopTickThread(1000);
    tickSet().clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    const std::string name = kTargets[data[0] % (sizeof kTargets / sizeof kTargets[0])];
    const size_t graphsBefore = liveGraphs().size();

    auto* fuzzed = new OClip();
    if (!fuzzed->readBytes(data + 1, size - 1)) {
        fuzzed->release();
        if (liveGraphs().size() != graphsBefore) std::abort();  // a refused file leaves nothing
        return 0;
    }
    OClip* original = clipByName(name);
    registerClip(name, fuzzed);
    std::srand(7);
    // The window keeps the beat of its frames from one tick to the next, so each input starts
    // well after where the last one stopped: the window sees a stall, starts its beat again
    // from there, and draws a frame at every tick of this input as it did for the first (with
    // the same start for every input the window would wait for a frame time that never comes
    // again and draw nothing after the first input).
    desktop->advance(100000);
    uint32_t now = desktop->nowMs();
    {
        GameField& field = *space->levels[0][0];
        services.livesLeft = 2;
        // Made on the window like the game window makes them, so their frames' commands run.
        DigitalScreen score(services.window, 694, 528, 4, 28, 1234);
        LivesScreen lives(services.window, 294, 510, 2);
        ForceScreen meter(services.window, 12, 502);
        Strength strength(meter.maximum, 100, 120, 50);
        try {
            field.build();
            field.start();
            WorldView view(services.window);
            for (int round = 0; round < 8; ++round) {
                tinyworld::playWithRandomKeys(field, 20, 3);
                // The sprites play their frames in the rules and the view draws them.
                uint32_t clock = now;
                for (int i = 0; i < 20; ++i) field.advanceClips(clock += 20);
                view.show(&field);
                tickWindow(now, 20);
                score.show(round * 111);
                lives.setLives(round % 4);
                strength.addPercent(-10);
                meter.show(strength);
                strength.drop();
            }
        } catch (const GameFieldException& e) {
            if (e.message().empty()) std::abort();
        }
        field.clear();
        tickWindow(now, 2);
    }
    registerClip(name, original);
    fuzzed->setKeep(false);
    fuzzed->release();
    if (heroObject || liveGraphs().size() != graphsBefore) std::abort();
    return 0;
}
