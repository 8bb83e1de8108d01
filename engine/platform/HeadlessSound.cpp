#include "engine/platform/HeadlessSound.h"

namespace platform {

using Guard = std::lock_guard<std::mutex>;

void HeadlessSound::playWave(const uint8_t* wave, size_t size, bool noStop) {
    Guard g(mutex_);
    log_.push_back({Event::Wave, wave, size, noStop, -1});
}

bool HeadlessSound::openMixer() {
    Guard g(mutex_);
    mixerOpen_ = mixerAvailable_;
    return mixerOpen_;
}

bool HeadlessSound::mixerOpen() {
    Guard g(mutex_);
    return mixerOpen_;
}

SoundId HeadlessSound::loadSound(const uint8_t* wave, size_t size) {
    Guard g(mutex_);
    const SoundId id = mixerOpen_ && wave && size > 0 ? nextSound_++ : -1;
    log_.push_back({Event::Load, wave, size, false, id});
    return id;
}

void HeadlessSound::playSound(SoundId id) {
    Guard g(mutex_);
    log_.push_back({Event::Play, nullptr, 0, false, id});
}

void HeadlessSound::closeMixer() {
    Guard g(mutex_);
    mixerOpen_ = false;
}

void HeadlessSound::setEffectsVolume(int percent) {
    Guard g(mutex_);
    effectsVolume_ = percent;
}

void HeadlessSound::setMixerAvailable(bool available) {
    Guard g(mutex_);
    mixerAvailable_ = available;
}

}  // namespace platform
