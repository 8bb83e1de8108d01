/*
 * Judges from environment variables alone, without connecting to a display; `message` is written
 * only when the answer is no.
 */
#include "engine/platform/DisplayCheck.h"

#include <cstdlib>

#include "engine/platform/Language.h"

namespace platform {

namespace {

bool named(const char* variable) {
    // A variable set to an empty string counts as unset.
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

bool displayAvailable(std::string& message) {
    if (named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER")) return true;
    message = translateUtf8(
        "grubler: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start the "
        "game from a desktop session");
    return false;
}

}  // namespace platform
