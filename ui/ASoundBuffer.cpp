#include "ui/ASoundBuffer.h"

#include <cstring>

namespace {

void put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    put16(out, at, v & 0xffff);
    put16(out, at + 2, v >> 16);
}

}  // namespace

bool ASoundBuffer::load(const std::string& fileName) {
    return wave.open(fileName) && wave.dataSize() > 0;
}

bool ASoundBuffer::loadImage(std::vector<uint8_t> image) {
    return wave.openImage(std::move(image)) && wave.dataSize() > 0;
}

bool ASoundBuffer::fill() {
    if (!wave.format || !platform::hasBackend()) return false;
    // The mixer gets a canonical wave image: the format record and the samples read from
    // the wave, whatever other chunks the file carried.
    const uint32_t length = wave.dataSize();
    std::vector<uint8_t> image(44 + size_t(length));
    std::memcpy(image.data(), "RIFF", 4);
    put32(image, 4, 36 + length);
    std::memcpy(image.data() + 8, "WAVEfmt ", 8);
    put32(image, 16, 16);
    std::memcpy(image.data() + 20, wave.format, 16);
    std::memcpy(image.data() + 36, "data", 4);
    put32(image, 40, length);
    wave.rewind();
    wave.read(image.data() + 44, static_cast<int32_t>(length));
    sound = platform::soundPort().loadSound(image.data(), image.size());
    if (sound < 0) return false;
    wave.close();  // the mixer holds its own copy of the samples for the whole run
    return true;
}

void ASoundBuffer::play() {
    if (sound < 0 && !fill()) return;
    platform::soundPort().playSound(sound);
}
