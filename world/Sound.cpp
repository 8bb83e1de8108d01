#include "world/Sound.h"

#include <map>
#include <memory>
#include <vector>

#include "data/ParameterStore.h"
#include "engine/DataPath.h"
#include "engine/platform/Platform.h"
#include "shell/GameServices.h"
#include "world/ASoundBuffer.h"

namespace {

// The single-voice path: every wave file image, by sound name, for the whole run.
std::map<std::string, std::vector<uint8_t>> waveImages;
// The mixing path: one sound per name, while the mixer is in use.
std::map<std::string, std::unique_ptr<ASoundBuffer>> soundBuffers;
// Whether the mixing device is ours; while it is, every sound goes to soundBuffers.
bool directSound = false;
std::function<void(const std::string&, bool)> soundListener;

// Visits every "Sound" entry whose value is a file name.
template <class Visit>
void forEachSoundEntry(Visit visit) {
    const ParameterStore& sounds = globalParameterStore().getStore("Sound");
    while (ParameterType type = sounds.nextParam()) {
        if (type != 2) continue;  // only file names make sounds
        visit(sounds.currKey(), sounds.currString());
    }
}

void play(const std::string& name, bool noStop) {
    if (!gameValues.soundOn) return;
    if (soundListener) soundListener(name, noStop);
    if (!platform::hasBackend()) return;
    if (directSound) {
        auto it = soundBuffers.find(name);
        if (it != soundBuffers.end()) it->second->play();
        return;
    }
    auto it = waveImages.find(name);
    if (it != waveImages.end() && !it->second.empty())
        platform::backend().playWave(it->second.data(), it->second.size(), noStop);
}

}  // namespace

void playSound(const std::string& name) {
    play(name, false);
}

void playControlSound(const std::string& name) {
    play(name, true);
}

void loadSounds() {
    forEachSoundEntry([](const std::string& key, const std::string& file) {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(resolveDataPath(file), bytes)) return;
        waveImages[key] = std::move(bytes);
    });
}

bool directSoundSupported() {
    if (!platform::hasBackend()) return false;
    platform::Backend& b = platform::backend();
    if (b.mixerOpen()) return true;
    if (!b.openMixer()) return false;
    b.closeMixer();
    return true;
}

bool startDirectSound() {
    gameValues.directSoundOn = false;
    if (!platform::hasBackend()) return false;
    platform::Backend& b = platform::backend();
    if (directSound) stopDirectSound();
    if (!b.mixerOpen() && !b.openMixer()) return false;
    directSound = true;
    forEachSoundEntry([](const std::string& key, const std::string& file) {
        auto buffer = std::make_unique<ASoundBuffer>();
        if (buffer->load(file) && buffer->fill()) soundBuffers[key] = std::move(buffer);
    });
    if (soundBuffers.empty()) {
        stopDirectSound();
        return false;
    }
    gameValues.directSoundOn = true;
    return true;
}

void stopDirectSound() {
    soundBuffers.clear();
    if (directSound && platform::hasBackend()) platform::backend().closeMixer();
    directSound = false;
    gameValues.directSoundOn = false;
}

void bindDirectSound(OWindow*) {
    // The mixer plays for the whole program whichever window is active; there is nothing
    // to bind and nothing that can fail.
}

void unloadSounds() {
    stopDirectSound();
    waveImages.clear();
}

void setSoundListener(std::function<void(const std::string& name, bool control)> listener) {
    soundListener = std::move(listener);
}
