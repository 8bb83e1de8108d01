#include "ui/Sound.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "data/ParameterStore.h"
#include "data/SafeFile.h"
#include "engine/DataPath.h"
#include "engine/platform/Platform.h"
#include "ui/ASoundBuffer.h"
#include "ui/CMappedWave.h"
#include "world/GameServices.h"
#include "world/WorldSound.h"

namespace {

// The single-voice path: every wave file image, by sound name, for the whole run.
std::map<std::string, std::vector<uint8_t>> waveImages;
// The mixing path: one sound per name, while the mixer is in use.
std::map<std::string, std::unique_ptr<ASoundBuffer>> soundBuffers;
// Whether the mixing device is ours; while it is, every sound goes to soundBuffers.
bool directSound = false;
std::function<void(const std::string&, bool)> soundListener;

// The world's sounds are the game sounds of this player, from the start of the program.
[[maybe_unused]] const bool worldSoundsPlayed =
    (setWorldSoundOutput([](const std::string& name) { playSound(name); }), true);

// Whether a sound's file name stays inside the game's data folder: no absolute path, no
// parent folder, no drive or doubled backslash (which would name a file elsewhere).
bool insideDataFolder(const std::string& file) {
    if (file.empty() || file[0] == '/') return false;
    if (file.find(':') != std::string::npos || file.find("\\\\") != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t end = file.find_first_of("/\\", start);
        if (file.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") ==
            0)
            return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// Visits every "Sound" entry whose value is a file name inside the data folder; the others
// are as silent as a missing file.
template <class Visit>
void forEachSoundEntry(Visit visit) {
    const ParameterStore& sounds = globalParameterStore().getStore("Sound");
    while (ParameterType type = sounds.nextParam()) {
        if (type != 2) continue;  // only file names make sounds
        if (!insideDataFolder(sounds.currString())) continue;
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
        platform::soundPort().playWave(it->second.data(), it->second.size(), noStop);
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
        const FileReadStatus read =
            readRegularFile(resolveDataPath(file), bytes, kMaxWaveFileBytes);
        if (read == FileReadStatus::tooLarge) {
            // Still silent like a missing file, but whoever made the data should hear why.
            std::fprintf(stderr, "Sound '%s': file '%s' %s; it stays silent\n", key.c_str(),
                         file.c_str(), describeFileRead(read, kMaxWaveFileBytes).c_str());
        }
        if (read != FileReadStatus::ok) return;
        waveImages[key] = std::move(bytes);
    });
}

bool directSoundSupported() {
    if (!platform::hasBackend()) return false;
    platform::SoundPort& b = platform::soundPort();
    if (b.mixerOpen()) return true;
    if (!b.openMixer()) return false;
    b.closeMixer();
    return true;
}

bool startDirectSound() {
    gameValues.directSoundOn = false;
    if (!platform::hasBackend()) return false;
    platform::SoundPort& b = platform::soundPort();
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
    if (directSound && platform::hasBackend()) platform::soundPort().closeMixer();
    directSound = false;
    gameValues.directSoundOn = false;
}

void bindDirectSound(OWindow*) {
    // The mixer plays for the whole program whichever window is active; there is nothing
    // to bind and nothing that can fail.
}

bool soundLoaded(const std::string& name) {
    return waveImages.count(name) != 0;
}

void unloadSounds() {
    stopDirectSound();
    waveImages.clear();
}

void setSoundListener(std::function<void(const std::string& name, bool control)> listener) {
    soundListener = std::move(listener);
}
