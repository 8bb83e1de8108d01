/*
 * Adds the samples of playing channels into buffers that another thread pulls. Starting a sound
 * sets a channel's position and playing flag under the mutex, then signals the condition variable.
 * mix() advances the positions and drops the flag when a channel runs out; sleepWhileSilent()
 * waits on those same flags.
 */
#include "engine/platform/SoundMixer.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Adds `n` samples of `src` at `volume` to `dst`, clipping each sum to 16 bits.
void addClipped(int16_t* dst, const int16_t* src, size_t n, int volume) {
    if (volume == SoundMixer::fullVolume) {
        for (size_t i = 0; i < n; ++i)
            dst[i] = int16_t(std::clamp(int32_t(dst[i]) + int32_t(src[i]), -32768, 32767));
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        // The 32-bit product cannot overflow; at volume 64, a sample of -101 gives -6464 / 128 =
        // -50.
        const int32_t s = int32_t(src[i]) * volume / SoundMixer::fullVolume;
        dst[i] = int16_t(std::clamp(int32_t(dst[i]) + s, -32768, 32767));
    }
}

}  // namespace

void SoundMixer::playVoice(std::vector<int16_t> samples, bool noStop) {
    {
        std::lock_guard<std::mutex> g(mutex_);
        if (noStop && voice_.playing) return;
        voice_.samples = std::move(samples);
        voice_.position = 0;
        // Empty samples never count as playing, so they cannot wake the sleeping thread.
        voice_.playing = !voice_.samples.empty();
    }
    started_.notify_all();
}

bool SoundMixer::voicePlaying() {
    std::lock_guard<std::mutex> g(mutex_);
    return voice_.playing;
}

int SoundMixer::addSound(std::vector<int16_t> samples) {
    std::lock_guard<std::mutex> g(mutex_);
    sounds_.push_back(Channel{std::move(samples), 0, false});
    return int(sounds_.size() - 1);
}

void SoundMixer::playSound(int id) {
    {
        std::lock_guard<std::mutex> g(mutex_);
        if (id < 0 || size_t(id) >= sounds_.size()) return;
        Channel& c = sounds_[size_t(id)];
        c.position = 0;
        c.playing = !c.samples.empty();
    }
    started_.notify_all();
}

void SoundMixer::setVolume(int volume) {
    std::lock_guard<std::mutex> g(mutex_);
    volume_ = std::clamp(volume, 0, fullVolume);
}

// Numbering restarts at 0 afterwards, so a number kept from before may name another sound.
void SoundMixer::clear() {
    std::lock_guard<std::mutex> g(mutex_);
    voice_ = Channel{};
    sounds_.clear();
}

// The caller must hold mutex_.
bool SoundMixer::anyPlaying() const {
    if (voice_.playing) return true;
    return std::any_of(sounds_.begin(), sounds_.end(), [](const Channel& c) { return c.playing; });
}

bool SoundMixer::mix(int16_t* out, size_t frames) {
    std::memset(out, 0, frames * sizeof(int16_t));
    std::lock_guard<std::mutex> g(mutex_);
    bool heard = false;
    auto play = [&](Channel& c) {
        if (!c.playing) return;
        // With 512 frames, a 700-sample sound gives 512, then 188; the rest of that buffer stays
        // silent.
        const size_t n = std::min(frames, c.samples.size() - c.position);
        addClipped(out, c.samples.data() + c.position, n, volume_);
        c.position += n;
        if (c.position >= c.samples.size()) c.playing = false;
        // Set even at volume 0: muted sounds still run to their end.
        heard = true;
    };
    play(voice_);
    for (Channel& c : sounds_) play(c);
    return heard;
}

void SoundMixer::sleepWhileSilent() {
    std::unique_lock<std::mutex> g(mutex_);
    // The condition is tested before blocking, so a sound started just earlier is not missed.
    started_.wait(g, [this] { return released_ || anyPlaying(); });
}

void SoundMixer::release() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        // The flag persists, so a thread arriving after the notification does not block either.
        released_ = true;
    }
    started_.notify_all();
}

void SoundMixer::rearm() {
    std::lock_guard<std::mutex> g(mutex_);
    released_ = false;
}

}  // namespace platform
