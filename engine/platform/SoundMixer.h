#pragma once
// The game's own sound mixer: 16-bit mono samples at 22050 Hz (the format of the game's
// sounds), one channel for the single voice and one for each loaded sound, mixed by adding
// with clipping in channel order. The audio device's thread pulls the mix from it and sleeps
// in it while nothing plays, so a silent game costs nothing; the game's threads start sounds.
// Safe to use from any thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class SoundMixer {
  public:
    // The mix's sample rate; every sound is kept at it.
    static constexpr int rate = 22050;
    // The loudness at which a sound is mixed as its file holds it.
    static constexpr int fullVolume = 128;

    // The single voice: `samples` replace whatever it plays and start at once, unless
    // `noStop` is set while it still plays, in which case they are dropped.
    void playVoice(std::vector<int16_t> samples, bool noStop);
    // Whether the single voice still has samples to play.
    bool voicePlaying();
    // A sound of its own, with a channel of its own; returns its number (0, 1, …).
    int addSound(std::vector<int16_t> samples);
    // Plays sound `id` from its start; playing it again restarts it, other sounds go on.
    // Unknown numbers are ignored.
    void playSound(int id);
    // Silences every channel and forgets the loaded sounds and the voice.
    void clear();
    // The loudness of every channel from the next buffer on, 0 (silent) to fullVolume: each
    // sample is scaled by volume / fullVolume (rounded toward zero) before it is added.
    void setVolume(int volume);

    // Writes the next `frames` samples of the mix into `out`: silence, then every playing
    // channel added in order (the voice first), each sum clipped to 16 bits. True when any
    // channel played.
    bool mix(int16_t* out, size_t frames);
    // Blocks the caller (the device's thread) while nothing plays, until a sound starts or
    // release() is called.
    void sleepWhileSilent();
    // Ends every sleep and keeps the mixer awake until rearm() (the device is about to close).
    void release();
    // Lets sleepWhileSilent block again (a device has opened).
    void rearm();

  private:
    struct Channel {
        std::vector<int16_t> samples;
        size_t position = 0;
        bool playing = false;
    };
    bool anyPlaying() const;

    std::mutex mutex_;
    std::condition_variable started_;
    bool released_ = false;
    int volume_ = fullVolume;
    Channel voice_;
    std::vector<Channel> sounds_;
};

}  // namespace platform
