/*
 * Runs one beam search over forked worlds and adds the wall time it took to the figures.
 */
#include "tools/solver/Search.h"

#include <chrono>

#include "tools/solver/BeamSearch.h"
#include "tools/solver/ForkDriver.h"

namespace solver {

FieldResult solveField(int level, int skill, uint32_t seed, const std::string& path,
                       const SearchOptions& options) {
    FieldResult result;
    const auto started = std::chrono::steady_clock::now();
    {
        // The block ends the driver's life before the clock is read, so its teardown counts in the
        // seconds.
        ForkDriver driver(level, skill, seed, options);
        searchBeam(driver, options, path, result);
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace solver
