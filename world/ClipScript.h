#pragma once
// What a clip of the library is, as far as the rules care: how many frames it has, how fast
// it plays them, how large it is and what each frame tells the clip to do when it is shown.
// Read once from the clip library and never changed; every clip state of that clip shares it.

#include <cstdint>
#include <string>
#include <vector>

struct ClipScript {
    std::string name;                                 // the library name ("Grubler", "Tile", ...)
    int32_t frameRate = 0;                            // frames per second
    double width = 0, height = 0;                     // the clip's size, covering every frame
    std::vector<std::vector<int32_t>> frameCommands;  // per frame: its command words
    // Where and how the library's own clip stands; a fresh copy starts from there.
    double x = 0, y = 0, z = 0;
    bool visible = true;
    int32_t translucency = 0;
    int32_t current = 0;  // the frame it shows
    int32_t next = -1;    // the frame its next advance shows

    // How many frames the clip has.
    int32_t frameCount() const { return int32_t(frameCommands.size()); }
};
