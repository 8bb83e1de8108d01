#include "engine/PlayerNotice.h"

#include <cstdio>

#include "engine/platform/Platform.h"

void tellPlayer(const std::string& sentence) {
    // The box writes the line on standard error itself.
    if (platform::hasBackend()) {
        platform::backend().messageBox(sentence, "Grubler");
        return;
    }
    std::fprintf(stderr, "grubler: %s\n", sentence.c_str());
    std::fflush(stderr);
}
