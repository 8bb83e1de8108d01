#pragma once
// Plain clip files for the prototypes of the clip library, written into a data directory of
// a test's own: each a coloured block of the size the game's sprites have, with enough frames
// for every pose the actors select.

#include <filesystem>
#include <string>

#include "engine/ClipWriter.h"
#include "world/ClipLibrary.h"

// Writes CLP/<name>.clp for every prototype of the library except `skip`; false on a failed
// write.
inline bool writeTestClips(const std::filesystem::path& dataDir, const std::string& skip = "",
                           int frameCount = 64) {
    std::filesystem::create_directories(dataDir / "CLP");
    for (int i = 0; i < kClipCount; ++i) {
        const std::string name = clipNameAt(i);
        if (name == skip) continue;
        ClipData clip;
        clip.framesPerSecond = 10;
        ClipBitmapData picture;
        picture.width = name.rfind("Tile", 0) == 0 ? 28 : 24;
        picture.height = name.rfind("Tile", 0) == 0 ? 18 : 48;
        picture.key = 0xff00ff;
        picture.bgrTopDown.assign(size_t(picture.width) * picture.height * 3, uint8_t(40 + i));
        clip.bitmaps.push_back(picture);
        for (int f = 0; f < frameCount; ++f) {
            ClipFrameData frame;
            frame.bitmap = 0;
            clip.frames.push_back(frame);
        }
        std::string error;
        if (!writeClipFile((dataDir / "CLP" / (name + ".clp")).string(), clip, error)) return false;
    }
    return true;
}
