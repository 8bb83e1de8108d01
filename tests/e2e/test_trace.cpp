// The game plays exactly as it did: a few recorded games are replayed on the headless desktop
// and, tick by tick, the hero, every monster, widget and ghost, the holes in the tiles and the
// game's counters are written down and compared with the trace stored in tests/e2e/traces/.
// A change of behaviour shows at the first tick where it happens, long before it changes how
// a game ends.
//
// A trace holds one line per tick and thing that changed in that tick ("<tick> <what> <state>",
// "-" for a thing that is gone), so that equal games give equal files; it is stored gzipped.
//
// GRUBLER_WRITE_TRACES=1 writes the traces of this build in place of the stored ones (after a
// change of the rules that is meant to change the games).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Widget.h"
#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/ReplayWindow.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"
#include "world/Tile.h"
#include "world/WorldRandom.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = GRUBLER_SOURCE_DIR;
const fs::path kTraces = kSource / "tests/e2e/traces";

// The recorded games traced: short ones, together every kind of monster, widgets, ghosts, a
// lost life and keys held through turns and climbs.
const std::vector<std::string> kGames = {
    "tests/e2e/replays/win-level-1.txt",
    "tests/e2e/replays/lose-a-life.txt",
    "tests/e2e/replays/held-keys.txt",
    "assets/solutions/05-dwarf-novice.txt",
    "assets/solutions/08-dwarf-colours-novice.txt",
    "assets/solutions/09-fire-novice.txt",
    "assets/solutions/11-ghost-hunt-novice.txt",
    "assets/solutions/13-red-dwarf-novice.txt",
};

std::string format(const char* f, double a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, f, a);
    return buffer;
}

// Where a sprite stands, exactly as the world keeps it, and which frame it shows.
std::string spriteState(const ClipState& clip) {
    if (!clip.exists()) return "no sprite";
    std::ostringstream s;
    s << format("%.17g", clip.x) << ',' << format("%.17g", clip.y) << " v"
      << format("%.17g", clip.vx) << ',' << format("%.17g", clip.vy) << " frame " << clip.current
      << (clip.stopped ? " stopped" : "");
    return s.str();
}

std::string actorState(const Actor& a) {
    std::ostringstream s;
    s << "f" << a.floor << " p" << a.position << ' ' << spriteState(a.clip);
    return s.str();
}

// Everything traced in one tick, by name.
std::map<std::string, std::string> snapshot(const OReplayWindow& window) {
    std::map<std::string, std::string> now;
    {
        std::ostringstream s;
        s << "state " << window.world.playState << " level " << gameSpace->currentLevel + 1
          << " score " << window.world.score << " lives " << window.world.livesLeft << " strength "
          << window.world.strengthPercent() << " timer " << window.world.levelTimer << " command "
          << window.world.pendingCommand << '/' << window.world.commandDelay;
        now["game"] = s.str();
    }
    {
        // The next draw of the random numbers stands for their whole state.
        WorldRandom copy = worldRandom();
        now["random"] = std::to_string(copy.next());
    }
    if (heroObject)
        now["hero"] = "s" + std::to_string(heroObject->heroState) +
                      (heroObject->dead ? " dead " : " ") + actorState(*heroObject);
    if (!currentField) return now;
    for (size_t i = 0; i < currentField->monsters.size(); ++i) {
        const Monster* m = currentField->monsters[i];
        now["monster" + std::to_string(i)] =
            std::string(m->name() ? m->name() : "?") + " s" + std::to_string(m->monsterState) +
            " hang " + std::to_string(m->hangTicksLeft) + ' ' + actorState(*m);
    }
    for (size_t i = 0; i < currentField->widgets.size(); ++i) {
        const Widget* w = currentField->widgets[i];
        now["widget" + std::to_string(i)] =
            std::string(w->name() ? w->name() : "?") + ' ' + actorState(*w);
    }
    now["reserve"] = std::to_string(currentField->reserveWidgets.size()) + " timer " +
                     std::to_string(currentField->widgetTimer);
    for (size_t i = 0; i < currentField->ghosts.size(); ++i)
        now["ghost" + std::to_string(i)] = actorState(*currentField->ghosts[i]);
    std::ostringstream cells;
    for (const auto& row : currentField->rows)
        for (const Cell* c : row)
            if (const auto* t = dynamic_cast<const Tile*>(c); t && (t->holeState || t->strokeTotal))
                cells << ' ' << c->floor << '.' << c->position << ':' << int(t->holeState) << '/'
                      << t->strokeTotal;
    now["holes"] = cells.str();
    return now;
}

