// leveltool: reads a parameters file (the enciphered Params.dat or its plain text) as the
// game does and reports on its levels.
//   leveltool check FILE   one line per skill with its number of levels, or the game's error
//   leveltool lint FILE    playability problems of every field
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "tools/leveltool/LevelLint.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"

namespace {

const char* const kSkillNames[3] = {"Novice", "Expert", "Master"};

int usage() {
    std::fprintf(stderr,
                 "usage: leveltool check FILE   load the level set as the game does\n"
                 "       leveltool lint FILE    check every field for playability\n");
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
        throw GameFieldException("Parameters file read error");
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string command = argv[1];
    // The level text places a heart only for a player short of lives; check as a new game.
    gameValues.lives = 3;
    if (command == "check") return check(argv[2]);
    if (command == "lint") return lint(argv[2]);
    return usage();
}
