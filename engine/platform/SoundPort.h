#pragma once
// Sound output: the single voice of the game's notices and the mixer of its effects. The
// sound player of the layers above reaches it; without a device every call is harmless.

#include <cstddef>
#include <cstdint>

#include "engine/platform/PlatformTypes.h"

namespace platform {

class SoundPort {
  public:
    virtual ~SoundPort() = default;

    // Single voice: plays a wave file image (RIFF) asynchronously. A new sound replaces the one
    // playing unless noStop is set, in which case it is dropped while another plays.
    virtual void playWave(const uint8_t* wave, size_t size, bool noStop) = 0;
    // Mixing: opens the mixing device; false when there is none (then sound is a no-op).
    virtual bool openMixer() = 0;
    // Whether the mixer is open now.
    virtual bool mixerOpen() = 0;
    // Loads a wave file image into a sound of its own; negative on failure (no mixer open, or
    // not a wave file).
    virtual SoundId loadSound(const uint8_t* wave, size_t size) = 0;
    // Plays the sound from its start; playing it again restarts it, other sounds mix. An
    // unknown sound, or one played with the mixer closed, is silent.
    virtual void playSound(SoundId id) = 0;
    // Closes the mixer; the sounds loaded are gone with it.
    virtual void closeMixer() = 0;
    // The loudness of every sound effect, 0 (silent) to 100 per cent (as recorded); it holds
    // for sounds already playing and for those the mixer opens later. Any thread.
    virtual void setEffectsVolume(int /*percent*/) {}
};

}  // namespace platform
