// The game's own mixer, without a device: what each channel adds to the mix, the single
// voice's replace and no-stop rules, a replayed sound starting again, clipping, and the
// device thread's sleep through silence.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/platform/SoundMixer.h"

namespace {

using platform::SoundMixer;

std::vector<int16_t> constant(int16_t v, size_t n) {
    return std::vector<int16_t>(n, v);
}

std::vector<int16_t> mixed(SoundMixer& m, size_t frames, bool* heard = nullptr) {
    std::vector<int16_t> out(frames, 123);
    const bool h = m.mix(out.data(), frames);
    if (heard) *heard = h;
    return out;
}

TEST(SoundMixer, ChannelsAddInOrderAndClipAndEndOnTheirLastSample) {
    SoundMixer m;
    const int a = m.addSound(constant(30000, 3));
    const int b = m.addSound(constant(10000, 5));
    const int c = m.addSound(constant(-30000, 2));
    m.playSound(a);
    m.playSound(b);
    m.playSound(99);  // unknown: ignored
    m.playSound(-1);
    // Clipping happens on each sum in channel order: 30000 + 10000 clips to 32767 first, so
    // -30000 then gives 2767 (adding -30000 first would give 10000).
    m.playSound(c);
    EXPECT_EQ(mixed(m, 6), (std::vector<int16_t>{2767, 2767, 32767, 10000, 10000, 0}));
    bool heard = true;
    EXPECT_EQ(mixed(m, 2, &heard), (std::vector<int16_t>{0, 0}));
    EXPECT_FALSE(heard);
}

TEST(SoundMixer, TheVolumeScalesEverySampleTowardZeroBeforeItIsAdded) {
    SoundMixer m;
    const int a = m.addSound({30001, -3, 200, 7});
    m.setVolume(SoundMixer::fullVolume / 2);
    m.playSound(a);
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{15000, -1}));
    m.setVolume(0);  // silent, though the sound plays on
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{0}));
    m.setVolume(999);  // at most full
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{7}));
}

TEST(SoundMixer, AReplayedSoundStartsAgainAndTheVoiceReplacesUnlessNoStop) {
    SoundMixer m;
    std::vector<int16_t> ramp{1, 2, 3, 4};
    const int r = m.addSound(ramp);
    m.playSound(r);
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{1, 2}));
    m.playSound(r);  // from its start again, not a second copy
    EXPECT_EQ(mixed(m, 4), (std::vector<int16_t>{1, 2, 3, 4}));

    m.playVoice(constant(100, 4), false);
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{100}));
    m.playVoice(constant(200, 4), true);  // the voice still plays: dropped
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{100}));
    m.playVoice(constant(300, 2), false);  // replaces it at once
    EXPECT_TRUE(m.voicePlaying());
    EXPECT_EQ(mixed(m, 3), (std::vector<int16_t>{300, 300, 0}));
    EXPECT_FALSE(m.voicePlaying());
    m.playVoice(constant(400, 1), true);  // nothing plays: heard
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{400}));

    m.playSound(r);
    m.clear();  // every channel silent, the sounds forgotten
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{0, 0}));
    m.playSound(r);
    EXPECT_EQ(mixed(m, 1), (std::vector<int16_t>{0}));
}

TEST(SoundMixer, TheDeviceThreadSleepsUntilASoundStartsOrTheMixerIsReleased) {
    SoundMixer m;
    const int s = m.addSound(constant(7, 1));
    std::atomic<int> woke{0};
    std::thread device([&] {
        m.sleepWhileSilent();
        woke = 1;
        m.sleepWhileSilent();  // the sound is still to be mixed: no sleep
        woke = 2;
        std::vector<int16_t> out(1);
        m.mix(out.data(), 1);
        m.sleepWhileSilent();  // silent again: sleeps until released
        woke = 3;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(woke, 0);
    m.playSound(s);
    // Waited for as long as a busy machine may take, not for a set time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (woke < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(woke, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(woke, 2);
    m.release();
    device.join();
    EXPECT_EQ(woke, 3);
    m.sleepWhileSilent();  // released: returns at once until rearmed
}

}  // namespace
