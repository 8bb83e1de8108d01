// The SDL desktop without a display (the dummy video driver that the test run sets): the tick
// thread, messages posted from other threads, windows, and sound with and without a device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace {

using platform::Message;
using platform::MessageType;

// A 16-bit PCM RIFF wave of the given channels and rate holding `samples`, optionally with a
// LIST chunk before the samples (as sound editors write them).
std::vector<uint8_t> pcmWave(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                             bool listChunk = false) {
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> w;
    w.reserve(56 + bytes);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(uint8_t(v));
        w.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    u32(36 + bytes + (listChunk ? 12 : 0));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(uint16_t(channels * 2));
    u16(16);
    if (listChunk) {
        tag("LIST");
        u32(4);
        tag("INFO");
    }
    tag("data");
    u32(bytes);
    for (int16_t v : samples) u16(uint16_t(v));
    return w;
}

// A short wave: a 16-bit mono ramp at 22050 Hz.
std::vector<uint8_t> makeWave(int samples, bool listChunk = false) {
    std::vector<int16_t> ramp(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) ramp[size_t(i)] = int16_t((i % 64) * 64);
    return pcmWave(1, 22050, ramp, listChunk);
}

// Waits until `holds` is true, looking every few milliseconds, for at most `ms` (a generous
// deadline: the machine may be busy); whether it came true.
bool waitUntil(const std::function<bool()>& holds, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct SdlDesktop : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        be = std::make_unique<platform::SdlBackend>();
        ASSERT_NE(be, nullptr);
    }
    std::unique_ptr<platform::SdlBackend> be;
};

// The passes run on the UI thread while it waits for messages, each at the time the previous
// one asked for, until the ticker is stopped.
TEST_F(SdlDesktop, TickerRunsPassesWhileTheLoopWaitsUntilStopped) {
    std::atomic<int> passes{0};
    std::atomic<bool> afterStop{false};
    std::atomic<bool> stopped{false};
    std::thread::id passThread;
    platform::SdlBackend* b = be.get();
    be->startTicker([&] {
        passThread = std::this_thread::get_id();
        if (stopped) afterStop = true;
        if (++passes == 5) b->postQuit(0);
        return uint32_t(2);
    });
    be->startTicker([&] { return uint32_t(1000); });  // ignored: already running
    EXPECT_TRUE(be->tickerRunning());
    Message m;
    while (be->getMessage(m)) {
    }
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(passThread, std::this_thread::get_id());  // one thread, no hand-over
    ASSERT_TRUE(be->stopTicker(1000));
    stopped = true;
    std::thread([b] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        b->postQuit(0);
    }).join();
    while (be->getMessage(m)) {
    }
    EXPECT_EQ(passes, 5);
    EXPECT_FALSE(afterStop);
    EXPECT_FALSE(be->tickerRunning());
}

// A window opened while the loop waits out a long pause gets its pass at once.
TEST_F(SdlDesktop, AWakeEndsALongWait) {
    std::atomic<int> passes{0};
    platform::SdlBackend* b = be.get();
    be->startTicker([&] {
        ++passes;
        return uint32_t(60000);
    });
    // The first pass asks for a minute's rest; the wake must bring the second long before.
    std::atomic<bool> firstSeen{false}, secondSeen{false};
    std::thread other([&, b] {
        firstSeen = waitUntil([&] { return passes >= 1; });
        b->wakeTicker();
        secondSeen = waitUntil([&] { return passes >= 2; }, 20000);
        b->postQuit(0);
    });
    Message m;
    while (be->getMessage(m)) {
    }
    other.join();
    EXPECT_TRUE(firstSeen);
    EXPECT_TRUE(secondSeen) << "the wake did not end the minute's wait";
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(be->stopTicker(2000));
}

TEST_F(SdlDesktop, PassMayStopItsOwnTicker) {
    std::atomic<int> passes{0};
    platform::SdlBackend* b = be.get();
    be->startTicker([&] {
        ++passes;
        b->stopTicker(0);
        b->postQuit(0);
        return uint32_t(1);
    });
    Message m;
    while (be->getMessage(m)) {
    }
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(be->tickerRunning());
    EXPECT_TRUE(be->stopTicker(1000));
}

