/*
 * Builds a mono sound by adding voices into one buffer of samples and writes it as a 16-bit WAVE
 * file. Each voice grows the buffer as needed and adds to what is there, so voices may overlap and
 * come in any order of time. finish comes after the last voice, since it scales by the peak of the
 * whole mix, and writeWave after that.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Envelope with a soft linear attack and an exponential decay.
double envelope(double t, double attack, double decay) {
    double a = t < attack ? t / attack : 1.0;
    // The decay counts from the end of the attack, so both parts meet at 1 without a jump.
    return a * std::exp(-decay * std::max(0.0, t - attack));
}
}  // namespace

void Synth::ensure(size_t n) {
    // Only ever grows; new samples are silent, which also fills gaps between voices.
    if (mix_.size() < n) mix_.resize(n, 0.0);
}

double Synth::random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones of such a generator, and maps the rest to -1 up
    // to just below 1.
    return (seed_ >> 8) / double(1 << 24) * 2.0 - 1.0;
}

void Synth::mallet(double at, double freq, double length, double gain) {
    size_t start = size_t(at * kRate), n = size_t(length * kRate);
    ensure(start + n);
    // Partials of a wooden bar: the fundamental, a soft octave and a quieter tenth above.
    const double ratio[3] = {1.0, 2.0, 3.93}, amp[3] = {1.0, 0.28, 0.1};
    // Brings the tone down to about 1% (e^-4.5) at its end, whatever its length.
    const double decay = 4.5 / length;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            // On top of the envelope, partial k fades k times faster again, so the fundamental
            // outlasts the others.
            v += amp[k] * std::sin(kTwoPi * freq * ratio[k] * t) * std::exp(-decay * k * t);
        }
        mix_[start + i] += gain * v * envelope(t, 0.004, decay);
    }
}

void Synth::glide(double at, double from, double to, double length, double gain, double buzz) {
    size_t start = size_t(at * kRate), n = size_t(length * kRate);
    ensure(start + n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate, u = t / length;
        double f = from * std::pow(to / from, u);
        // The phase is summed step by step because the frequency changes; computing it from f * t
        // would bend the pitch wrongly. Both frequencies must be above zero for the ratio.
        phase += kTwoPi * f / kRate;
        double v =
            std::sin(phase) + buzz * 0.35 * std::sin(2 * phase) + buzz * 0.2 * std::sin(3 * phase);
        double env = std::min(1.0, t / 0.01) * std::min(1.0, (length - t) / 0.04);
        mix_[start + i] += gain * v * env;
    }
}

void Synth::noise(double at, double length, double gain, double tone, double decay) {
    size_t start = size_t(at * kRate), n = size_t(length * kRate);
    ensure(start + n);
    // Weight of a low-pass filter: tone 0.15 gives about 0.04, a dull thud, and 0.7 gives 0.275, a
    // hiss. Dull noise comes out weaker, so the factor 1.5 - tone below lifts it.
    double low = 0, alpha = 0.03 + 0.5 * tone * tone;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        low += alpha * (random() - low);
        double env = envelope(t, 0.003, decay) * std::min(1.0, (length - t) / 0.02);
        mix_[start + i] += gain * low * env * (1.5 - tone);
    }
}

void Synth::clink(double at, double freq, double length, double gain) {
    size_t start = size_t(at * kRate), n = size_t(length * kRate);
    ensure(start + n);
    const double ratio[3] = {1.0, 1.51, 2.43}, amp[3] = {1.0, 0.6, 0.35};
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double v = 0;
        for (int k = 0; k < 3; ++k) v += amp[k] * std::sin(kTwoPi * freq * ratio[k] * t);
        // The partials sum to at most 1.95, so the half keeps the voice within its gain.
        mix_[start + i] += gain * v * envelope(t, 0.002, 9.0 / length) * 0.5;
    }
}

void Synth::finish(double peak) {
    double top = 0;
    for (double v : mix_) top = std::max(top, std::fabs(v));
    // An empty or silent mix has no peak to divide by.
    if (top <= 0) return;
    double k = peak / top;
    size_t fade = std::min(mix_.size(), size_t(0.008 * kRate));
    for (size_t i = 0; i < mix_.size(); ++i) {
        mix_[i] *= k;
        size_t left = mix_.size() - i;
        if (left < fade) mix_[i] *= double(left) / fade;
    }
}

bool Synth::writeWave(const std::string& path, std::string& error) const {
    auto u32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [](std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    uint32_t dataBytes = uint32_t(mix_.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size leaves out the first 8 of the 44 header bytes, hence 36.
    u32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, 1);  // mono
    u32(out, kRate);
    u32(out, kRate * 2);
    u16(out, 2);
    u16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(out, dataBytes);
    for (double v : mix_) {
        // Keeps a mix above full scale from wrapping round in 16 bits.
        double c = std::clamp(v, -1.0, 1.0);
        u16(out, uint16_t(int16_t(std::lround(c * 32767))));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    // A failed open also ends here, as the write then does nothing.
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace soundgen
