// Envelope throughput for a 64 KiB text, about the size of a large Params.dat: packing it into
// file bytes, unpacking it (decipher and check), and a whole safe write and read of a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/Crc32.h"
#include "data/DataFile.h"

namespace {

std::string sampleText() {
    std::string text;
    for (int i = 0; text.size() < 64 * 1024; ++i) {
        text += "Grubler:actions:step" + std::to_string(i) + " = ( 1 2 3 )\n";
    }
    text.resize(64 * 1024);
    return text;
}

void BM_Pack(benchmark::State& state) {
    const std::string text = sampleText();
    for (auto _ : state) benchmark::DoNotOptimize(packDataFile(text, dataFileKey()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Pack);

void BM_Unpack(benchmark::State& state) {
    const std::string text = sampleText();
    const std::string bytes = packDataFile(text, dataFileKey());
    const std::string_view cipher = std::string_view(bytes).substr(0, bytes.size() - 4);
    std::string back;
    for (auto _ : state) {
        decipherText(cipher, dataFileKey(), back);
        benchmark::DoNotOptimize(crc32(back));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Unpack);

void BM_WriteAndReadFile(benchmark::State& state) {
    const std::string text = sampleText();
    const std::string path = "/tmp/grubler-bench-" + std::to_string(::getpid()) + ".dat";
    std::string back;
    for (auto _ : state) {
        writeDataFile(path, text);  // includes flushing the file to disk
        benchmark::DoNotOptimize(readDataFile(path, back));
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WriteAndReadFile)->Unit(benchmark::kMillisecond);

}  // namespace