TEST_F(SdlDesktop, MessagesFromAnotherThreadKeepTheirOrder) {
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) {
            Message m;
            m.type = MessageType::User;
            m.code = i;
            be->postMessage(m);
        }
        be->postQuit(3);
    });
    Message m;
    int expected = 0;
    while (be->getMessage(m)) {
        ASSERT_EQ(m.type, MessageType::User);
        EXPECT_EQ(m.code, expected++);
    }
    poster.join();
    EXPECT_EQ(expected, 100);
    EXPECT_EQ(m.code, 3);
}

TEST_F(SdlDesktop, WindowHasTheAskedClientSize) {
    platform::WindowParams p;
    p.clientWidth = 400;
    p.clientHeight = 300;
    p.captionless = true;
    const platform::WindowId w = be->createWindow(p);
    ASSERT_NE(w, 0u);
    int cw = 0, ch = 0;
    ASSERT_TRUE(be->clientSize(w, cw, ch));
    EXPECT_EQ(cw, 400);
    EXPECT_EQ(ch, 300);
    be->showWindow(w);
    be->requestClose(w);
    be->postQuit(0);
    Message m;
    bool closed = false;
    while (be->getMessage(m)) closed |= m.type == MessageType::Close && m.window == w;
    EXPECT_TRUE(closed);
    be->destroyWindow(w);
    EXPECT_FALSE(be->clientSize(w, cw, ch));
    platform::WindowParams bad;
    bad.clientWidth = 0;
    EXPECT_EQ(be->createWindow(bad), 0u);
}

TEST_F(SdlDesktop, ProgramDirectoryHoldsTheTest) {
    const std::string dir = be->programDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_NE(dir.find("tests"), std::string::npos) << dir;
}

TEST_F(SdlDesktop, ClipboardKeepsCp1252Text) {
    be->setClipboardText(
        "Gr\xFC"
        "bler \x80");
    EXPECT_EQ(be->clipboardText(),
              "Gr\xFC"
              "bler \x80");
}

TEST_F(SdlDesktop, RefusedLinksNeverReachTheBrowser) {
    EXPECT_FALSE(be->openUrl("-x"));
    EXPECT_FALSE(be->openUrl("file:///etc/passwd"));
}

TEST_F(SdlDesktop, SoundPlaysOnTheMixingDevice) {
    const std::vector<uint8_t> a = makeWave(2000), b = makeWave(500);
    be->sound().playWave(a.data(), a.size(), false);  // before the mixer: the device opens for it
    be->sound().playWave(b.data(), b.size(), true);
    if (!be->sound().openMixer()) GTEST_SKIP() << "no audio device, not even the dummy one";
    EXPECT_TRUE(be->sound().mixerOpen());
    const platform::SoundId s1 = be->sound().loadSound(a.data(), a.size());
    const platform::SoundId s2 = be->sound().loadSound(b.data(), b.size());
    EXPECT_GE(s1, 0);
    EXPECT_GE(s2, 0);
    EXPECT_NE(s1, s2);
    const std::vector<uint8_t> listed = makeWave(300, true);
    EXPECT_GE(be->sound().loadSound(listed.data(), listed.size()), 0);
    const uint8_t junk[] = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_LT(be->sound().loadSound(junk, sizeof junk), 0);
    be->sound().playSound(s1);
    be->sound().playSound(s2);
    be->sound().playSound(s1);
    be->sound().playSound(-1);
    be->sound().playSound(99);
    be->sound().closeMixer();
    EXPECT_FALSE(be->sound().mixerOpen());
    be->sound().playSound(s1);  // closed: silent
}

TEST(SdlNoAudio, EverySoundCallIsASilentNoOp) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const char* old = getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        auto be = std::make_unique<platform::SdlBackend>();
        const std::vector<uint8_t> w = makeWave(100);
        be->sound().playWave(w.data(), w.size(), false);
        EXPECT_FALSE(be->sound().openMixer());
        EXPECT_FALSE(be->sound().mixerOpen());
        EXPECT_LT(be->sound().loadSound(w.data(), w.size()), 0);
        be->sound().playSound(0);
        be->sound().closeMixer();
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

