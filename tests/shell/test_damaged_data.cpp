// The whole program on the headless desktop over data folders that a damaged disk or a hostile
// user left behind: clips that dispose of themselves, files that are pipes or devices, files
// and values far too large, sound names that point out of the data folder. Each row spoils a
// private copy of the shipped data; the program must end with the row's exit code and the
// row's words in its message, after a few seconds of play when it gets that far, without
// hanging, crashing or reading what is not its own (the sanitizer build checks memory).
//
// Loading fills process-wide tables once, so each row needs a program of its own: CTest runs
// every row in its own process, and a row that finds the data already loaded skips.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "data/DataFile.h"
#include "engine/ClipFile.h"
#include "engine/ClipWriter.h"
#include "engine/Entry.h"
#include "engine/OClip.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/Game.h"
#include "ui/Sound.h"
#include "world/ClipLibrary.h"
#include "world/GameSpace.h"

namespace {

namespace fs = std::filesystem;
using shelltest::DataDir;

bool freshProgram() {
    return clipLoadPosition() == 0 && gameSpace == nullptr;
}

// The data folder's CLP as a folder of links, so that single clips can be replaced.
void ownClipFolder(DataDir& d) {
    if (fs::is_directory(fs::symlink_status(d.path / "CLP"))) return;
    d.hide("CLP");
    fs::create_directories(d.path / "CLP");
    for (const auto& entry : fs::directory_iterator(fs::path(GRUBLER_BUILD_DIR) / "CLP"))
        fs::create_symlink(entry.path(), d.path / "CLP" / entry.path().filename());
}

// The shipped clip `name` again, with the dispose command on every frame.
void disposingClip(DataDir& d, const std::string& name) {
    ownClipFolder(d);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(std::string(GRUBLER_BUILD_DIR) + "/CLP/" + name + ".clp", bytes));
    ClipData clip;
    std::string error;
    ASSERT_TRUE(readClip(bytes.data(), bytes.size(), clip, error)) << error;
    for (ClipFrameData& frame : clip.frames) frame.commands = {OClip::cmdRelease};
    fs::remove(d.path / "CLP" / (name + ".clp"));
    ASSERT_TRUE(writeClipFile((d.path / "CLP" / (name + ".clp")).string(), clip, error)) << error;
}

void putInt(std::string& bytes, size_t at, int32_t v) {
    std::memcpy(&bytes[at], &v, 4);
}

// A clip file of one frame of w x h pixels; the rows are a hole in the file, read as zeros.
void hugeFrameClip(DataDir& d, const std::string& name, int32_t w, int32_t h) {
    ownClipFolder(d);
    const int32_t stride = ((w * 24 + 31) / 32) * 4;
    const int32_t recordSize = 16 + stride * h;
    std::string head(32 + 12 + 32 + 16, '\0');
    putInt(head, 0, 137);
    putInt(head, 8, 12 + 32);  // directory: one bitmap entry, one frame entry
    putInt(head, 24, 1);
    putInt(head, 28, 1);
    putInt(head, 32, 32 + 12 + 32);  // the record follows the directory
    putInt(head, 36, recordSize);
    head[40] = 1;  // a bitmap
    putInt(head, 76, w);
    putInt(head, 80, h);
    head[88] = head[89] = head[90] = 8;
    const fs::path file = d.path / "CLP" / (name + ".clp");
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << head;
    fs::resize_file(file, head.size() + size_t(stride) * size_t(h));
}

// The shipped Params.dat with `from` replaced by `to`.
void editParams(DataDir& d, const std::string& from, const std::string& to) {
    std::string text;
    ASSERT_TRUE(readDataFile(std::string(GRUBLER_BUILD_DIR) + "/Params.dat", text));
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    d.hide("Params.dat");
    writeDataFile(d.file("Params.dat"), text);
}

void fifoAt(DataDir& d, const std::string& name) {
    if (fs::exists(fs::symlink_status(d.path / name))) d.hide(name);
    ASSERT_EQ(::mkfifo(d.file(name).c_str(), 0600), 0);
}

void deviceAt(DataDir& d, const std::string& name) {
    if (fs::exists(fs::symlink_status(d.path / name))) d.hide(name);
    fs::create_symlink("/dev/zero", d.path / name);
}

struct Damage {
    const char* name;
    std::function<void(DataDir&)> spoil;
    int exitCode;
    // Words of the message box, or of standard error when the program goes on (where the game
    // also writes what it tells the player over itself); empty: none.
    std::vector<std::string> words;
    // What else must hold once the program has ended.
    std::function<void(DataDir&)> check = [](DataDir&) {};
};

