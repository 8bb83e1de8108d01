#pragma once
// Sound on the real desktop: one audio device, opened when the first sound wants it and kept
// open, fed by the game's own mixer; the device's thread sleeps while nothing plays.

#include <SDL.h>

#include "engine/platform/MixerSwitch.h"
#include "engine/platform/SoundMixer.h"

namespace platform {

class SdlSound : public MixerSwitch {
  public:
    SdlSound() = default;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;
    // Closes the device and SDL's audio part.
    ~SdlSound() override;

    void playWave(const uint8_t* wave, size_t size, bool noStop) override;
    SoundId loadSound(const uint8_t* wave, size_t size) override;
    void playSound(SoundId id) override;
    void setEffectsVolume(int percent) override;

  private:
    // Opens the audio device once; false when there is none.
    bool openDevice() override;
    // Closes the device (its thread is woken first if it sleeps through silence) and
    // forgets the sounds loaded.
    void closeDevice() override;
    // The device's thread asks for the next buffer: the mix, or after a moment of silence a
    // sleep until the next sound starts (audio thread).
    static void feed(void* self, uint8_t* stream, int length);
    static constexpr int bufferFrames = 512;  // about 23 ms at the mix's rate
    // A quarter of a second of silence goes out before the device's thread sleeps, so that
    // whatever SDL still holds of the last sound reaches the card.
    static constexpr int silentBuffersBeforeSleep = SoundMixer::rate / bufferFrames / 4;

    int deviceState_ = 0;  // 0 not tried, 1 open, -1 failed
    SDL_AudioDeviceID audioDevice_ = 0;
    int silentBuffers_ = 0;  // audio thread only
    SoundMixer mixer_;
};

}  // namespace platform