namespace {

// The device's own format: the game's sounds are 16-bit mono at 22050 Hz, and so is the mix.
constexpr int deviceRate = 22050;

// A wave in the device's own format holding one constant sample, so that the mixed output
// tells which wave was heard.
std::vector<uint8_t> constantWave(int16_t value, int ms) {
    const size_t frames = size_t(deviceRate * ms / 1000);
    return pcmWave(1, deviceRate, std::vector<int16_t>(frames, value));
}

// What the disk audio driver has written so far, looked at while the sound plays. The file
// trails the device by a few buffers (it is written through stdio), so a wait is for samples
// that more output follows: the rest of a long sound, or the silence after one.
class Ear {
  public:
    explicit Ear(std::string path) : path_(std::move(path)) {}
    // The samples in the file now.
    std::vector<int16_t> heard() const {
        std::vector<int16_t> pcm;
        if (FILE* f = std::fopen(path_.c_str(), "rb")) {
            int16_t s = 0;
            while (std::fread(&s, sizeof s, 1, f) == 1) pcm.push_back(s);
            std::fclose(f);
        }
        return pcm;
    }
    // How many samples of exactly this value are in the file now.
    size_t count(int16_t value) const {
        const std::vector<int16_t> pcm = heard();
        return size_t(std::count(pcm.begin(), pcm.end(), value));
    }
    // Waits until what was heard satisfies `holds`, for at most `ms` (generous: the machine
    // may be busy); whether it did. A driver that writes nothing at all is not waited for
    // twice (the test then skips).
    bool until(const std::function<bool(const std::vector<int16_t>&)>& holds,
               int ms = 20000) const {
        if (deaf_) return false;
        const bool held = waitUntil([&] { return holds(heard()); }, ms);
        if (!held && heard().empty()) deaf_ = true;
        return held;
    }
    // Waits until the file has not grown for `quietMs`: the device's thread sleeps.
    bool restsFor(int quietMs, int ms = 20000) const {
        if (deaf_) return false;
        size_t size = heard().size();
        auto since = std::chrono::steady_clock::now();
        return waitUntil(
            [&] {
                const size_t now = heard().size();
                if (now != size) {
                    size = now;
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since >
                       std::chrono::milliseconds(quietMs);
            },
            ms);
    }

  private:
    std::string path_;
    mutable bool deaf_ = false;
};

// How many samples of the mix have exactly this value (each test sound is one constant).
size_t samplesOf(const std::vector<int16_t>& pcm, int16_t value) {
    return size_t(std::count(pcm.begin(), pcm.end(), value));
}

// A condition on what was heard: at least `n` samples of `value`.
std::function<bool(const std::vector<int16_t>&)> atLeast(int16_t value, size_t n) {
    return [value, n](const std::vector<int16_t>& pcm) { return samplesOf(pcm, value) >= n; };
}

// Plays through the disk audio driver, `play` listening as it goes, and returns the mixed
// samples.
std::vector<int16_t> heardOnDisk(
    const std::function<void(platform::SoundPort&, const Ear&)>& play) {
    const std::string out =
        std::string(GRUBLER_BUILD_DIR) + "/heard-" + std::to_string(getpid()) + ".raw";
    std::remove(out.c_str());
    const char* old = getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        const Ear ear(out);
        auto be = std::make_unique<platform::SdlBackend>();
        play(be->sound(), ear);
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    std::vector<int16_t> pcm;
    if (FILE* f = std::fopen(out.c_str(), "rb")) {
        int16_t s = 0;
        while (std::fread(&s, sizeof s, 1, f) == 1) pcm.push_back(s);
        std::fclose(f);
    }
    std::remove(out.c_str());
    return pcm;
}

TEST(SdlSingleVoice, NoStopWaitsItsTurnAndAPlainSoundReplaces) {
    // The first is long, so that it still plays however late the test hands over the next.
    const auto first = constantWave(1000, 8000), dropped = constantWave(5000, 300),
               replacing = constantWave(-7000, 1000);
    const std::vector<int16_t> pcm = heardOnDisk([&](platform::SoundPort& be, const Ear& ear) {
        be.playWave(first.data(), first.size(), false);
        EXPECT_TRUE(ear.until(atLeast(1000, 1)));
        be.playWave(dropped.data(), dropped.size(), true);  // the first still plays
        // The first goes on after it, and the dropped one never comes.
        const size_t firstSoFar = ear.count(1000);
        EXPECT_TRUE(ear.until(atLeast(1000, firstSoFar + deviceRate / 5)));
        be.playWave(replacing.data(), replacing.size(), false);
        EXPECT_TRUE(ear.until(atLeast(-7000, deviceRate / 5)));
    });
    if (pcm.empty()) GTEST_SKIP() << "the disk audio driver wrote nothing";
    size_t firstSeen = 0, droppedSeen = 0, replacingSeen = 0, firstAfterReplace = 0;
    for (int16_t v : pcm) {
        firstSeen += v == 1000;
        droppedSeen += v == 5000;
        replacingSeen += v == -7000;
        if (replacingSeen && v == 1000) ++firstAfterReplace;
    }
    EXPECT_GT(firstSeen, 0u);
    EXPECT_EQ(droppedSeen, 0u);
    EXPECT_GT(replacingSeen, 0u);
    EXPECT_EQ(firstAfterReplace, 0u);
}

TEST(SdlMixing, DifferentSoundsSoundTogether) {
    // Long sounds, so that the first still plays however late the test starts the second.
    const auto low = constantWave(1000, 8000), high = constantWave(2000, 8000);
    const std::vector<int16_t> pcm = heardOnDisk([&](platform::SoundPort& be, const Ear& ear) {
        ASSERT_TRUE(be.openMixer());
        const platform::SoundId a = be.loadSound(low.data(), low.size());
        const platform::SoundId b = be.loadSound(high.data(), high.size());
        be.playSound(a);
        EXPECT_TRUE(ear.until(atLeast(1000, 1)));
        be.playSound(b);
        EXPECT_TRUE(ear.until(atLeast(3000, deviceRate / 10)));
        be.closeMixer();
    });
    if (pcm.empty()) GTEST_SKIP() << "the disk audio driver wrote nothing";
    size_t alone = 0, together = 0;
    for (int16_t v : pcm) {
        alone += v == 1000;
        together += v == 3000;
    }
    EXPECT_GT(alone, 0u);
    EXPECT_GT(together, 0u);
}

}  // namespace

namespace {

// After a moment of silence the device rests; the next sound wakes it and is heard, both
// on the mixer and on the single voice.
TEST(SdlSilence, ASoundAfterSilenceIsHeard) {
    const auto first = constantWave(1200, 50), later = constantWave(2400, 300),
               voice = constantWave(3600, 300);
    const std::vector<int16_t> pcm = heardOnDisk([&](platform::SoundPort& be, const Ear& ear) {
        ASSERT_TRUE(be.openMixer());
        const platform::SoundId a = be.loadSound(first.data(), first.size());
        const platform::SoundId b = be.loadSound(later.data(), later.size());
        be.playSound(a);
        EXPECT_TRUE(ear.until(atLeast(1200, 1)));
        EXPECT_TRUE(ear.restsFor(500)) << "the device never rested";
        be.playSound(b);
        // The quarter second of silence after each sound brings all of it into the file.
        EXPECT_TRUE(ear.until(atLeast(2400, deviceRate * 300u / 1000)));
        be.playWave(voice.data(), voice.size(), false);
        EXPECT_TRUE(ear.until(atLeast(3600, deviceRate * 300u / 1000)));
        be.closeMixer();
    });
    if (pcm.empty()) GTEST_SKIP() << "the disk audio driver wrote nothing";
    const size_t firstHeard = samplesOf(pcm, 1200), laterHeard = samplesOf(pcm, 2400),
                 voiceHeard = samplesOf(pcm, 3600);
    EXPECT_GT(firstHeard, 0u);
    EXPECT_GT(laterHeard, deviceRate / 10u) << "the sound after the silence was lost";
    EXPECT_GT(voiceHeard, deviceRate / 20u) << "the single voice after the silence was lost";
}

// Through silence the device stays open and its thread sleeps: nothing more is written, and
// the next sound wakes it and is heard in full, every sample of it, as is the single voice.
// (The disk driver writes a buffer each time the thread runs, so a sleeping thread writes
// nothing: the file stops growing for as long as the silence lasts.)
TEST(SdlSilence, TheDeviceSleepsThroughSilenceAndWakesForTheNextSound) {
    const auto first = constantWave(1200, 50), later = constantWave(2400, 300),
               voice = constantWave(3600, 300);
    const std::vector<int16_t> pcm = heardOnDisk([&](platform::SoundPort& be, const Ear& ear) {
        ASSERT_TRUE(be.openMixer());
        const platform::SoundId a = be.loadSound(first.data(), first.size());
        const platform::SoundId b = be.loadSound(later.data(), later.size());
        be.playSound(a);
        EXPECT_TRUE(ear.until(atLeast(1200, 1)));
        // A whole second without a buffer written: the thread sleeps. (Mixing silence, the
        // disk driver would write one every few hundredths of a second.)
        EXPECT_TRUE(ear.restsFor(1000)) << "silence was mixed while asleep";
        EXPECT_TRUE(be.mixerOpen());
        be.playSound(b);
        EXPECT_TRUE(ear.until(atLeast(2400, deviceRate * 300u / 1000)));
        be.playWave(voice.data(), voice.size(), true);  // nothing plays: it is not dropped
        EXPECT_TRUE(ear.until(atLeast(3600, deviceRate * 300u / 1000)));
        be.closeMixer();
    });
    if (pcm.empty()) GTEST_SKIP() << "the disk audio driver wrote nothing";
    EXPECT_EQ(samplesOf(pcm, 1200), deviceRate * 50u / 1000);
    EXPECT_EQ(samplesOf(pcm, 2400), deviceRate * 300u / 1000) << "the sound after the sleep";
    EXPECT_EQ(samplesOf(pcm, 3600), deviceRate * 300u / 1000) << "the voice after the sleep";
}

// The samples of a wave file's data chunk (16-bit mono, as the game's sounds are).
std::vector<int16_t> waveSamples(const std::vector<uint8_t>& wave) {
    for (size_t at = 12; at + 8 <= wave.size();) {
        const uint32_t bytes = uint32_t(wave[at + 4]) | uint32_t(wave[at + 5]) << 8 |
                               uint32_t(wave[at + 6]) << 16 | uint32_t(wave[at + 7]) << 24;
        if (std::equal(wave.begin() + long(at), wave.begin() + long(at) + 4, "data")) {
            std::vector<int16_t> s(std::min<size_t>(bytes, wave.size() - at - 8) / 2);
            std::memcpy(s.data(), wave.data() + at + 8, s.size() * 2);
            return s;
        }
        at += 8 + bytes + (bytes & 1);
    }
    return {};
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

// The game's own effects come out exactly as their files hold them, on the mixer and on the
// single voice; two loud sounds at once are clipped to 16 bits, not wrapped.
TEST(SdlMixing, TheGamesEffectsComeOutSampleForSampleAndLoudSumsClip) {
    const std::vector<uint8_t> knock = fileBytes(GRUBLER_BUILD_DIR "/knock.wav"),
                               heart = fileBytes(GRUBLER_BUILD_DIR "/useHeart.wav");
    if (knock.empty() || heart.empty()) GTEST_SKIP() << "the game's sounds are not built";
    const auto loud = constantWave(30000, 100), louder = constantWave(20000, 100);
    // Silence between the sounds aside, the output is the two effects one after the other.
    auto kept = [](int16_t v) { return v != 0 && v != 32767 && v != 30000 && v != 20000; };
    auto keptOf = [&](const std::vector<int16_t>& pcm) {
        return size_t(std::count_if(pcm.begin(), pcm.end(), kept));
    };
    const size_t knockKept = keptOf(waveSamples(knock)), heartKept = keptOf(waveSamples(heart));
    const std::vector<int16_t> pcm = heardOnDisk([&](platform::SoundPort& be, const Ear& ear) {
        ASSERT_TRUE(be.openMixer());
        const platform::SoundId k = be.loadSound(knock.data(), knock.size());
        const platform::SoundId a = be.loadSound(loud.data(), loud.size());
        const platform::SoundId b = be.loadSound(louder.data(), louder.size());
        be.playSound(k);
        // Each effect is heard out before the next starts.
        EXPECT_TRUE(ear.until([&](const auto& got) { return keptOf(got) >= knockKept; }));
        be.playWave(heart.data(), heart.size(), false);
        EXPECT_TRUE(
            ear.until([&](const auto& got) { return keptOf(got) >= knockKept + heartKept; }));
        be.playSound(a);
        be.playSound(b);
        EXPECT_TRUE(ear.until(atLeast(32767, 1)));
        be.closeMixer();
    });
    if (pcm.empty()) GTEST_SKIP() << "the disk audio driver wrote nothing";
    std::vector<int16_t> heard, expected;
    for (int16_t v : pcm)
        if (kept(v)) heard.push_back(v);
    for (const auto* w : {&knock, &heart})
        for (int16_t v : waveSamples(*w))
            if (kept(v)) expected.push_back(v);
    EXPECT_EQ(heard, expected);
    EXPECT_GT(samplesOf(pcm, 32767), 0u) << "the loud sum was not clipped";
}

}  // namespace
