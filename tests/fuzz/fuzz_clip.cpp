// Any bytes given to the clip readers: refused or read, never a crash, a read outside
// the bytes or a huge allocation. What reads back writes again and reads the same.

#include <cstdint>
#include <cstdlib>

#include "engine/ClipWriter.h"
#include "engine/OClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClipSpec spec;
    std::string error;
    const bool ok = readClip(data, size, spec, error);

    auto* clip = new OClip;
    const bool clipOk = clip->readBytes(data, size);
    if (ok != clipOk) std::abort();  // the game and the tools accept the same files
    if (clipOk && size_t(clip->frameCount) != spec.frames.size()) std::abort();
    clip->release();

    if (ok && spec.framesPerSecond >= 0) {
        std::vector<uint8_t> again;
        if (!writeClip(spec, again, error)) std::abort();
        ClipSpec back;
        if (!readClip(again.data(), again.size(), back, error)) std::abort();
        if (back.frames.size() != spec.frames.size() || back.bitmaps.size() != spec.bitmaps.size())
            std::abort();
        for (size_t i = 0; i < spec.bitmaps.size(); ++i) {
            if (back.bitmaps[i].bgrTopDown != spec.bitmaps[i].bgrTopDown) std::abort();
        }
    }
    return 0;
}
