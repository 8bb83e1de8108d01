// replaytool: plays recorded games of Grubler on a desktop without a display, as fast as the
// world allows, and says how they ended.
//   replaytool run FILE              the level reached, score, lives and ticks of one recording
//   replaytool check [--complete] FILE...
//                                    every recording must reach its expected outcome and win
//                                    its level; --complete also wants one for every field of
//                                    every skill of Params.dat
// --data DIR names the game's data directory (default: the one above this program's folder).
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/Recording.h"
#include "engine/DataPath.h"
#include "shell/HeadlessReplay.h"
#include "world/GameSpace.h"

namespace {

namespace fs = std::filesystem;

const char* const kSkillNames[3] = {"Novice", "Expert", "Master"};

int usage() {
    std::fprintf(stderr,
                 "usage: replaytool [--data DIR] run FILE\n"
                 "       replaytool [--data DIR] check [--complete] FILE...\n");
    return 2;
}

// The build puts the tools in build/tools and the data in build.
void chooseDataDirectory(const std::string& given) {
    if (!given.empty()) {
        setDataDirectory(given);
        return;
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    for (const fs::path& dir : {self.parent_path().parent_path(), self.parent_path()})
        if (fs::exists(dir / "Params.dat")) {
            setDataDirectory(dir.string() + "/");
            return;
        }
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
    std::printf("%s\n", describe(result.outcome, result.ticks).c_str());
    const std::string wrong = mismatch(r, result.outcome);
    if (!wrong.empty()) {
        std::fprintf(stderr, "replaytool: %s: %s\n", path.c_str(), wrong.c_str());
        return 1;
    }
    return 0;
}

int check(const std::vector<std::string>& paths, bool complete) {
    int failures = 0;
    std::set<std::pair<int, int>> proven;  // (skill, level)
    for (const std::string& path : paths) {
        Recording r;
        std::string error;
        const std::string name = fs::path(path).filename().string();
        if (!r.read(path, error)) {
            std::fprintf(stderr, "FAIL %s: %s\n", name.c_str(), error.c_str());
            ++failures;
            continue;
        }
        const std::string field =
            "level " + std::to_string(r.level) + " (" + kSkillNames[r.skill] + ")";
        HeadlessReplayResult result = playRecordingHeadless(r);
        std::string wrong = result.ran ? mismatch(r, result.outcome) : result.error;
        if (wrong.empty() && !result.outcome.won) wrong = "the level is not won";
        if (!wrong.empty()) {
            std::fprintf(stderr, "FAIL %s, %s: %s (got %s)\n", field.c_str(), name.c_str(),
                         wrong.c_str(), describe(result.outcome, result.ticks).c_str());
            ++failures;
            continue;
        }
        proven.insert({r.skill, r.level});
        std::printf("ok   %s, %s: %s\n", field.c_str(), name.c_str(),
                    describe(result.outcome, result.ticks).c_str());
    }
    if (complete && gameSpace) {
        for (int skill = 0; skill < 3; ++skill)
            for (size_t i = 0; i < gameSpace->levels[skill].size(); ++i)
                if (!proven.count({skill, static_cast<int>(i) + 1})) {
                    std::fprintf(stderr, "FAIL level %zu (%s): no winning recording\n", i + 1,
                                 kSkillNames[skill]);
                    ++failures;
                }
    }
    if (failures) std::fprintf(stderr, "replaytool: %d recording(s) failed\n", failures);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string data;
    if (args.size() >= 2 && args[0] == "--data") {
        data = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return usage();
    chooseDataDirectory(data);
    if (args[0] == "run" && args.size() == 2) return run(args[1]);
    if (args[0] == "check" && args.size() >= 2) {
        bool complete = args[1] == "--complete";
        std::vector<std::string> paths(args.begin() + 1 + (complete ? 1 : 0), args.end());
        if (paths.empty()) return usage();
        return check(paths, complete);
    }
    return usage();
}
