#pragma once
// One sound of the mixing path: its wave and the mixer's channel sound made from it.
// Playing it again restarts it; different sounds mix.

#include <string>

#include "engine/platform/Platform.h"
#include "ui/CMappedWave.h"

class ASoundBuffer {
  public:
    ASoundBuffer() = default;
    ASoundBuffer(const ASoundBuffer&) = delete;
    ASoundBuffer& operator=(const ASoundBuffer&) = delete;

    // Reads the wave file; false when it is unreadable or not a usable wave.
    bool load(const std::string& fileName);
    // The same from a wave file image in memory.
    bool loadImage(std::vector<uint8_t> image);
    // Hands the samples to the mixer as a sound of their own, then forgets the wave; false
    // (keeping the wave) when the mixer refuses them.
    bool fill();
    // Plays the sound from its start.
    void play();

    CMappedWave wave;
    platform::SoundId sound = -1;  // the mixer's sound, negative until filled
};
