// solver: finds a winning game for fields of Params.dat and writes it as a recording.
//   solver [options] LEVEL SKILL...  the fields named (SKILL: novice, expert, master or 0 to 2)
//   solver [options] all           every field of every skill
// Options:
//   --data DIR     the game's data directory (default: the one above this program's folder)
//   --out DIR      where the recordings go (default: the working directory)
//   --levels DIR   the level files, whose names (01-first-dig.txt) name the recordings
//                  (01-first-dig-novice.txt); without it, level-01-novice.txt
//   --csv FILE     the figures of every field searched, one line each
//   --costs FILE   the figures of an earlier search (as --csv writes them): the fields that
//                  took the most processor time then are searched first
//   --jobs N       fields searched at once (default: one per processor); with --fork,
//                  worlds run at once too
//   --threads N    threads walking the worlds of one field (default: one per processor, so
//                  that the fields searched last, alone, still use every processor)
//   --fork         every world a process of its own (ForkDriver), instead of copies in memory
//   --beam W       worlds kept after each round of the search (default 32)
//   --seed S       the seed of the world's random numbers (default 1)
//   --time S       seconds of searching one field before it is given up (default 300)
//   --rebase R     with --fork, rounds between two moves of the beam into fresh processes
//                  (default 10)
//   --best         for a field not won, the best world found goes to NAME-best.txt in the
//                  output directory: its keys, and where everything stood at its end
// Every recording found is played once more as the game would play it before it is kept.
#include <malloc.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/GameFieldException.h"
#include "data/Recording.h"
#include "engine/DataPath.h"
#include "tools/ToolSupport.h"
#include "tools/solver/ForkDriver.h"
#include "tools/solver/InProcessSearch.h"
#include "tools/solver/Search.h"
#include "tools/solver/SolverWindow.h"
#include "tools/solver/WinRecording.h"
#include "world/GameSpace.h"

namespace {

namespace fs = std::filesystem;

const char* const kSkillFileNames[3] = {"novice", "expert", "master"};

int usage() {
    std::fprintf(
        stderr,
        "usage: solver [--data DIR] [--out DIR] [--levels DIR] [--csv FILE] [--costs FILE]\n"
        "              [--jobs N] [--threads N] [--fork] [--beam W] [--seed S] [--time S]\n"
        "              [--rebase R] [--best] (LEVEL SKILL... | all)\n");
    return 2;
}

int skillOf(const std::string& s) {
    for (int i = 0; i < 3; ++i)
        if (s == kSkillFileNames[i] || s == tools::kSkillNames[i] || s == std::to_string(i))
            return i;
    return -1;
}

struct Job {
    int level = 0;
    int skill = 0;
    std::string path;
};

// What a worker sends back: the search's figures and whether the replay won.
struct Outcome {
    solver::FieldResult search;
    bool verified = false;
    char verifyNote[200] = {};
};

// The processor time of this process and of every process of it that has ended and been
// waited for (the worlds of its searches), user and system together.
double cpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage use{};
        if (getrusage(who, &use) != 0) continue;
        total += double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                 double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// The processor seconds (else the seconds) each field's search took, by its recording's file
// name, from the figures of an earlier search; empty when there are none.
std::map<std::string, double> earlierCosts(const std::string& path) {
    std::map<std::string, double> costs;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return costs;
    std::vector<std::string> header;
    std::stringstream names(line);
    for (std::string name; std::getline(names, name, ',');) header.push_back(name);
    auto column = [&](const char* name) {
        const auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : static_cast<int>(it - header.begin());
    };
    const int file = column("file");
    int cost = column("cpu_seconds");
    if (cost < 0) cost = column("seconds");
    if (file < 0 || cost < 0) return costs;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        if (static_cast<int>(cells.size()) <= std::max(file, cost)) continue;
        costs[cells[static_cast<size_t>(file)]] =
            std::atof(cells[static_cast<size_t>(cost)].c_str());
    }
    return costs;
}

// Searches one field and plays the recording found once more; runs in a process of its own.
Outcome runJob(const Job& job, uint32_t seed, const solver::SearchOptions& options,
               bool inProcess) {
    Outcome out;
    const double cpuAtStart = cpuSeconds();
    // A beam that lost every world tries again wider, within the time left for the field.
    solver::SearchOptions tried = options;
    if (!options.bestPath.empty())
        tried.bestPath = job.path.substr(0, job.path.size() - 4) + "-best.txt";
    double spent = 0;
    int64_t worlds = 0, ticks = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        tried.maxSeconds = options.maxSeconds - spent;
        out.search = inProcess
                         ? solver::solveFieldInProcess(job.level, job.skill, seed, job.path, tried)
                         : solver::solveField(job.level, job.skill, seed, job.path, tried);
        spent += out.search.seconds;
        worlds += out.search.worlds;
        ticks += out.search.ticksSimulated;
        if (out.search.solved || std::string(out.search.note) != "every way was lost" ||
            spent >= options.maxSeconds)
            break;
        tried.beamWidth *= 3;
    }
    out.search.seconds = spent;
    out.search.cpuSeconds = cpuSeconds() - cpuAtStart;
    out.search.worlds = worlds;
    out.search.ticksSimulated = ticks;
    if (!out.search.solved) return out;
    std::string why;
    if (!solver::confirmWin(job.path, why)) {
        std::snprintf(out.verifyNote, sizeof out.verifyNote, "%s", why.c_str());
        return out;
    }
    out.verified = true;
    return out;
}