// The replay window writing down what changed after every tick it plays.
class TracingReplay : public OReplayWindow {
  public:
    TracingReplay(const Recording& r, std::string& trace) : OReplayWindow(r), trace_(trace) {}

    void tick(uint32_t now) override {
        const int before = ticksRun();
        OReplayWindow::tick(now);
        if (ticksRun() == before) return;
        std::map<std::string, std::string> state = snapshot(*this);
        for (const auto& [name, text] : last_)
            if (!state.count(name)) trace_ += std::to_string(before) + ' ' + name + " -\n";
        for (const auto& [name, text] : state) {
            auto it = last_.find(name);
            if (it == last_.end() || it->second != text)
                trace_ += std::to_string(before) + ' ' + name + ' ' + text + '\n';
        }
        last_ = std::move(state);
    }

  private:
    std::string& trace_;
    std::map<std::string, std::string> last_;
};

// The trace of one recorded game as this build plays it.
std::string traceOf(const Recording& recording, std::string& error) {
    std::string trace;
    platform::HeadlessBackend* desktop = platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    ProgramWindows windows = gameProgramWindows();
    bool finished = false;
    windows.makeGame = [&]() -> OWindow* {
        auto* window = new TracingReplay(recording, trace);
        window->whenFinished = [&finished](const OReplayWindow&) { finished = true; };
        return window;
    };
    const int exitCode = runProgram(windows);
    if (!desktop->messageBoxes().empty())
        error = desktop->messageBoxes().front().text;
    else if (exitCode != 0)
        error = "the program ended with " + std::to_string(exitCode);
    else if (!finished)
        error = "the game window closed before the recorded end";
    return trace;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string traceName(const std::string& game) {
    return fs::path(game).stem().string() + ".trace.gz";
}

// The text of a gzipped file; false when it cannot be read whole.
bool readGzip(const fs::path& path, std::string& text) {
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in) return false;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    const bool whole = n == 0;
    gzclose(in);
    return whole;
}

bool writeGzip(const fs::path& path, const std::string& text) {
    gzFile out = gzopen(path.c_str(), "wb9");
    if (!out) return false;
    const bool written = gzwrite(out, text.data(), unsigned(text.size())) == int(text.size());
    return gzclose(out) == Z_OK && written;
}

class Trace : public ::testing::TestWithParam<std::string> {};

TEST_P(Trace, EveryTickPlaysAsStored) {
    if (!fs::exists(fs::path(GRUBLER_BUILD_DIR) / "Params.dat"))
        GTEST_SKIP() << "the game data is not built";
    Recording recording;
    std::string error;
    ASSERT_TRUE(recording.read((kSource / GetParam()).string(), error)) << error;
    setDataDirectory(GRUBLER_BUILD_DIR "/");
    const std::string trace = traceOf(recording, error);
    setDataDirectory("");
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(trace.empty());

    const fs::path stored = kTraces / traceName(GetParam());
    if (std::getenv("GRUBLER_WRITE_TRACES")) {
        fs::create_directories(kTraces);
        ASSERT_TRUE(writeGzip(stored, trace)) << "cannot write " << stored;
        GTEST_SKIP() << "wrote " << stored;
    }
    std::string want;
    ASSERT_TRUE(readGzip(stored, want))
        << "no stored trace " << stored << " (GRUBLER_WRITE_TRACES=1 writes it)";
    const std::vector<std::string> was = lines(want), is = lines(trace);
    for (size_t i = 0; i < std::max(was.size(), is.size()); ++i) {
        const std::string a = i < was.size() ? was[i] : "(the stored trace ends)";
        const std::string b = i < is.size() ? is[i] : "(the game ends)";
        ASSERT_EQ(a, b) << "the game changed at line " << i + 1 << " of " << stored;
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, Trace, ::testing::ValuesIn(kGames), [](const auto& info) {
    std::string n = fs::path(info.param).stem().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
