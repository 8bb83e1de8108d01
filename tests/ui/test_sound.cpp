// Sound: which path plays a sound, and the wave files the mixing path reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/ParameterStore.h"
#include "engine/DataPath.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "ui/ASoundBuffer.h"
#include "ui/CMappedWave.h"
#include "ui/Sound.h"
#include "world/GameServices.h"

namespace {

// The test desktop with a sound device that writes down what it is asked to play.
class AudioOnlyBackend : public platform::HeadlessBackend, public platform::SoundPort {
  public:
    struct Played {
        std::string how;             // "wave", "wave-nostop" or "mix"
        std::vector<uint8_t> bytes;  // the wave image, or the mixed sound's image
        bool operator==(const Played&) const = default;
    };

    // The sound port is this one; everything else is the test desktop.
    platform::SoundPort& sound() override { return *this; }

    void playWave(const uint8_t* wave, size_t size, bool noStop) override {
        played.push_back({noStop ? "wave-nostop" : "wave", {wave, wave + size}});
    }
    bool openMixer() override {
        if (hasDevice) open = true;
        return open;
    }
    bool mixerOpen() override { return open; }
    platform::SoundId loadSound(const uint8_t* wave, size_t size) override {
        if (!open) return -1;
        sounds.emplace_back(wave, wave + size);
        return static_cast<platform::SoundId>(sounds.size() - 1);
    }
    void playSound(platform::SoundId id) override {
        played.push_back({"mix", sounds.at(static_cast<size_t>(id))});
    }
    void closeMixer() override {
        open = false;
        sounds.clear();
    }

    bool hasDevice = true;
    bool open = false;
    std::vector<std::vector<uint8_t>> sounds;
    std::vector<Played> played;
};

void put16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    put16(s, uint16_t(v & 0xffff));
    put16(s, uint16_t(v >> 16));
}

// A PCM wave file; `extra` puts a chunk between the format and the samples, `claimed`
// overrides the length the data chunk states.
std::string waveFile(const std::string& samples, int bits = 16, bool extra = false,
                     int64_t claimed = -1) {
    std::string fmt;
    put16(fmt, 1);
    put16(fmt, 1);
    put32(fmt, 22050);
    put32(fmt, 22050 * bits / 8);
    put16(fmt, uint16_t(bits / 8));
    put16(fmt, uint16_t(bits));
    std::string body = "WAVEfmt ";
    put32(body, 16);
    body += fmt;
    if (extra) {
        body += "LIST";
        put32(body, 5);
        body += "hello";
        body += '\0';  // padding of an odd chunk
    }
    body += "data";
    put32(body, claimed >= 0 ? uint32_t(claimed) : uint32_t(samples.size()));
    body += samples;
    std::string file = "RIFF";
    put32(file, uint32_t(body.size()));
    return file + body;
}

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("grubler_world_sound_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        files = {{"step.wav", waveFile("\x01\x02\x03\x04")},
                 {"knock.wav", waveFile("\x05\x06", 16, true)},
                 {"liar.wav", waveFile("\x07\x08", 16, false, 4000)}};
        for (const auto& [name, bytes] : files)
            std::ofstream((dir / name).string(), std::ios::binary) << bytes;
        setDataDirectory(dir.string() + "/");
        auto owned = std::make_unique<AudioOnlyBackend>();
        audio = owned.get();
        platform::install(std::move(owned));
        loadStore(
            "{ Sound = { step = step.wav knock = knock.wav liar = liar.wav gone = gone.wav "
            "volume = 5 } }");
        gameValues.soundOn = true;
        loadSounds();
    }
    void TearDown() override {
        unloadSounds();
        setDataDirectory("");
        std::filesystem::remove_all(dir);
    }
    static void loadStore(const std::string& text) {
        std::istringstream in(text);
        newGlobalParameterStore().load(in);
    }
    std::vector<AudioOnlyBackend::Played> takePlayed() { return std::exchange(audio->played, {}); }

    std::filesystem::path dir;
    std::map<std::string, std::string> files;
    AudioOnlyBackend* audio = nullptr;
};

TEST_F(SoundTest, SingleVoiceReplacesGameSoundsAndDropsControlSounds) {
    playSound("step");
    playControlSound("step");
    playSound("gone");     // its file is missing
    playSound("nothing");  // no such name
    const auto played = takePlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], (AudioOnlyBackend::Played{"wave", bytesOf(files["step.wav"])}));
    EXPECT_EQ(played[1].how, "wave-nostop");
    // The single voice hands over the image as it is, whatever its header claims.
    playSound("liar");
    EXPECT_EQ(takePlayed().at(0).bytes, bytesOf(files["liar.wav"]));
}

