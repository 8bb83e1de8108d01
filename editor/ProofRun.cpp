/*
 * Runs the solver as a separate program on a pack's levels and collects what it reports. start
 * builds a scratch data folder and launches the solver; poll is then called again and again, and
 * take turns each output line into a proof or keeps it as other text. The scratch folder has to
 * last as long as the solver runs, so it is removed when poll finds the solver ended, on cancel,
 * or when start fails. Proofs stay in results_ until the next start.
 */
#include "editor/ProofRun.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "data/DataFile.h"
#include "data/Recording.h"
#include "data/SafeFile.h"
#include "engine/DataPath.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;

namespace {

const char* const kSkillWords[3] = {"Novice", "Expert", "Master"};
const char* const kSkillFileWords[3] = {"novice", "expert", "master"};

// The match is exact, capitals included: "Expert" gives 1, "expert" gives -1.
int skillOfWord(const char* word) {
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(word, kSkillWords[i]) == 0) return i;
    return -1;
}

}  // namespace

ProofRun::~ProofRun() {
    cancel();
}

// Takes the first of the three places, relative to the program's folder, that holds a regular file
// which may be executed; an empty string means there is none.
std::string ProofRun::solverProgram() {
    std::error_code ec;
    for (const char* place : {"solver", "tools/solver", "../tools/solver"}) {
        const fs::path p = fs::path(programDirectory()) / place;
        if (fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return "";
}

// Reads "level 3 Expert won in 812 ticks, 2 holes, closest 14 px; 90 worlds, 5000 ticks searched,
// 4 rounds, 1.5 s -> a.rec" as level 3, skill 1, 812 ticks, 90 worlds, 1.5 seconds and recording
// "a.rec". `proof` is left alone when the line does not fit.
bool ProofRun::parseSolverLine(const std::string& line, FieldProof& proof) {
    int level = 0;
    char skill[16] = {};
    int consumed = 0;
    if (std::sscanf(line.c_str(), "level %d %15s %n", &level, skill, &consumed) != 2) return false;
    if (skillOfWord(skill) < 0 || consumed == 0) return false;
    FieldProof p;
    p.level = level;
    p.skill = skillOfWord(skill);
    const char* rest = line.c_str() + consumed;
    int holes = 0, closest = 0, rounds = 0;
    long long searched = 0;
    int arrow = 0;
    // sscanf does not count %n, so seven values are the full number; `arrow` above 0 shows that
    // the text up to the path matched as well.
    if (std::sscanf(rest,
                    "won in %d ticks, %d holes, closest %d px; %lld worlds, %lld ticks searched, "
                    "%d rounds, %lf s -> %n",
                    &p.ticks, &holes, &closest, &p.worlds, &searched, &rounds, &p.seconds,
                    &arrow) >= 7 &&
        arrow > 0) {
        p.won = true;
        p.recording = rest + arrow;
    } else if (std::strncmp(rest, "NOT SOLVED: ", 12) == 0) {
        std::string text = rest + 12;
        // Searched from the end, as the reason may hold brackets itself. "time up (90 worlds, 4
        // rounds, 60 s)" leaves the note "time up".
        const size_t open = text.rfind(" (");
        if (open != std::string::npos) {
            std::sscanf(text.c_str() + open, " (%lld worlds, %d rounds, %lf s)", &p.worlds, &rounds,
                        &p.seconds);
            text.resize(open);
        }
        p.note = text;
    } else {
        return false;
    }
    proof = p;
    return true;
}

bool ProofRun::start(const std::string& levelText, const std::string& packName,
                     const std::vector<std::string>& names,
                     const std::vector<std::pair<int, int>>& fields, const std::string& outDir,
                     int jobs, std::string& error) {
    // Comes before the reset, since stopping a run still going sets cancelled_.
    cancel();
    results_.clear();
    other_.clear();
    cancelled_ = false;
    packName_ = packName;
    packHash_ = levelTextHash(levelText);
    const std::string solver = solverProgram();
    if (solver.empty()) {
        error = "the solver is not there beside the game (it comes with a build of the game)";
        return false;
    }
    std::string params;
    if (!readDataFile(resolveDataPath("Params.dat"), params)) {
        error = "Parameters file read error";
        return false;
    }
    // mkdtemp writes the folder's name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/grubler-proof-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = std::string("cannot make a scratch folder: ") + std::strerror(errno);
        return false;
    }
    scratch_ = pattern;
    // The scratch data: the game's own files, but a Params.dat of the levels to prove.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDirectory(), ec)) {
        const std::string name = entry.path().filename().string();
        // Params.dat is written anew below; the other two are not linked, so the scratch folder
        // does not lead to the game's own.
        if (name == "Params.dat" || name == "state.dat" || name == "table.dat") continue;
        fs::create_symlink(entry.path(), fs::path(scratch_) / name, ec);
    }
    // The solver names its recordings after the level files of a folder.
    const fs::path namesDir = fs::path(scratch_) / "names";
    fs::create_directory(namesDir, ec);
    // The files are empty because their names are what counts; `names` come without ".txt".
    for (const std::string& name : names)
        replaceFileContents((namesDir / (name + ".txt")).string(), "");
    try {
        // The game's own parameters followed by the levels to prove. An exception on the way ends
        // as an error text, with the scratch folder removed.
        if (!replaceFileContents((fs::path(scratch_) / "Params.dat").string(),
                                 packDataFile(parameterPart(params) + levelText, dataFileKey())))
            throw std::runtime_error("cannot write the scratch parameters");
    } catch (const std::exception& e) {
        error = e.what();
        removeScratch();
        return false;
    }
    fs::create_directories(outDir, ec);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", kFieldSeconds);
    std::vector<std::string> args = {"--data",   scratch_,
                                     "--out",    outDir,
                                     "--levels", namesDir.string(),
                                     "--jobs",   std::to_string(jobs),
                                     "--time",   seconds};
    // No fields means all of them. Otherwise each is two arguments: {2, 1} becomes "2" "expert".
    // The skill must be 0 to 2, as it indexes the words.
    if (fields.empty()) {
        args.push_back("all");
    } else {
        for (const auto& [level, skill] : fields) {
            args.push_back(std::to_string(level));
            args.push_back(kSkillFileWords[skill]);
        }
    }
    if (!solver_.start(solver, args, error)) {
        removeScratch();
        return false;
    }
    return true;
}

void ProofRun::take(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        FieldProof proof;
        if (parseSolverLine(line, proof)) {
            // The solver played the levels as the game's own; the recording names the pack.
            Recording found;
            std::string error;
            // A recording that cannot be read or rewritten does not drop the proof; it is still
            // listed as won.
            if (proof.won && found.read(proof.recording, error)) {
                found.packHash = packHash_;
                found.packName = packName_;
                found.write(proof.recording, error);
            }
            results_.push_back(proof);
        } else if (!line.empty())
            other_.push_back(line);
    }
}

bool ProofRun::poll() {
    take(solver_.readLines());
    if (solver_.running()) return true;
    // Read once more, because the solver may have written its last lines between the first read
    // and its end.
    take(solver_.readLines());
    removeScratch();
    return false;
}

// The solver is stopped before its data folder is taken away. With nothing running this just
// clears up, so the destructor and start can call it at any time.
void ProofRun::cancel() {
    if (solver_.running()) {
        cancelled_ = true;
        solver_.stop();
    }
    removeScratch();
}

void ProofRun::removeScratch() {
    if (scratch_.empty()) return;
    std::error_code ec;
    // remove_all deletes the links themselves and not what they point to, so the game's data files
    // stay.
    fs::remove_all(scratch_, ec);
    scratch_.clear();
}
