/*
 * Builds the small game world that tests play in: parameter text, clip files, and a hero driven by
 * random keys. The parameter text is put together section by section from a Pace, so a test sets
 * the times and the rest stays fixed. Clips come in two sets, poses with a size and frame count
 * for each name, or plain blocks made for each name in the library. The loaders write a set to a
 * scratch folder, point the data directory there and call loadNextClip until it returns false. The
 * folder is needed only that long, but the data directory and the loaded clips are shared by the
 * whole process.
 */
#include "tests/support/TinyWorld.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <random>

#include "actors/Grubler.h"
#include "engine/ClipWriter.h"
#include "engine/DataPath.h"
#include "engine/OWindow.h"
#include "tests/support/ScratchFolder.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"

namespace tinyworld {

namespace {

// One action of an actor: its name, the frames it shows and which of the pace's times it
// takes.
struct ActionLine {
    const char* name;
    const char* frames;
    // A pointer to a member, not a value: the tables below name which time applies, and actions()
    // reads it from whichever Pace it is given.
    int Pace::*time;
};

// Writes one line of parameter text per action. With pace.step at 40, {"stepRight", "1 2 3",
// &Pace::step} becomes "stepRight = { frames = ( 1 2 3 ) time = 40 }".
std::string actions(const Pace& pace, std::initializer_list<ActionLine> lines) {
    std::string s;
    for (const ActionLine& line : lines)
        s += std::string(line.name) + " = { frames = ( " + line.frames +
             " ) time = " + std::to_string(pace.*line.time) + " }\n";
    return s;
}

// Actions that come in three numbered variants (dieRight1..dieRight3), the variants of each
// number together.
std::string numberedActions(const Pace& pace, std::initializer_list<ActionLine> lines) {
    std::string s;
    for (int i = 1; i <= 3; ++i)
        for (const ActionLine& line : lines) {
            // Kept in a variable because ActionLine holds only a pointer to the name, which must
            // stay valid while actions() runs. The order is dieRight1, dieLeft1, dieRight2 and so
            // on.
            const std::string name = line.name + std::to_string(i);
            s += actions(pace, {{name.c_str(), line.frames, line.time}});
        }
    return s;
}

// The frame numbers belong with the Grubler entry of kPoseShapes: the highest used here is 19, and
// that clip has 23 frames. An action with a higher number than the clip holds needs the entry
// raised too.
std::string heroSection(const Pace& pace) {
    return "Grubler = { actions = {\n" +
           actions(pace, {{"stepRight", "1 2 3", &Pace::step},
                          {"stepLeft", "5 6 7", &Pace::step},
                          {"turnToRight", "0", &Pace::turn},
                          {"turnToLeft", "4", &Pace::turn},
                          {"stepUp", "18 19", &Pace::heroClimb},
                          {"digRight", "8 9 10 11 12", &Pace::step},
                          {"digLeft", "8 9 10 11 12", &Pace::step},
                          {"fillRight", "13 14 15 16 17", &Pace::step},
                          {"fillLeft", "13 14 15 16 17", &Pace::step},
                          {"fallDownRight", "2", &Pace::step},
                          {"fallDownLeft", "6", &Pace::step},
                          {"standUpRight", "0 1 0", &Pace::heroClimb},
                          {"standUpLeft", "4 5 4", &Pace::heroClimb}}) +
           numberedActions(pace, {{"dieRight", "0", &Pace::step}, {"dieLeft", "4", &Pace::step}}) +
           "} }\n";
}

// The monster kinds share one set of actions.
std::string monsterSection(const Pace& pace, const std::string& name, const std::string& cost) {
    // The cost comes as text so that it can be one number or a list such as "( 20 30 40 )". Frames
    // go up to 5, which fits the 6 frames of every monster in kPoseShapes.
    return name + " = { cost = " + cost +
           " poses = { standRight = 0 standLeft = 1 standBack = 2 standFace = 3 }\n"
           "actions = {\n" +
           actions(pace, {{"stepRight", "0 1", &Pace::step},
                          {"stepLeft", "0 1", &Pace::step},
                          {"turnToRight", "0", &Pace::turn},
                          {"turnToLeft", "1", &Pace::turn},
                          {"stepUp", "2", &Pace::turn},
                          {"stepDown", "2", &Pace::turn},
                          {"hangInHoleLeft", "4 5", &Pace::hang},
                          {"hangInHoleRight", "4 5", &Pace::hang}}) +
           numberedActions(
               pace, {{"fallDownLeft", "4", &Pace::step}, {"fallDownRight", "4", &Pace::step}}) +
           actions(pace, {{"standUpRight", "0 1 2", &Pace::monsterStandUp},
                          {"standUpLeft", "0 1 2", &Pace::monsterStandUp},
                          {"dieRight", "5", &Pace::step},
                          {"dieLeft", "5", &Pace::step}}) +
           "} }\n";
}

// Only the cup and the heart have a relaxTime, each taken from the Pace. The costs and forces are
// fixed here, so a test that expects a score or a force depends on these numbers.
std::string widgetSections(const Pace& pace) {
    return "Sandwich = { cost = 5 forceAddition = 20 }\n"
           "Diamond = { cost = 50 forceAddition = 0 }\n"
           "Cup = { cost = 7 forceAddition = 30 relaxTime = " +
           std::to_string(pace.cupRelax) + " actions = {\n" +
           actions(pace, {{"steam", "0 1 2", &Pace::step}}) + "} }\n" +
           "Heart = { cost = 100 relaxTime = " + std::to_string(pace.heartRelax) +
           " actions = {\n" + actions(pace, {{"tick", "0 1", &Pace::step}}) + "} }\n" +
           "Ghost = { cost = 25 forceAddition = 10 actions = {\n" +
           actions(pace, {{"appearance", "0 1", &Pace::step},
                          {"standOnPlace", "2", &Pace::step},
                          {"stepRight", "2 3", &Pace::step},
                          {"stepLeft", "2 3", &Pace::step}}) +
           "} }\n";
}

// Size in pixels and number of frames of one pose clip.
struct ClipShape {
    const char* name;
    int width, height, frames;
    bool cell;  // a tile or a staircase: keeps its size among dots
};

// Every name of the clip library, with the sizes and frame counts the actors rely on.
const ClipShape kPoseShapes[] = {
    {"Tile", 28, 18, 4, true},
    {"TileUnv", 28, 18, 1, true},
    {"TileUp", 28, 18, 2, true},
    {"TileDown", 28, 18, 1, true},
    {"Staircase1", 20, 96, 1, true},
    {"Staircase2", 20, 210, 1, true},
    {"Staircase3", 20, 324, 1, true},
    {"Grubler", 38, 50, 23, false},
    {"SimpleMonster1", 38, 46, 6, false},
    {"SimpleMonster2", 38, 46, 6, false},
    {"SimpleMonster3", 38, 46, 6, false},
    {"MutableMonster1", 38, 46, 6, false},
    {"MutableMonster2", 38, 46, 6, false},
    {"MutableMonster3", 38, 46, 6, false},
    {"UnvulnerableMonster", 38, 46, 6, false},
    {"BottleTop", 20, 102, 1, false},
    {"BottleBottom", 20, 10, 1, false},
    {"Liquid", 16, 100, 1, false},
    {"Face", 8, 8, 1, false},
    {"TileShadow", 8, 8, 1, false},
    {"Sandwich", 46, 35, 2, false},
    {"Heart", 10, 32, 2, false},
    {"Cup", 40, 48, 3, false},
    {"Diamond", 46, 35, 2, false},
    {"Ghost", 40, 55, 4, false},
    {"Digit", 20, 26, 10, false},
    {"Face2", 8, 8, 1, false},
    {"Face3", 8, 8, 1, false},
    {"Face4", 8, 8, 1, false},
    {"Face5", 8, 8, 1, false},
    {"Face6", 8, 8, 1, false},
};

// Fills all three bytes of each pixel with the same value, so colour must fit in a byte. Such a
// pixel can never equal the key ff00ff, whose bytes differ. The size_t cast makes the
// multiplication run in the wider type.
ClipBitmapData block(int width, int height, int colour) {
    ClipBitmapData bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.key = 0xff00ff;
    bitmap.bgrTopDown.assign(size_t(width) * height * 3, uint8_t(colour));
    return bitmap;
}

// Frame f shows a bitmap of its own, of a colour of its own.
ClipData poseClip(int width, int height, int frames) {
    // Colours start at 10 and rise by one per frame, so a test can tell from the pixels which
    // frame is shown. The longest clip, with 23 frames, ends at 32.
    ClipData clip;
    clip.framesPerSecond = 5;
    for (int f = 0; f < frames; ++f) {
        clip.bitmaps.push_back(block(width, height, 10 + f));
        ClipFrameData frame;
        frame.bitmap = f;
        clip.frames.push_back(frame);
    }
    return clip;
}

// Does not create the CLP folder; both callers do so before their first clip.
bool writeClip(const std::filesystem::path& dataDir, const std::string& name, const ClipData& clip,
               std::string& error) {
    return writeClipFile((dataDir / "CLP" / (name + ".clp")).string(), clip, error);
}

}  // namespace

// Without a window the clock stands at 0.
uint32_t QuietServices::clipClock() const {
    return window ? window->clipClock() : 0;
}

// The extra text goes in just before the last brace, so it adds entries at the top level beside
// the sections. Sound is empty but must be there, as start-up fails with "Parameter not found"
// when the key is absent.
std::string parameterText(const Pace& pace, const std::string& extra) {
    return "{\nGame = { fps = 50 widgetAppearTime = " + std::to_string(pace.widgetAppearTime) +
           " }\n" + "ForceScreen = { initialValue = 100 expenceTime = 120 }\n" + heroSection(pace) +
           monsterSection(pace, "SimpleMonster", "10") +
           monsterSection(pace, "MutableMonster", "( 20 30 40 )") +
           monsterSection(pace, "UnvulnerableMonster", "0") + widgetSections(pace) +
           "Sound = { }\n" + extra + "\n}\n";
}

// With Figures::Dots the figures shrink to 4 by 4 pixels, while tiles and staircases keep their
// real size. Frame counts stay the same either way, so the actions still find their frames. Stops
// at the first clip that cannot be written, leaving the earlier ones in the folder.
bool writePoseClips(const std::filesystem::path& dataDir, Figures figures, std::string& error) {
    std::filesystem::create_directories(dataDir / "CLP");
    for (const ClipShape& shape : kPoseShapes) {
        const bool dot = figures == Figures::Dots && !shape.cell;
        const ClipData clip = poseClip(dot ? 4 : shape.width, dot ? 4 : shape.height, shape.frames);
        if (!writeClip(dataDir, shape.name, clip, error)) return false;
    }
    return true;
}

bool loadPoseClips(const std::string& scratchName, Figures figures, std::string& error) {
    // Removed however the loading ends, a clip the library refuses included.
    const testsupport::ScratchFolder dir(scratchName);
    // Leaves before the data directory is changed, so a failed write loads nothing.
    if (!writePoseClips(dir.path(), figures, error)) return false;
    setDataDirectory(dir.path().string());
    while (loadNextClip()) {
    }
    return true;
}

// Takes its names from the library itself, so the set follows the library when clips are added.
// The name in skip is left out, which gives a folder with exactly that clip missing. All frames of
// a clip show the same bitmap; only the colour, 40 + i, tells one clip from another.
bool writeBlockClips(const std::filesystem::path& dataDir, const std::string& skip,
                     int frameCount) {
    std::filesystem::create_directories(dataDir / "CLP");
    for (int i = 0; i < kClipCount; ++i) {
        const std::string name = clipNameAt(i);
        if (name == skip) continue;
        // Tests for a name beginning with "Tile", so TileShadow gets the tile size too, unlike its
        // 8 by 8 pixels in kPoseShapes.
        const bool tile = name.rfind("Tile", 0) == 0;
        ClipData clip;
        clip.framesPerSecond = 10;
        clip.bitmaps.push_back(block(tile ? 28 : 24, tile ? 18 : 48, 40 + i));
        for (int f = 0; f < frameCount; ++f) {
            ClipFrameData frame;
            frame.bitmap = 0;
            clip.frames.push_back(frame);
        }
        std::string error;
        if (!writeClip(dataDir, name, clip, error)) return false;
    }
    return true;
}

bool loadBlockClips(const std::string& scratchName) {
    bool written = false;
    {
        // The clips are in memory once loaded; the folder they came from goes.
        const testsupport::ScratchFolder dir(scratchName);
        written = writeBlockClips(dir.path());
        if (written) {
            setDataDirectory(dir.path().string() + "/");
            while (loadNextClip()) {
            }
        }
    }
    // Runs whether or not the writing worked, so the data directory no longer names a folder that
    // is gone.
    setDataDirectory("");
    return written;
}

// Even numbers press a control and the following odd number releases it: 4 is startDig and 5 is
// stopDig. Anything below 0 or above 11 ends up as 11, holdDown.
void pressKey(Grubler& hero, int key) {
    // Each control pressed, then released; any other key holds the way down.
    static void (Grubler::*const kControls[])() = {
        &Grubler::moveRight, &Grubler::stopRight, &Grubler::moveLeft,  &Grubler::stopLeft,
        &Grubler::startDig,  &Grubler::stopDig,   &Grubler::startFill, &Grubler::stopFill,
        &Grubler::climbUp,   &Grubler::holdUp,    &Grubler::climbDown, &Grubler::holdDown,
    };
    const int count = int(std::size(kControls));
    (hero.*kControls[key >= 0 && key < count ? key : count - 1])();
}

// The keys depend only on the level number, so a run can be repeated exactly. The added 1 matters:
// this generator turns a seed of 0 into 1, which would give levels 0 and 1 the same keys. keyEvery
// must not be 0, as it divides the tick; with 5, keys come at ticks 0, 5, 10 and so on.
void playWithRandomKeys(GameField& field, int ticks, int keyEvery) {
    // The keys come from a generator of their own, so they neither take numbers from the
    // world's nor depend on what ran before.
    std::minstd_rand keys(static_cast<unsigned>(field.levelNumber) + 1u);
    for (int t = 0; t < ticks; ++t) {
        // The 12 has to match the number of entries in kControls: a smaller one would leave
        // controls untried, a larger one would favour holdDown. The key goes in before the hero's
        // tick, so it takes effect in the same round, and the hero is looked up anew for each
        // step.
        if (t % keyEvery == 0 && heroObject) pressKey(*heroObject, int(keys() % 12));
        if (heroObject) heroObject->tick(0);
        if (currentField != &field) break;  // nothing switches levels in a tiny world
        field.tick(0);
    }
}

}  // namespace tinyworld
