#include "support_level.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Widget.h"
#include "engine/ClipWriter.h"
#include "engine/DataPath.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/Sound.h"
#include "world/Tile.h"

namespace fixture {

namespace {

struct ClipShape {
    const char* name;
    int width, height, frames;
};

// Every prototype of the library, with the sizes and frame counts the actors rely on.
const ClipShape kShapes[] = {
    {"Tile", 28, 18, 4},
    {"TileUnv", 28, 18, 1},
    {"TileUp", 28, 18, 2},
    {"TileDown", 28, 18, 1},
    {"Staircase1", 20, 96, 1},
    {"Staircase2", 20, 210, 1},
    {"Staircase3", 20, 324, 1},
    {"Grubler", 38, 50, 23},
    {"SimpleMonster1", 38, 46, 6},
    {"SimpleMonster2", 38, 46, 6},
    {"SimpleMonster3", 38, 46, 6},
    {"MutableMonster1", 38, 46, 6},
    {"MutableMonster2", 38, 46, 6},
    {"MutableMonster3", 38, 46, 6},
    {"UnvulnerableMonster", 38, 46, 6},
    {"BottleTop", 20, 102, 1},
    {"BottleBottom", 20, 10, 1},
    {"Liquid", 16, 100, 1},
    {"Face", 8, 8, 1},
    {"TileShadow", 8, 8, 1},
    {"Sandwich", 46, 35, 2},
    {"Heart", 10, 32, 2},
    {"Cup", 40, 48, 3},
    {"Diamond", 46, 35, 2},
    {"Ghost", 40, 55, 4},
    {"Digit", 20, 26, 10},
};

ClipData makeClip(const ClipShape& shape) {
    ClipData clip;
    clip.framesPerSecond = 5;
    for (int f = 0; f < shape.frames; ++f) {
        ClipBitmapData bitmap;
        bitmap.width = shape.width;
        bitmap.height = shape.height;
        bitmap.key = 0xff00ff;
        bitmap.bgrTopDown.assign(size_t(shape.width) * shape.height * 3, uint8_t(10 + f));
        clip.bitmaps.push_back(std::move(bitmap));
        ClipFrameData frame;
        frame.bitmap = f;
        clip.frames.push_back(frame);
    }
    return clip;
}

std::string action(const std::string& name, const std::string& frames, int time) {
    return name + " = { frames = ( " + frames + " ) time = " + std::to_string(time) + " }\n";
}

// The monster kinds share one set of quick actions: a step takes 5 ticks.
std::string monsterSection(const std::string& name, const std::string& cost) {
    std::string s = name + " = { cost = " + cost +
                    " poses = { standRight = 0 standLeft = 1 standBack = 2 standFace = 3 }\n"
                    "actions = {\n";
    s += action("stepRight", "0 1", 10) + action("stepLeft", "0 1", 10);
    s += action("turnToRight", "0", 4) + action("turnToLeft", "1", 4);
    s += action("stepUp", "2", 4) + action("stepDown", "2", 4);
    s += action("hangInHoleLeft", "4 5", 10) + action("hangInHoleRight", "4 5", 10);
    for (int i = 1; i <= 3; ++i) {
        s += action("fallDownLeft" + std::to_string(i), "4", 10);
        s += action("fallDownRight" + std::to_string(i), "4", 10);
    }
    s += action("standUpRight", "0 1 2", 6) + action("standUpLeft", "0 1 2", 6);
    s += action("dieRight", "5", 10) + action("dieLeft", "5", 10);
    return s + "} }\n";
}

std::string parameterText(const std::string& extra) {
    std::string s = "{\nGame = { fps = 50 widgetAppearTime = 2 }\n";
    s += "ForceScreen = { initialValue = 100 expenceTime = 120 }\n";
    s += "Grubler = { actions = {\n";
    s += action("stepRight", "1 2 3", 10) + action("stepLeft", "5 6 7", 10);
    s += action("turnToRight", "0", 4) + action("turnToLeft", "4", 4);
    s += action("stepUp", "18 19", 6);
    s += action("digRight", "8 9 10 11 12", 10) + action("digLeft", "8 9 10 11 12", 10);
    s += action("fillRight", "13 14 15 16 17", 10) + action("fillLeft", "13 14 15 16 17", 10);
    s += action("fallDownRight", "2", 10) + action("fallDownLeft", "6", 10);
    s += action("standUpRight", "0 1 0", 6) + action("standUpLeft", "4 5 4", 6);
    for (int i = 1; i <= 3; ++i) {
        s += action("dieRight" + std::to_string(i), "0", 10);
        s += action("dieLeft" + std::to_string(i), "4", 10);
    }
    s += "} }\n";
    s += monsterSection("SimpleMonster", "10");
    s += monsterSection("MutableMonster", "( 20 30 40 )");
    s += monsterSection("UnvulnerableMonster", "0");
    s += "Sandwich = { cost = 5 forceAddition = 20 }\n";
    s += "Diamond = { cost = 50 forceAddition = 0 }\n";
    s += "Cup = { cost = 7 forceAddition = 30 relaxTime = 200 actions = {\n" +
         action("steam", "0 1 2", 10) + "} }\n";
    s += "Heart = { cost = 100 relaxTime = 100 actions = {\n" + action("tick", "0 1", 10) + "} }\n";
    s += "Ghost = { cost = 25 forceAddition = 10 actions = {\n" + action("appearance", "0 1", 10) +
         action("standOnPlace", "2", 10) + action("stepRight", "2 3", 10) +
         action("stepLeft", "2 3", 10) + "} }\n";
    s += "Sound = { }\n";
    return s + extra + "\n}\n";
}

}  // namespace

void loadClips() {
    static bool loaded = false;
    if (loaded) return;
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("grubler-actors-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(dir + "/CLP");
    for (const ClipShape& shape : kShapes) {
        std::string error;
        if (!writeClipFile(dir + "/CLP/" + shape.name + ".clp", makeClip(shape), error))
            throw std::runtime_error(error);
    }
    setDataDirectory(dir);
    while (loadNextClip()) {
    }
    std::filesystem::remove_all(dir);
    loaded = true;
}

void loadParams(const std::string& extra) {
    GameSpace space;
    space.loadText(parameterText(extra));
}

Level::Level(const std::vector<std::string>& lines, const std::string& params) {
    loadClips();
    std::srand(7);
    setGameServices(&services);
    gameValues.ticksPerSecond = 50;
    std::string text = parameterText(params) + ":::\n";
    for (const std::string& line : lines) text += ":" + line + ":\n";
    text += ":::\n";
    space = std::make_unique<GameSpace>();
    space->loadText(text);
    gameSpace = space.get();
    field = space->levels[0].at(0);
    setSoundListener([this](const std::string& name, bool) { sounds.push_back(name); });
    field->build();
    field->start();
}

Level::~Level() {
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
    return dynamic_cast<Tile*>(field->cellAt(floor, pos));
}
int Level::holeState(int floor, int pos) const {
    Tile* t = tile(floor, pos);
    return t ? t->holeState : -1;
}

}  // namespace fixture
