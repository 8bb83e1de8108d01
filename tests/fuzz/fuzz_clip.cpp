// Any bytes given to the clip readers: refused or read, never a crash, a read outside
// the bytes or a huge allocation. What reads back writes again and reads the same.

#include <cstdint>
#include <cstdlib>

#include "engine/ClipWriter.h"
#include "engine/OClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClipData clipData;
    std::string error;
    const bool ok = readClip(data, size, clipData, error);

    auto* clip = new OClip;
    const bool clipOk = clip->readBytes(data, size);
    if (ok != clipOk) std::abort();  // the game and the tools accept the same files
    if (clipOk && size_t(clip->frameCount) != clipData.frames.size()) std::abort();
    clip->release();

    if (ok && clipData.framesPerSecond >= 0) {
        std::vector<uint8_t> again;
        if (!writeClip(clipData, again, error)) std::abort();
        ClipData back;
        if (!readClip(again.data(), again.size(), back, error)) std::abort();
        if (back.frames.size() != clipData.frames.size() ||
            back.bitmaps.size() != clipData.bitmaps.size())
            std::abort();
        for (size_t i = 0; i < clipData.bitmaps.size(); ++i) {
            if (back.bitmaps[i].bgrTopDown != clipData.bitmaps[i].bgrTopDown) std::abort();
        }
    }
    return 0;
}
