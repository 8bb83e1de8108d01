#pragma once
// A proof of fields running in the background: the solver searches them in a program of its
// own over a scratch copy of the game's data whose Params.dat holds the levels to prove, and
// tells of every field as its search ends. The winning games are written as recordings into
// the output folder. Cancelling, or dropping the run, ends the solver and all its worlds and
// removes the scratch folder.

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ChildProcess.h"

// What the proof of one field found.
struct FieldProof {
    int level = 0;  // 1-based, in the levels given to the run
    int skill = 0;  // 0 Novice, 1 Expert, 2 Master
    bool won = false;
    int ticks = 0;          // how long the winning game lasts
    long long worlds = 0;   // worlds tried
    double seconds = 0;     // time the search took
    std::string recording;  // the winning game's file (when won)
    std::string note;       // why it was not won
};

class ProofRun {
  public:
    // The longest search of one field, in seconds: a field that cannot be won ends by then.
    static constexpr double kFieldSeconds = 50;

    ProofRun() = default;
    // Cancels a run still going.
    ~ProofRun();
    ProofRun(const ProofRun&) = delete;
    ProofRun& operator=(const ProofRun&) = delete;

    // Starts proving fields of `levelText` (level files joined, as a pack's level section)
    // with the parameters of the game's Params.dat. `fields` names (level, skill) pairs; empty
    // proves every field. `names` are the stems of the level files (level n's recordings are
    // "<names[n-1]>-novice.txt" and so on); `outDir` receives them, each naming the pack
    // `packName` and the hash of `levelText`. False, with the reason in `error`, when the run
    // cannot start (no solver beside the game, no scratch folder).
    bool start(const std::string& levelText, const std::string& packName,
               const std::vector<std::string>& names,
               const std::vector<std::pair<int, int>>& fields, const std::string& outDir, int jobs,
               std::string& error);
    // Reads what the solver has told since the last call; true while it still runs.
    bool poll();
    // Waits up to `ms` milliseconds for the solver to tell something.
    void wait(int ms) { solver_.waitForOutput(ms); }
    // Ends the solver and every world of its search; the fields not done stay unproven.
    void cancel();

    // The fields proven or given up so far, in the order their searches ended.
    const std::vector<FieldProof>& results() const { return results_; }
    // Lines of the solver that are not a field's end (its errors).
    const std::vector<std::string>& otherLines() const { return other_; }
    // The solver's exit code once it has ended.
    int exitCode() const { return solver_.exitCode(); }
    // The scratch data folder of the run going on; empty once it has ended.
    const std::string& scratchFolder() const { return scratch_; }
    // Whether the run was cancelled.
    bool cancelled() const { return cancelled_; }

    // The solver program: "solver" beside this program or in its "tools" folder; empty when
    // there is none.
    static std::string solverProgram();
    // Reads one line of the solver's about a field's end; false for any other line.
    static bool parseSolverLine(const std::string& line, FieldProof& proof);

  private:
    void take(const std::vector<std::string>& lines);
    void removeScratch();

    platform::ChildProcess solver_;
    std::string scratch_;
    std::string packName_, packHash_;
    std::vector<FieldProof> results_;
    std::vector<std::string> other_;
    bool cancelled_ = false;
};
