#pragma once
// Sound on the test desktop: nothing is heard, every request is written down in order, and
// whether a mixing device exists is the test's choice.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/MixerSwitch.h"

namespace platform {

class HeadlessSound : public MixerSwitch {
  public:
    // A sound request as the game made it.
    struct Event {
        enum Kind { Wave, Load, Play } kind = Wave;
        const uint8_t* data = nullptr;  // the wave image asked for (Wave, Load)
        size_t size = 0;                // its bytes
        bool noStop = false;            // Wave only
        SoundId id = -1;                // Load result or sound played
    };

    void playWave(const uint8_t* wave, size_t size, bool noStop) override;
    SoundId loadSound(const uint8_t* wave, size_t size) override;
    void playSound(SoundId id) override;
    void setEffectsVolume(int percent) override;

    // Every request so far, oldest first.
    const std::vector<Event>& log() const { return log_; }
    // Whether openMixer succeeds (default false: no device, like a machine without sound).
    void setMixerAvailable(bool available);
    // The effects volume last set, in per cent.
    int effectsVolume() const { return effectsVolume_; }

  private:
    // The mixer opens when the test says a device is there.
    bool openDevice() override;
    // Nothing to give back; the sound numbers go on counting.
    void closeDevice() override {}

    std::vector<Event> log_;
    bool mixerAvailable_ = false;
    SoundId nextSound_ = 0;
    int effectsVolume_ = 100;
};

}  // namespace platform