TEST_F(SoundTest, SoundOffSilencesBothPaths) {
    gameValues.soundOn = false;
    playSound("step");
    playControlSound("step");
    ASSERT_TRUE(startDirectSound());
    playSound("step");
    playControlSound("step");
    EXPECT_TRUE(takePlayed().empty());
}

TEST_F(SoundTest, MixingGivesEverySoundItsOwnChannel) {
    ASSERT_TRUE(directSoundSupported());
    EXPECT_FALSE(audio->open);  // the test leaves no device behind
    ASSERT_TRUE(startDirectSound());
    EXPECT_TRUE(gameValues.directSoundOn);
    // The sound whose data runs past its file is left out; the missing file too.
    EXPECT_EQ(audio->sounds.size(), 2u);
    playSound("step");
    playSound("knock");
    playControlSound("step");
    playSound("liar");
    const auto played = takePlayed();
    ASSERT_EQ(played.size(), 3u);
    for (const auto& p : played) EXPECT_EQ(p.how, "mix");
    EXPECT_EQ(played[0].bytes, bytesOf(files["step.wav"]));
    // A file with more chunks reaches the mixer as a plain wave of the same samples.
    EXPECT_EQ(played[1].bytes, bytesOf(waveFile("\x05\x06")));
    EXPECT_EQ(played[2].bytes, played[0].bytes);

    stopDirectSound();
    EXPECT_FALSE(gameValues.directSoundOn);
    EXPECT_FALSE(audio->open);
    playSound("step");
    EXPECT_EQ(takePlayed().at(0).how, "wave");
}

TEST_F(SoundTest, WithoutADeviceTheSingleVoiceGoesOn) {
    audio->hasDevice = false;
    EXPECT_FALSE(directSoundSupported());
    gameValues.directSoundOn = true;  // the saved wish
    EXPECT_FALSE(startDirectSound());
    EXPECT_FALSE(gameValues.directSoundOn);
    playSound("step");
    EXPECT_EQ(takePlayed().at(0).how, "wave");
}

TEST_F(SoundTest, WhenNoSoundCanBeMixedTheSingleVoiceStays) {
    loadStore("{ Sound = { liar = liar.wav gone = gone.wav } }");
    EXPECT_FALSE(startDirectSound());
    EXPECT_FALSE(gameValues.directSoundOn);
    EXPECT_FALSE(audio->open);
    playSound("step");  // the images loaded before are still there
    EXPECT_EQ(takePlayed().at(0).how, "wave");
}

TEST(MappedWave, ReadsExactlyTheSamplesAndPadsWithSilence) {
    for (int bits : {8, 16}) {
        CMappedWave wave;
        ASSERT_TRUE(wave.openImage(bytesOf(waveFile("abcdefg", bits, true))));
        EXPECT_EQ(wave.dataSize(), 7u);
        uint8_t piece[4];
        EXPECT_EQ(wave.read(piece, 4), 4);
        EXPECT_EQ(std::string(piece, piece + 4), "abcd");
        EXPECT_EQ(wave.read(piece, 4), 3);
        const uint8_t silence = bits == 8 ? 128 : 0;
        EXPECT_EQ(std::vector<uint8_t>(piece, piece + 4),
                  (std::vector<uint8_t>{'e', 'f', 'g', silence}))
            << bits << " bits";
        EXPECT_EQ(wave.read(piece, 4), 0);
        wave.rewind();
        EXPECT_EQ(wave.read(piece, 2), 2);
        EXPECT_EQ(piece[0], 'a');
    }
}

TEST(MappedWave, RefusesFilesWhoseSamplesDoNotFit) {
    CMappedWave wave;
    EXPECT_FALSE(wave.openImage(bytesOf(waveFile("ab", 16, false, 3))));
    EXPECT_EQ(wave.dataSize(), 0u);
    EXPECT_FALSE(wave.openImage(bytesOf("RIFF")));
    EXPECT_FALSE(wave.openImage({}));
    uint8_t piece[2];
    EXPECT_EQ(wave.read(piece, 2), 0);
    EXPECT_TRUE(wave.openImage(bytesOf(waveFile("ab", 16, false, 2))));
}

}  // namespace
