// replaytool: plays recorded games of Grubler on a desktop without a display, as fast as the
// world allows, and says how they ended.
//   replaytool run FILE              the level reached, score, lives and ticks of one recording
//                                    (any version of the format)
//   replaytool convert FILE OUT      plays FILE and writes the game it played to OUT in the
//                                    newest version (the hero's commands for the keys)
//   replaytool check [--complete | --note-missing] [--jobs N] FILE...
//                                    every recording must reach its expected outcome and win
//                                    its level; --complete also wants one for every field of
//                                    every skill of Params.dat (--note-missing only names
//                                    the fields without one); --jobs N replays N at once
// --data DIR names the game's data directory (default: the one above this program's folder);
// --levels PACK plays the recordings on a level pack (a folder of level files) instead of the
// game's own levels.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/GameFieldException.h"
#include "data/Recording.h"
#include "engine/DataPath.h"
#include "shell/HeadlessReplay.h"
#include "shell/LevelSetChoice.h"
#include "tools/ToolSupport.h"
#include "world/GameSpace.h"
#include "world/LevelPack.h"

namespace {

namespace fs = std::filesystem;

int usage() {
    std::fprintf(stderr,
                 "usage: replaytool [--data DIR] [--levels PACK] run FILE\n"
                 "       replaytool [--data DIR] [--levels PACK] convert FILE OUT\n"
                 "       replaytool [--data DIR] [--levels PACK] check [--complete | "
                 "--note-missing] [--jobs N] FILE...\n");
    return 2;
}

std::string describe(const Recording::Outcome& o, int ticks) {
    return "level " + std::to_string(o.level) + " score " + std::to_string(o.score) + " lives " +
           std::to_string(o.lives) + " ticks " + std::to_string(ticks) + " won " +
           (o.won ? "yes" : "no");
}

// What is wrong with a replay's end; empty when it is what the recording expects.
std::string mismatch(const Recording& r, const Recording::Outcome& got) {
    if (!r.hasExpect) return "";
    Recording::Outcome want = r.expect;
    if (!r.expectsWin) want.won = got.won;
    if (want == got) return "";
    return "expected level " + std::to_string(want.level) + " score " + std::to_string(want.score) +
           " lives " + std::to_string(want.lives) +
           (r.expectsWin ? std::string(" won ") + (want.won ? "yes" : "no") : "");
}

int run(const std::string& path) {
    Recording r;
    std::string error;
    if (!r.read(path, error)) {
        std::fprintf(stderr, "replaytool: %s\n", error.c_str());
        return 1;
    }
    HeadlessReplayResult result = playRecordingHeadless(r);
    if (!result.ran) {
        std::fprintf(stderr, "replaytool: %s: %s\n", path.c_str(), result.error.c_str());
        return 1;
    }
    // A first-version recording of a resumed game does not hold the points and lives it began
    // with: said, since its score may differ from the game that was recorded.
    std::printf("%s%s\n", describe(result.outcome, result.ticks).c_str(),
                r.resumed() ? " (a resumed game, played from 0 points and 3 lives)" : "");
    const std::string wrong = mismatch(r, result.outcome);
    if (!wrong.empty()) {
        std::fprintf(stderr, "replaytool: %s: %s\n", path.c_str(), wrong.c_str());
        return 1;
    }
    return 0;
}

int convert(const std::string& path, const std::string& out) {
    Recording r;
    std::string error;
    if (!r.read(path, error)) {
        std::fprintf(stderr, "replaytool: %s\n", error.c_str());
        return 1;
    }
    const HeadlessReplayResult result = playRecordingHeadless(r);
    if (!result.ran) {
        std::fprintf(stderr, "replaytool: %s: %s\n", path.c_str(), result.error.c_str());
        return 1;
    }
    // A recording that does not reach its own end is not written as if it did.
    if (const std::string wrong = mismatch(r, result.outcome); !wrong.empty()) {
        std::fprintf(stderr, "replaytool: %s: %s (got %s); nothing written\n", path.c_str(),
                     wrong.c_str(), describe(result.outcome, result.ticks).c_str());
        return 1;
    }
    if (!result.played.write(out, error)) {
        std::fprintf(stderr, "replaytool: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", describe(result.outcome, result.ticks).c_str());
    return 0;
}

// One replay's end as a worker process hands it back.
struct Checked {
    bool read = false;
    bool ran = false;
    Recording::Outcome outcome;
    int ticks = 0;
    int skill = 0, level = 0;
    char error[300] = {};
};

Checked checkOne(const std::string& path) {
    Checked c;
    Recording r;
    std::string error;
    if (!r.read(path, error)) {
        std::snprintf(c.error, sizeof c.error, "%s", error.c_str());
        return c;
    }
    c.read = true;
    c.skill = r.skill;
    c.level = r.level;
    HeadlessReplayResult result = playRecordingHeadless(r);
    c.ran = result.ran;
    c.outcome = result.outcome;
    c.ticks = result.ticks;
    std::string wrong = result.ran ? mismatch(r, result.outcome) : result.error;
    if (wrong.empty() && !result.outcome.won) wrong = "the level is not won";
    std::snprintf(c.error, sizeof c.error, "%s", wrong.c_str());
    return c;
}

// Replays the files, up to `jobs` at once in processes of their own, and reports in order.
int check(const std::vector<std::string>& paths, bool complete, bool missingNoted, int jobs) {
    std::vector<Checked> results(paths.size());
    const bool started = tools::runInChildren<Checked>(
        paths.size(), jobs, [&paths](size_t i) { return checkOne(paths[i]); },
        [&results](size_t i, const Checked& c, bool ok) {
            results[i] = c;
            if (!ok)
                std::snprintf(results[i].error, sizeof c.error, "the replay ended without a word");
        });
    if (!started) return 1;
    int failures = 0;
    std::set<std::pair<int, int>> proven;  // (skill, level)
    for (size_t i = 0; i < paths.size(); ++i) {
        const Checked& c = results[i];
        const std::string name = fs::path(paths[i]).filename().string();
        if (!c.read) {
            std::fprintf(stderr, "FAIL %s: %s\n", name.c_str(), c.error);
            ++failures;
            continue;
        }
        const std::string field =
            "level " + std::to_string(c.level) + " (" + tools::kSkillNames[c.skill] + ")";
        if (c.error[0]) {
            std::fprintf(stderr, "FAIL %s, %s: %s (got %s)\n", field.c_str(), name.c_str(), c.error,
                         describe(c.outcome, c.ticks).c_str());
            ++failures;
            continue;
        }
        proven.insert({c.skill, c.level});
        std::printf("ok   %s, %s: %s\n", field.c_str(), name.c_str(),
                    describe(c.outcome, c.ticks).c_str());
    }
    if (complete || missingNoted) {
        GameSpace space;
        try {
            space.load("Params.dat");
        } catch (const GameFieldException& e) {
            std::fprintf(stderr, "FAIL Params.dat: %s\n", e.message().c_str());
            return 1;
        }
        for (int skill = 0; skill < 3; ++skill)
            for (size_t i = 0; i < space.levels[skill].size(); ++i)
                if (!proven.count({skill, static_cast<int>(i) + 1})) {
                    std::fprintf(stderr, "%s level %zu (%s): no winning recording\n",
                                 complete ? "FAIL" : "note:", i + 1, tools::kSkillNames[skill]);
                    if (complete) ++failures;
                }
    }
    if (failures) std::fprintf(stderr, "replaytool: %d field(s) not proven winnable\n", failures);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // "ok" lines go to standard output and failures to standard error: written a line at a
    // time, they stay whole and in order in a build log, where both go to one pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string data;
    std::string pack;
    while (args.size() >= 2 && (args[0] == "--data" || args[0] == "--levels")) {
        (args[0] == "--data" ? data : pack) = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return usage();
    tools::chooseDataDirectory(data);
    if (!pack.empty()) {
        // A pack that does not read is told here; the game would go on with its own levels.
        try {
            GameSpace parameters;
            parameters.load("Params.dat");
            readLevelPack(pack);
        } catch (const GameFieldException& e) {
            std::fprintf(stderr, "replaytool: %s\n", e.message().c_str());
            return 1;
        }
        chooseLevelPack(pack);
    }
    if (args[0] == "run" && args.size() == 2) return run(args[1]);
    if (args[0] == "convert" && args.size() == 3) return convert(args[1], args[2]);
    if (args[0] == "check") {
        bool complete = false, missingNoted = false;
        int jobs = 1;
        std::vector<std::string> paths;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--complete")
                complete = true;
            else if (args[i] == "--note-missing")
                missingNoted = true;
            else if (args[i] == "--jobs" && i + 1 < args.size())
                jobs = std::max(1, std::atoi(args[++i].c_str()));
            else
                paths.push_back(args[i]);
        }
        if (paths.empty()) return usage();
        return check(paths, complete, missingNoted, jobs);
    }
    return usage();
}