const std::string valueOutside = "Error: 'Value 2147483647 is outside ";

const Damage damages[] = {
    // 2: a clip that disposes of itself takes its sprite away and nothing else.
    {"HeroClipDisposesOfItself", [](DataDir& d) { disposingClip(d, "Grubler"); }, 0, {}},
    {"MonsterClipDisposesOfItself", [](DataDir& d) { disposingClip(d, "SimpleMonster1"); }, 0, {}},
    {"LiquidClipDisposesOfItself", [](DataDir& d) { disposingClip(d, "Liquid"); }, 0, {}},
    {"DigitClipDisposesOfItself", [](DataDir& d) { disposingClip(d, "Digit"); }, 0, {}},
    {"TileClipDisposesOfItself", [](DataDir& d) { disposingClip(d, "Tile"); }, 0, {}},
    // 3: what is not a regular file is never read, and never waited on.
    {"ParametersArePipe",
     [](DataDir& d) { fifoAt(d, "Params.dat"); },
     1,
     {"Parameters file read error"}},
    {"ParametersAreEndlessDevice",
     [](DataDir& d) { deviceAt(d, "Params.dat"); },
     1,
     {"Parameters file read error"}},
    {"SavedGameIsPipe",
     [](DataDir& d) { fifoAt(d, "state.dat"); },
     0,
     {"The saved game state.dat could not be read: it is not a regular file", "state.dat.bad"},
     [](DataDir& d) {
         EXPECT_TRUE(fs::is_fifo(fs::symlink_status(d.path / "state.dat.bad")));
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d.path / "state.dat")));
     }},
    {"SavedGameIsEndlessDevice",
     [](DataDir& d) { deviceAt(d, "state.dat"); },
     0,
     {"The saved game state.dat could not be read: it is not a regular file", "state.dat.bad"},
     [](DataDir& d) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d.path / "state.dat.bad")));
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d.path / "state.dat")));
     }},
    {"ClipIsPipe",
     [](DataDir& d) {
         ownClipFolder(d);
         fifoAt(d, "CLP/Heart.clp");
     },
     1,
     {"Could not read clip: File '", "/CLP/Heart.clp' load error: it is not a regular file"}},
    // 5: sizes that would take the machine's memory.
    {"WaveOfAGigabyte",
     [](DataDir& d) {
         d.hide("knock.wav");
         std::ofstream(d.file("knock.wav"), std::ios::binary) << "RIFF";
         fs::resize_file(d.path / "knock.wav", std::uintmax_t(1) << 30);
     },
     0,
     {"Sound 'knock'", "knock.wav", "larger than 16777216 bytes"},
     [](DataDir&) { EXPECT_FALSE(soundLoaded("knock")); }},
    {"ClipFrameOfTooManyPixels",
     [](DataDir& d) { hugeFrameClip(d, "Tile", 2100, 2100); },
     1,
     {"Could not read clip: File '",
      "/CLP/Tile.clp' load error: it holds no picture the game can read"}},
    {"TickRateHuge",
     [](DataDir& d) { editParams(d, "fps = 50", "fps = 2147483647"); },
     1,
     {valueOutside + "1 to 200'; key 'Game:fps'"}},
    {"TickRateOfTwentyDigits",
     [](DataDir& d) { editParams(d, "fps = 50", "fps = 99999999999999999999"); },
     1,
     {"Error: 'Value 99999999999999999999 is outside 1 to 200'; key 'Game:fps' (line "}},
    {"ParametersNestedTooDeep",
     [](DataDir& d) {
         std::string deep;
         for (int i = 0; i < 50000; ++i) deep += "k = { ";
         editParams(d, "fps = 50", "fps = 50 " + deep);
     },
     1,
     {"Params load error: 'sections nested deeper than 32' (line ", "key 'Game:k:k:k"}},
    {"ActionTimeHuge",
     [](DataDir& d) {
         editParams(d, "stepRight = { frames = ( 1 2 3 0 ) time = 16 }",
                    "stepRight = { frames = ( 1 2 3 0 ) time = 2147483647 }");
     },
     1,
     {valueOutside + "0 to 6000'; key 'Grubler:actions:stepRight:time'"}},
    // 6: values whose arithmetic would overflow.
    {"StrengthTimeHuge",
     [](DataDir& d) { editParams(d, "expenceTime = 200", "expenceTime = 2147483647"); },
     1,
     {valueOutside + "1 to 86400'; key 'ForceScreen:expenceTime'"}},
    {"StrengthStartHuge",
     [](DataDir& d) { editParams(d, "initialValue = 100", "initialValue = 2147483647"); },
     1,
     {valueOutside + "0 to 100'; key 'ForceScreen:initialValue'"}},
    {"WidgetTimeHuge",
     [](DataDir& d) { editParams(d, "widgetAppearTime = 15", "widgetAppearTime = 2147483647"); },
     1,
     {valueOutside + "0 to 3600'; key 'Game:widgetAppearTime'"}},
    {"StarCostHuge",
     [](DataDir& d) { editParams(d, "cost = ( 25 30 35 )", "cost = ( 2147483647 30 35 )"); },
     1,
     {valueOutside + "0 to 100000'; key 'Diamond:cost'"}},
    {"StrengthAdditionHuge",
     [](DataDir& d) { editParams(d, "forceAddition = 20", "forceAddition = 2147483647"); },
     1,
     {valueOutside + "-100 to 100'; key 'Sandwich:forceAddition'"}},
    // 7: a sound is a file of the data folder or silent.
    {"SoundNamesOutsideTheDataFolder",
     [](DataDir& d) {
         const std::string shipped = std::string(GRUBLER_BUILD_DIR) + "/knockBreak.wav";
         // A copy one folder up, where "../" would reach.
         fs::copy_file(shipped, d.path.parent_path() / (d.path.filename().string() + ".wav"),
                       fs::copy_options::overwrite_existing);
         editParams(d, "knock = knock.wav",
                    "knock = knock.wav up = ../" + d.path.filename().string() + ".wav absolute = " +
                        shipped + " doubled = \\\\knock.wav drive = C:knock.wav");
     },
     0,
     {},
     [](DataDir& d) {
         fs::remove(d.path.parent_path() / (d.path.filename().string() + ".wav"));
         for (const char* name : {"up", "absolute", "doubled", "drive"})
             EXPECT_FALSE(soundLoaded(name)) << name;
         EXPECT_TRUE(soundLoaded("knock"));
     }},
    // 9: a game window that cannot open is taken down again (the leak checker sees it).
    {"ParametersWithoutLevels",
     [](DataDir& d) {
         std::string text;
         ASSERT_TRUE(readDataFile(std::string(GRUBLER_BUILD_DIR) + "/Params.dat", text));
         const size_t levels = text.find("\n:::");
         ASSERT_NE(levels, std::string::npos);
         text.resize(levels + 1);
         d.hide("Params.dat");
         writeDataFile(d.file("Params.dat"), text);
     },
     1,
     {"Params.dat holds no levels"},
     [](DataDir& d) { EXPECT_FALSE(fs::exists(d.path / "state.dat")) << "nothing to save"; }},
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedData : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedData, EndsAsExpectedWithoutHangingOrCrashing) {
    if (!freshProgram()) GTEST_SKIP() << "needs a program of its own";
    const Damage& c = GetParam();
    platform::HeadlessBackend* desktop = shelltest::desktop();
    const size_t boxes = desktop->messageBoxes().size();
    DataDir data;
    c.spoil(data);

    // The player plays for a few seconds, walking and digging, then closes the window.
    ProgramWindows windows = gameProgramWindows();
    auto makeGame = windows.makeGame;
    bool gameMade = false;
    windows.makeGame = [makeGame, desktop, &gameMade]() {
        OWindow* w = makeGame();
        gameMade = true;
        const uint32_t now = desktop->nowMs();
        const std::pair<int, uint32_t> keys[] = {
            {platform::vk::Right, 200}, {'D', 900}, {platform::vk::Left, 1600}, {'F', 2400}};
        for (const auto& [key, at] : keys) {
            platform::Message m;
            m.type = platform::MessageType::KeyDown;
            m.window = w->windowId();
            m.code = key;
            desktop->injectAt(now + at, m);
            m.type = platform::MessageType::KeyUp;
            desktop->injectAt(now + at + 300, m);
        }
        platform::Message close;
        close.type = platform::MessageType::Close;
        close.window = w->windowId();
        desktop->injectAt(now + 4000, close);
        return w;
    };
    testing::internal::CaptureStderr();
    const int code = runProgram(windows);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(gameMade, c.exitCode == 0 || std::string(c.name) == "ParametersWithoutLevels");
    std::string said = errors;
    if (desktop->messageBoxes().size() > boxes) said = desktop->messageBoxes().back().text;
    EXPECT_EQ(desktop->messageBoxes().size(), boxes + (c.exitCode == 0 ? 0 : 1)) << said;
    for (const std::string& word : c.words) EXPECT_NE(said.find(word), std::string::npos) << said;
    c.check(data);
}

INSTANTIATE_TEST_SUITE_P(Folder, DamagedData, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