// "--world DATA LEVEL SKILL SEED REPORT-FD SLOTS-FD PERMITS-FD MAX-TICKS COORDINATOR RESUME
// RANK": one tree of worlds of a search, started by the search itself.
int runWorld(const std::vector<std::string>& args) {
    if (args.size() != 12) return 2;
    setDataDirectory(args[1]);
    auto number = [&](size_t i) { return std::atoi(args[i].c_str()); };
    solver::Link link;
    link.reportFd = number(5);
    void* slots =
        mmap(nullptr, sizeof(solver::Shared), PROT_READ | PROT_WRITE, MAP_SHARED, number(6), 0);
    void* permits = mmap(nullptr, sizeof(sem_t), PROT_READ | PROT_WRITE, MAP_SHARED, number(7), 0);
    if (slots == MAP_FAILED || permits == MAP_FAILED) return 1;
    close(number(6));
    close(number(7));
    link.shared = static_cast<solver::Shared*>(slots);
    link.permits = static_cast<sem_t*>(permits);
    link.maxTicks = number(8);
    link.coordinator = number(9);
    solver::runRoot(number(2), number(3),
                    static_cast<uint32_t>(std::strtoul(args[4].c_str(), nullptr, 10)), link,
                    args[10] == "-" ? "" : args[10], number(11));
}

}  // namespace

