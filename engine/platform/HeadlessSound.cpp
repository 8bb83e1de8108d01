/*
 * Logs wave, load and play requests in call order under the sound lock, and lets a test decide
 * whether opening the device succeeds.
 */
#include "engine/platform/HeadlessSound.h"

namespace platform {

using Guard = std::lock_guard<std::recursive_mutex>;

void HeadlessSound::playWave(const uint8_t* wave, size_t size, bool noStop) {
    Guard g(soundMutex_);
    log_.push_back({Event::Wave, wave, size, noStop, -1});
}

bool HeadlessSound::openDevice() {
    return mixerAvailable_;
}

SoundId HeadlessSound::loadSound(const uint8_t* wave, size_t size) {
    Guard g(soundMutex_);
    // Only a successful load uses up a number, so ids run 0, 1, 2; a failed one is still logged,
    // with -1.
    const SoundId id = isOpen() && wave && size > 0 ? nextSound_++ : -1;
    log_.push_back({Event::Load, wave, size, false, id});
    return id;
}

void HeadlessSound::playSound(SoundId id) {
    Guard g(soundMutex_);
    log_.push_back({Event::Play, nullptr, 0, false, id});
}

void HeadlessSound::setEffectsVolume(int percent) {
    Guard g(soundMutex_);
    effectsVolume_ = percent;
}

void HeadlessSound::setMixerAvailable(bool available) {
    Guard g(soundMutex_);
    mixerAvailable_ = available;
}

}  // namespace platform
