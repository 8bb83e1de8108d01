// Any bytes as a wave file of the sound code: the mixing path's reader refuses it or finds a
// format record and samples inside it, delivers exactly those samples however they are asked
// for, and reads the same as the canonical file of its format and samples. The whole way from a
// "Sound" entry through loading and playing on both paths must hold too.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/ParameterStore.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "ui/ASoundBuffer.h"
#include "ui/CMappedWave.h"
#include "ui/Sound.h"
#include "world/GameServices.h"

namespace {

platform::HeadlessBackend* headless = nullptr;
int inputsOnBackend = 0;

const std::string& scratchPath() {
    static const std::string path = "/tmp/grubler-fuzz-wave-" + std::to_string(::getpid()) + ".wav";
    return path;
}

// A desktop whose mixer opens. Its sound log grows with every sound; a fresh one now and then
// keeps the memory flat.
void freshBackend() {
    if (headless && inputsOnBackend < 2048) return;
    headless = platform::installHeadlessBackend();
    headless->setMixerAvailable(true);
    inputsOnBackend = 0;
}

// Reads all samples in pieces of the given sizes (cycled), checking each piece against the
// file and the padding of the last one.
void readInPieces(CMappedWave& wave, const std::vector<int32_t>& pieces) {
    const uint32_t length = wave.dataSize();
    const uint8_t silence = wave.bitsPerSample() == 8 ? 128 : 0;
    uint64_t delivered = 0;
    std::vector<uint8_t> buffer;
    for (size_t i = 0;; ++i) {
        const int32_t ask = pieces[i % pieces.size()];
        buffer.assign(size_t(ask), 0x5a);
        const int32_t got = wave.read(buffer.data(), ask);
        if (got < 0 || got > ask) __builtin_trap();
        if (got == 0) break;
        if (std::memcmp(buffer.data(), wave.view.data() + wave.dataOffset + delivered,
                        size_t(got)) != 0)
            __builtin_trap();
        if (got < ask) {
            for (int32_t k = got; k < ask; ++k)
                if (buffer[size_t(k)] != silence) __builtin_trap();
        }
        delivered += uint64_t(got);
        if (delivered > length) __builtin_trap();
    }
    if (delivered != length) __builtin_trap();
    if (wave.read(buffer.data(), 1) != 0) __builtin_trap();  // all delivered
}

void checkWave(const uint8_t* data, size_t size) {
    CMappedWave wave;
    if (!wave.openImage(std::vector<uint8_t>(data, data + size))) {
        uint8_t b = 0;
        if (wave.dataSize() != 0 || wave.format || wave.read(&b, 1) != 0) __builtin_trap();
        return;
    }
    const uint8_t* begin = wave.view.data();
    if (wave.view.size() != size || wave.format < begin ||
        wave.format + 16 > begin + wave.view.size() || wave.dataOffset < 0 ||
        uint64_t(wave.dataOffset) + wave.dataSize() > wave.view.size() ||
        wave.readPos != wave.dataOffset)
        __builtin_trap();

    // Pieces of sizes taken from the file's first bytes, then all at once after a rewind.
    std::vector<int32_t> pieces;
    for (size_t i = 0; i < 4 && i < size; ++i) pieces.push_back(1 + data[i] % 97);
    if (pieces.empty()) pieces.push_back(1);
    readInPieces(wave, pieces);
    wave.rewind();
    readInPieces(wave, {static_cast<int32_t>(wave.dataSize()) + 3});

    // The canonical 44-byte-header file of the same format and samples reads back the same.
    const uint32_t length = wave.dataSize();
    std::vector<uint8_t> canonical(44 + size_t(length));
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) canonical[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    std::memcpy(canonical.data(), "RIFF", 4);
    put32(4, 36 + length);
    std::memcpy(canonical.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    std::memcpy(canonical.data() + 20, wave.format, 16);
    std::memcpy(canonical.data() + 36, "data", 4);
    put32(40, length);
    std::memcpy(canonical.data() + 44, begin + wave.dataOffset, length);
    CMappedWave again;
    if (!again.openImage(canonical) || again.dataOffset != 44 || again.dataSize() != length ||
        std::memcmp(again.format, wave.format, 16) != 0 ||
        std::memcmp(again.view.data() + 44, begin + wave.dataOffset, length) != 0)
        __builtin_trap();

    // The mixer gets a sound made of the samples alone, whatever other chunks the file held.
    ASoundBuffer buffer;
    if (buffer.loadImage(std::vector<uint8_t>(data, data + size)) != (wave.dataSize() > 0))
        __builtin_trap();
    if (wave.dataSize() == 0) return;
    if (!headless->sound().mixerOpen() && !headless->sound().openMixer()) __builtin_trap();
    const size_t logged = headless->soundLog().size();
    if (!buffer.fill() || buffer.sound < 0) __builtin_trap();
    const auto& log = headless->soundLog();
    if (log.size() != logged + 1 ||
        log.back().kind != platform::HeadlessBackend::SoundEvent::Load ||
        log.back().size != 44 + size_t(wave.dataSize()))
        __builtin_trap();
    buffer.play();
}

// The game's way: a "Sound" entry naming the file, loaded for the single voice and for the
// mixer, then played on both paths. The parameters naming it are read once, up front.
void checkSoundEntry(const uint8_t* data, size_t size) {
    const std::string& path = scratchPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    loadSounds();
    playSound("thud");
    playControlSound("thud");
    startDirectSound();
    playSound("thud");
    unloadSounds();
    std::remove(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One "Sound" entry naming the scratch file; each input is written to it in turn.
    std::istringstream params("{ Sound = { thud = " + scratchPath() + " } }\n");
    newGlobalParameterStore().load(params);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    freshBackend();
    ++inputsOnBackend;
    checkWave(data, size);
    checkSoundEntry(data, size);
    return 0;
}