int main(int argc, char** argv) {
    // Every world is a forked copy that writes to a little of its memory: with huge pages each
    // such write would copy two megabytes instead of four kilobytes.
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    // Forking costs the kernel something for every mapping, and more the longer the line of
    // forks behind a world: keep the whole heap in one mapping.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--world") return runWorld(args);
    std::string data, outDir = ".", levelsDir, csvPath, costsPath;
    int jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    int threads = jobs;
    bool inProcess = true;
    uint32_t seed = 1;
    solver::SearchOptions options;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--data" && hasValue)
            data = args[++i];
        else if (a == "--out" && hasValue)
            outDir = args[++i];
        else if (a == "--levels" && hasValue)
            levelsDir = args[++i];
        else if (a == "--csv" && hasValue)
            csvPath = args[++i];
        else if (a == "--jobs" && hasValue)
            jobs = std::atoi(args[++i].c_str());
        else if (a == "--threads" && hasValue)
            threads = std::atoi(args[++i].c_str());
        else if (a == "--time" && hasValue)
            options.maxSeconds = std::atof(args[++i].c_str());
        else if (a == "--beam" && hasValue)
            options.beamWidth = std::atoi(args[++i].c_str());
        else if (a == "--rebase" && hasValue)
            options.rebaseEvery = std::atoi(args[++i].c_str());
        else if (a == "--costs" && hasValue)
            costsPath = args[++i];
        else if (a == "--fork")
            inProcess = false;
        else if (a == "--best")
            options.bestPath = "yes";
        else if (a == "--seed" && hasValue)
            seed = static_cast<uint32_t>(std::strtoul(args[++i].c_str(), nullptr, 10));
        else if (!a.empty() && a[0] == '-')
            return usage();
        else
            rest.push_back(a);
    }
    if (jobs < 1 || threads < 1 || options.beamWidth < 1) return usage();
    options.threads = threads;
    tools::chooseDataDirectory(data);

    // The level set, to know how many fields there are.
    GameSpace space;
    try {
        space.load("Params.dat");
    } catch (const GameFieldException& e) {
        std::fprintf(stderr, "solver: %s\n", e.message().c_str());
        return 1;
    }
    std::vector<std::string> names;
    if (!levelsDir.empty()) {
        for (const auto& entry : fs::directory_iterator(levelsDir))
            if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
    }
    auto fileFor = [&](int level, int skill) {
        char number[16];
        std::snprintf(number, sizeof number, "level-%02d", level);
        const std::string stem =
            level - 1 < static_cast<int>(names.size()) ? names[level - 1] : std::string(number);
        return (fs::path(outDir) / (stem + "-" + kSkillFileNames[skill] + ".txt")).string();
    };

    std::vector<Job> todo;
    if (rest.size() == 1 && rest[0] == "all") {
        for (int skill = 0; skill < 3; ++skill)
            for (size_t i = 0; i < space.levels[skill].size(); ++i)
                todo.push_back({static_cast<int>(i) + 1, skill, ""});
    } else if (!rest.empty() && rest.size() % 2 == 0) {
        for (size_t i = 0; i < rest.size(); i += 2) {
            const int level = std::atoi(rest[i].c_str());
            const int skill = skillOf(rest[i + 1]);
            if (skill < 0 || level < 1 || level > static_cast<int>(space.levels[skill].size())) {
                std::fprintf(stderr, "solver: there is no level %s at skill %s\n", rest[i].c_str(),
                             rest[i + 1].c_str());
                return 2;
            }
            todo.push_back({level, skill, ""});
        }
    } else {
        return usage();
    }
    for (Job& job : todo) job.path = fileFor(job.level, job.skill);
    std::error_code ec;
    fs::create_directories(outDir, ec);

    // One permit per world that may run at a time, shared by every search.
    options.permitsFd = memfd_create("grubler-solver-permits", 0);
    if (options.permitsFd < 0 || ftruncate(options.permitsFd, sizeof(sem_t)) != 0) return 1;
    void* memory =
        mmap(nullptr, sizeof(sem_t), PROT_READ | PROT_WRITE, MAP_SHARED, options.permitsFd, 0);
    if (memory == MAP_FAILED) return 1;
    options.permits = static_cast<sem_t*>(memory);
    sem_init(options.permits, 1, static_cast<unsigned>(jobs));

    std::vector<Outcome> outcomes(todo.size());
    int failures = 0;
    auto report = [&](size_t i) {
        const Job& job = todo[i];
        const Outcome& o = outcomes[i];
        const solver::FieldResult& s = o.search;
        if (s.solved && o.verified)
            std::printf(
                "level %2d %-6s won in %5d ticks, %2d holes, closest %3d px; %6lld worlds, "
                "%8lld ticks searched, %3d rounds, %5.1f s -> %s\n",
                job.level, tools::kSkillNames[job.skill], s.ticks, s.holes, s.closest,
                static_cast<long long>(s.worlds), static_cast<long long>(s.ticksSimulated),
                s.rounds, s.seconds, job.path.c_str());
        else
            std::printf("level %2d %-6s NOT SOLVED: %s (%lld worlds, %d rounds, %.1f s)\n",
                        job.level, tools::kSkillNames[job.skill], s.solved ? o.verifyNote : s.note,
                        static_cast<long long>(s.worlds), s.rounds, s.seconds);
        std::fflush(stdout);
    };
    // The costliest fields first, so that the longest searches do not begin last.
    std::vector<size_t> order(todo.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (!costsPath.empty()) {
        const std::map<std::string, double> costs = earlierCosts(costsPath);
        auto cost = [&](size_t i) {
            const auto it = costs.find(fs::path(todo[i].path).filename().string());
            return it == costs.end() ? 0.0 : it->second;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return cost(a) > cost(b); });
    }
    const bool started = tools::runInChildren<Outcome>(
        todo.size(), jobs,
        [&](size_t n) { return runJob(todo[order[n]], seed, options, inProcess); },
        [&](size_t n, const Outcome& o, bool ok) {
            const size_t i = order[n];
            outcomes[i] = o;
            if (!ok)
                std::snprintf(outcomes[i].search.note, sizeof o.search.note,
                              "the search ended without a word");
            if (!(outcomes[i].search.solved && outcomes[i].verified)) ++failures;
            report(i);
        });
    if (!started) return 1;

    if (!csvPath.empty()) {
        std::ofstream csv(csvPath);
        csv << "level,skill,file,solved,ticks,holes,closest,worlds,ticks_searched,rounds,seconds,"
               "cpu_seconds\n";
        for (size_t i = 0; i < todo.size(); ++i) {
            const solver::FieldResult& s = outcomes[i].search;
            csv << todo[i].level << "," << kSkillFileNames[todo[i].skill] << ","
                << fs::path(todo[i].path).filename().string() << ","
                << (s.solved && outcomes[i].verified ? 1 : 0) << "," << s.ticks << "," << s.holes
                << "," << s.closest << "," << s.worlds << "," << s.ticksSimulated << "," << s.rounds
                << "," << s.seconds << "," << s.cpuSeconds << "\n";
        }
    }
    sem_destroy(options.permits);
    munmap(memory, sizeof(sem_t));
    close(options.permitsFd);
    if (failures) std::fprintf(stderr, "solver: %d field(s) not solved\n", failures);
    return failures ? 1 : 0;
}
