#include "engine/platform/SdlSound.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

SdlSound::~SdlSound() {
    closeMixer();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Decodes a wave file image into 16-bit mono samples at the mix's rate; false when it is not
// a wave file SDL can read.
bool decodeWave(const uint8_t* wave, size_t size, std::vector<int16_t>& samples) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wave, int(size)), 1, &format, &buffer, &bytes))
        return false;
    SDL_AudioCVT cvt{};
    const int conversion = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq,
                                             AUDIO_S16SYS, 1, SoundMixer::rate);
    bool ok = conversion >= 0;
    if (conversion == 0) {
        samples.resize(bytes / 2);
        std::memcpy(samples.data(), buffer, samples.size() * 2);
    } else if (ok) {
        std::vector<uint8_t> work(size_t(bytes) * size_t(std::max(cvt.len_mult, 1)));
        std::memcpy(work.data(), buffer, bytes);
        cvt.buf = work.data();
        cvt.len = int(bytes);
        ok = SDL_ConvertAudio(&cvt) == 0;
        if (ok) {
            samples.resize(size_t(cvt.len_cvt) / 2);
            std::memcpy(samples.data(), work.data(), samples.size() * 2);
        }
    }
    SDL_FreeWAV(buffer);
    return ok;
}

}  // namespace

bool SdlSound::openDevice() {
    std::lock_guard<std::recursive_mutex> g(soundMutex_);
    if (deviceState_ != 0) return deviceState_ == 1;
    deviceState_ = -1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The mix is in the format of the game's sounds, 16-bit mono at 22050 Hz; SDL converts it
    // for the sound card.
    SDL_AudioSpec want{};
    want.freq = SoundMixer::rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = bufferFrames;
    want.callback = &SdlSound::feed;
    want.userdata = this;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!audioDevice_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_.rearm();
    silentBuffers_ = 0;
    deviceState_ = 1;
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

void SdlSound::closeDevice() {
    std::lock_guard<std::recursive_mutex> g(soundMutex_);
    if (deviceState_ == 1) {
        // SDL takes the device's lock to close it, which the sleeping thread holds.
        mixer_.release();
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    deviceState_ = 0;
    mixer_.clear();
}

void SdlSound::feed(void* self, uint8_t* stream, int length) {
    // On the audio thread. While nothing plays the thread sleeps in the mixer instead of
    // mixing silence for every buffer; the next sound wakes it and is in the buffer it fills.
    auto* be = static_cast<SdlSound*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t frames = size_t(length) / sizeof(int16_t);
    if (be->mixer_.mix(out, frames)) {
        be->silentBuffers_ = 0;
        return;
    }
    if (++be->silentBuffers_ < silentBuffersBeforeSleep) return;
    be->mixer_.sleepWhileSilent();
    be->silentBuffers_ = 0;
    be->mixer_.mix(out, frames);
}

void SdlSound::playWave(const uint8_t* wave, size_t size, bool noStop) {
    std::lock_guard<std::recursive_mutex> g(soundMutex_);
    if (!wave || size == 0 || size > size_t(INT32_MAX) || !openDevice()) return;
    if (noStop && mixer_.voicePlaying()) return;
    std::vector<int16_t> samples;
    if (!decodeWave(wave, size, samples)) return;
    mixer_.playVoice(std::move(samples), noStop);
}

SoundId SdlSound::loadSound(const uint8_t* wave, size_t size) {
    std::lock_guard<std::recursive_mutex> g(soundMutex_);
    if (!isOpen() || !wave || size == 0 || size > size_t(INT32_MAX)) return -1;
    std::vector<int16_t> samples;
    if (!decodeWave(wave, size, samples)) return -1;
    return SoundId(mixer_.addSound(std::move(samples)));
}

void SdlSound::playSound(SoundId id) {
    std::lock_guard<std::recursive_mutex> g(soundMutex_);
    if (!isOpen() || deviceState_ != 1) return;
    mixer_.playSound(int(id));  // replaying restarts it; other sounds go on
}

void SdlSound::setEffectsVolume(int percent) {
    mixer_.setVolume(std::clamp(percent, 0, 100) * SoundMixer::fullVolume / 100);
}

}  // namespace platform
