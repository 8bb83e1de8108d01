/*
 * Wraps the device calls a desktop supplies in the sound lock, so the open flag changes together
 * with the device it describes.
 */
#include "engine/platform/MixerSwitch.h"

namespace platform {

bool MixerSwitch::openMixer() {
    std::lock_guard<std::recursive_mutex> g(soundMutex_);
    mixerOpen_ = openDevice();
    return mixerOpen_;
}

bool MixerSwitch::mixerOpen() {
    std::lock_guard<std::recursive_mutex> g(soundMutex_);
    return mixerOpen_;
}

void MixerSwitch::closeMixer() {
    std::lock_guard<std::recursive_mutex> g(soundMutex_);
    closeDevice();
    mixerOpen_ = false;
}

}  // namespace platform
