#pragma once
// A read-only view of one wave file for the mixing path: where its format record and its
// samples are, found by walking the RIFF chunks, so headers longer than 44 bytes read right.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest wave file the game takes: 16 MiB, about a minute and a half of CD-quality
// stereo; the game's own sounds are well under a second.
constexpr size_t kMaxWaveFileBytes = size_t(16) << 20;

class CMappedWave {
  public:
    // Reads the file; false when it cannot be read, is larger than kMaxWaveFileBytes or its
    // samples do not fit in it.
    bool open(const std::string& fileName);
    // Takes a wave file image already in memory; the same checks as open.
    bool openImage(std::vector<uint8_t> image);
    // Forgets the file.
    void close();
    // Goes back to the first sample.
    void rewind();
    // Copies up to `length` bytes of samples; a last piece shorter than `length` is padded
    // with silence. Returns the bytes of samples delivered, 0 once all are.
    int32_t read(uint8_t* destination, int32_t length);
    // Bytes of sample data, 0 without a file.
    uint32_t dataSize() const;
    // Bits per sample of the format record (8 means unsigned samples), 0 without a file.
    int bitsPerSample() const;

    std::vector<uint8_t> view;        // the whole file, empty when none is open
    const uint8_t* format = nullptr;  // the 16-byte PCM format record inside view
    int32_t readPos = 0;              // next byte to read, from the start of the file
    uint32_t dataLength = 0;          // length of the sample data
    int32_t dataOffset = 0;           // where the samples start (44 in a canonical file)
};
