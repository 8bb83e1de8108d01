#pragma once
// A small synthesiser for the game's sounds: one family of soft mallet tones, gentle noise
// bursts for earth and stone, glides for falls. Everything is mixed into one mono buffer that
// is written as a canonical 44-byte-header PCM wave file.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

class Synth {
  public:
    static constexpr int kRate = 22050;

    // A mallet note: a few decaying partials with a soft attack. Time and length in seconds.
    void mallet(double at, double freq, double length, double gain);
    // A tone gliding from one frequency to another, with a soft attack and release.
    void glide(double at, double from, double to, double length, double gain, double buzz = 0);
    // A burst of low-passed noise: earth, dust, steam. `tone` 0..1 is how bright it is.
    void noise(double at, double length, double gain, double tone, double decay = 8);
    // A short metallic ring (stone and iron).
    void clink(double at, double freq, double length, double gain);

    // Scales the mix so that its peak is `peak` (0..1) and fades the last milliseconds out.
    void finish(double peak = 0.7);
    // Writes the mix as 16-bit mono PCM; false with a message when the file cannot be written.
    bool writeWave(const std::string& path, std::string& error) const;

    const std::vector<double>& samples() const { return mix_; }

  private:
    void ensure(size_t n);
    double random();
    std::vector<double> mix_;
    uint32_t seed_ = 0x2545F491u;
};

}  // namespace soundgen
