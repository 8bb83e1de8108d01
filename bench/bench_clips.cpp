// How long the start-up's clip loading and a BMP picture take: a hero-sized clip of 64
// frames (the largest sprite of the game) read into frames, the same clip checked only,
// and an 800 x 600 picture decoded from 24 and 8 bits.

#include <benchmark/benchmark.h>

#include "engine/BmpFile.h"
#include "engine/ClipWriter.h"
#include "engine/OClip.h"

namespace {

std::vector<uint8_t> heroClip() {
    ClipData c;
    c.framesPerSecond = 10;
    for (int i = 0; i < 64; ++i) {
        ClipBitmapData b;
        b.width = 28;
        b.height = 56;
        b.key = 0xFF00FF;
        b.bgrTopDown.assign(size_t(b.width) * b.height * 3, uint8_t(i));
        c.bitmaps.push_back(std::move(b));
        c.frames.push_back(
            {i, 0, 0, 0, i == 63 ? std::vector<int32_t>{3, 0} : std::vector<int32_t>{}});
    }
    return writeClip(c);
}

void BM_ReadHeroClip(benchmark::State& state) {
    const std::vector<uint8_t> bytes = heroClip();
    for (auto _ : state) {
        auto* clip = new OClip;
        benchmark::DoNotOptimize(clip->readBytes(bytes.data(), bytes.size()));
        clip->release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadHeroClip);

void BM_CheckHeroClip(benchmark::State& state) {
    const std::vector<uint8_t> bytes = heroClip();
    for (auto _ : state) {
        clipfile::Layout layout;
        std::string error;
        benchmark::DoNotOptimize(clipfile::parse(bytes.data(), bytes.size(), layout, error));
    }
}
BENCHMARK(BM_CheckHeroClip);

std::vector<uint8_t> screenBmp(bool palette) {
    DecodedImage img;
    img.width = 800;
    img.height = 600;
    img.stride = 2400;
    img.pixels.resize(size_t(img.stride) * img.height);
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 7 / 5);
    std::vector<uint8_t> file = encodeBmp24(img);
    if (!palette) return file;
    // The same size as an 8-bit file with a grey palette.
    std::vector<uint8_t> p(54 + 1024 + 800 * 600, 0);
    std::copy_n(file.begin(), 54, p.begin());
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) p[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, uint32_t(p.size()));
    put32(10, 54 + 1024);
    p[28] = 8;
    put32(34, 800 * 600);
    for (int i = 0; i < 256; ++i) p[54 + i * 4] = p[55 + i * 4] = p[56 + i * 4] = uint8_t(i);
    for (size_t i = 0; i < 800 * 600; ++i) p[54 + 1024 + i] = uint8_t(i);
    return p;
}

void BM_DecodeScreenBmp(benchmark::State& state) {
    const std::vector<uint8_t> file = screenBmp(state.range(0) == 8);
    for (auto _ : state) {
        DecodedImage img;
        benchmark::DoNotOptimize(decodeBmp(file.data(), file.size(), img));
    }
}
BENCHMARK(BM_DecodeScreenBmp)->Arg(24)->Arg(8);

}  // namespace
