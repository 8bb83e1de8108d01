// leveltool: reads a parameters file (the enciphered Params.dat or its plain text) as the
// game does and reports on its levels.
//   leveltool check FILE   one line per skill with its number of levels, or the game's error
//   leveltool lint FILE    playability problems of every field
//   leveltool prove PACK --out DIR [--jobs N]
//                          searches a winning game for every field of a level pack (a folder
//                          of level files), N fields at once (default: one per processor):
//                          one line per field, the winning recordings in DIR, exit code 0
//                          only when every field is won
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "editor/LevelLint.h"
#include "editor/ProofRun.h"
#include "engine/DataPath.h"
#include "tools/ToolSupport.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"
#include "world/LevelPack.h"

namespace {

const char* const kSkillNames[3] = {"Novice", "Expert", "Master"};

int usage() {
    std::fprintf(stderr,
                 "usage: leveltool check FILE   load the level set as the game does\n"
                 "       leveltool lint FILE    check every field for playability\n"
                 "       leveltool prove PACK --out DIR [--jobs N]\n"
                 "                              win every field of a level pack\n");
    return 2;
}

// A parameter text is printable; an enciphered file is not.
bool looksLikeText(const std::string& bytes) {
    for (unsigned char c : bytes)
        if (c < 9 || (c > 13 && c < 32)) return false;
    return true;
}

// The deciphered text of the file; throws the game's own message when it cannot be read.
std::string readParameters(const std::string& path) {
    DataFileContent content = inspectDataFile(path);
    if (content.status == DataFileStatus::ok) return content.text;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open() || !looksLikeText(bytes) || bytes.empty())
        throw GameFieldException("Parameters file read error: '" + path + "' " +
                                 describeDataFile(content));
    return bytes;
}

void loadLevelSet(GameSpace& space, const std::string& path) {
    space.loadText(readParameters(path));
}

int check(const std::string& path) {
    GameSpace space;
    try {
        loadLevelSet(space, path);
        for (int skill = 0; skill < 3; ++skill) {
            for (GameField* field : space.levels[skill]) {
                field->build();
                field->clear();
            }
        }
    } catch (const GameFieldException& e) {
        std::printf("%s\n", e.message().c_str());
        return 1;
    }
    for (int skill = 0; skill < 3; ++skill)
        std::printf("%s: %zu levels\n", kSkillNames[skill], space.levels[skill].size());
    return 0;
}

int lint(const std::string& path) {
    GameSpace space;
    int problems = 0;
    try {
        loadLevelSet(space, path);
        if (space.levels[1].size() != space.levels[0].size() ||
            space.levels[2].size() != space.levels[0].size()) {
            std::printf("the level set is not whole groups of three fields: %zu, %zu, %zu\n",
                        space.levels[0].size(), space.levels[1].size(), space.levels[2].size());
            ++problems;
        }
        for (int skill = 0; skill < 3; ++skill)
            for (GameField* field : space.levels[skill])
                for (const std::string& problem : lintField(*field)) {
                    std::printf("Level %d (%s): %s\n", field->levelNumber, kSkillNames[skill],
                                problem.c_str());
                    ++problems;
                }
    } catch (const GameFieldException& e) {
        std::printf("%s\n", e.message().c_str());
        return 1;
    }
    if (problems > 0) return 1;
    std::printf("%zu fields, no problems\n",
                space.levels[0].size() + space.levels[1].size() + space.levels[2].size());
    return 0;
}

// The pack read against the game's parameters; exits with the pack's message when it does not
// read.
int prove(const std::vector<std::string>& args) {
    std::string pack, outDir, data;
    int jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--out" && hasValue)
            outDir = args[++i];
        else if (args[i] == "--jobs" && hasValue)
            jobs = std::atoi(args[++i].c_str());
        else if (args[i] == "--data" && hasValue)
            data = args[++i];
        else if (!args[i].empty() && args[i][0] != '-' && pack.empty())
            pack = args[i];
        else
            return usage();
    }
    if (pack.empty() || outDir.empty() || jobs < 1) return usage();
    tools::chooseDataDirectory(data);
    LevelPack levels;
    try {
        GameSpace parameters;
        parameters.load("Params.dat");
        levels = readLevelPack(pack);
    } catch (const GameFieldException& e) {
        std::fprintf(stderr, "leveltool: %s\n", e.message().c_str());
        return 1;
    }
    std::vector<std::string> names;
    for (const std::string& file : levels.files)
        names.push_back(std::filesystem::path(file).stem().string());
    ProofRun run;
    std::string error;
    if (!run.start(levels.levelText, levels.title, names, {}, outDir, jobs, error)) {
        std::fprintf(stderr, "leveltool: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu levels, %zu fields, each searched for at most %g s\n",
                levels.title.c_str(), levels.files.size(), 3 * levels.files.size(),
                ProofRun::kFieldSeconds);
    std::fflush(stdout);
    size_t told = 0, won = 0;
    auto tell = [&] {
        for (; told < run.results().size(); ++told) {
            const FieldProof& p = run.results()[told];
            if (p.won) {
                ++won;
                std::printf("level %3d %-6s won     %6d ticks %9lld worlds %6.1f s  %s\n", p.level,
                            tools::kSkillNames[p.skill], p.ticks, p.worlds, p.seconds,
                            p.recording.c_str());
            } else {
                std::printf("level %3d %-6s not won %6s       %9lld worlds %6.1f s  %s\n", p.level,
                            tools::kSkillNames[p.skill], "-", p.worlds, p.seconds, p.note.c_str());
            }
            std::fflush(stdout);
        }
    };
    while (run.poll()) {
        tell();
        run.wait(500);
    }
    tell();
    for (const std::string& line : run.otherLines())
        if (line.rfind("solver: ", 0) != 0) std::fprintf(stderr, "%s\n", line.c_str());
    const size_t fields = 3 * levels.files.size();
    std::printf("%zu of %zu fields won\n", won, fields);
    return won == fields && run.exitCode() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "prove")
        return prove(std::vector<std::string>(argv + 2, argv + argc));
    if (argc != 3) return usage();
    const std::string command = argv[1];
    if (command == "check") return check(argv[2]);
    if (command == "lint") return lint(argv[2]);
    return usage();
}
