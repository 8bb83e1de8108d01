#include "tools/solver/InProcessSearch.h"

#include <chrono>
#include <memory>

#include "data/Recording.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/ReplayWindow.h"
#include "tools/solver/BeamSearch.h"
#include "tools/solver/FieldWorld.h"
#include "tools/solver/ThreadDriver.h"
#include "tools/solver/WorkerPool.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"

namespace solver {

namespace {

// The game window that the search starts from: at its first tick it hands its world to the
// search, and it closes when the search is over.
class OSearchStartWindow : public OReplayWindow {
  public:
    OSearchStartWindow(const Recording& start, const SearchOptions& options,
                       const std::string& path, const std::atomic<bool>* stop, FieldResult& result)
        : OReplayWindow(start),
          start_(start),
          options_(options),
          path_(path),
          stop_(stop),
          result_(result) {
        setDrawingOff(true);
    }

    void tick(uint32_t now) override {
        if (!searched_) {
            searched_ = true;
            search();
        }
        OReplayWindow::tick(now);
    }

  private:
    void search() {
        // Every copy is stepped apart from the game's world, so the threads share nothing but
        // the level set and the clips read at start; the game's own world is the rules' again
        // afterwards.
        {
            WorkerPool pool(options_.threads, stop_);
            ThreadDriver driver(std::make_unique<FieldWorld>(world, start_, ticksRun()), pool,
                                options_.maxTicks, frameRate(), stop_);
            searchBeam(driver, options_, path_, result_);
        }
        world.install();
        if (world.field) world.field->playHere();
    }

    const Recording& start_;
    const SearchOptions& options_;
    const std::string& path_;
    const std::atomic<bool>* stop_;
    FieldResult& result_;
    bool searched_ = false;
};

}  // namespace

FieldResult solveFieldInProcess(int level, int skill, uint32_t seed, const std::string& path,
                                const SearchOptions& options, const std::atomic<bool>* stop) {
    FieldResult result;
    const auto started = std::chrono::steady_clock::now();
    Recording start;
    start.skill = skill;
    start.level = level;
    start.seed = seed;
    start.closeTick = 1;  // the window closes once the search is over
    platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* {
        return new OSearchStartWindow(start, options, path, stop, result);
    };
    runProgram(windows);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace solver
