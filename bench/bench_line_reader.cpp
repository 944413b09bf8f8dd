// Line reading speed over a large collection: ~20 MB of 20-byte lines, read the way collection
// files are read (encoding detection on, tabs expanded to 8 columns).
#include "storage/stream.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// 20 × 1024 × 1024 = 20,971,520 bytes.
constexpr size_t kTotalBytes = 20 * 1024 * 1024;

const std::string& CollectionText() {
    static const std::string text = [] {
        std::string bytes;
        bytes.reserve(kTotalBytes);
        // Every row is exactly 20 bytes including its CR LF.
        const std::string rows[] = {"#####   ##########\r\n", "#  .$  @  $.  #  #\r\n",
                                    "; Level 12 of 900\r\n"};
        // Appends only while another 20-byte row still fits, giving 1,048,576 rows and exactly
        // kTotalBytes.
        for (size_t i = 0; bytes.size() + 20 <= kTotalBytes; ++i) {
            bytes += rows[i % 3];
        }
        return bytes;
    }();
    return text;
}

void ReadAllLines(benchmark::State& state, c_File& file) {
    std::string line;
    int64_t lines = 0;
    // Set before the first read so that encoding detection applies from the first byte.
    file.flags = STREAM_DETECT_BOM | STREAM_UNDECIDED_WITHOUT_BOM;
    while (!file.AtEnd()) {
        file.ReadLine(&line, 8);
        benchmark::DoNotOptimize(line.data());
        ++lines;
    }
    // The line count comes from the latest iteration. Because every iteration reads the same text,
    // the iteration-invariant rate multiplies it by the iteration count and divides by the time.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadLineMemoryFile(benchmark::State& state) {
    const std::string& text = CollectionText();
    for (auto _ : state) {
        c_MemoryFile file(text);
        ReadAllLines(state, file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLineMemoryFile)->Unit(benchmark::kMillisecond);

void BM_ReadLineDiskFile(benchmark::State& state) {
    const std::string& text = CollectionText();
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("drevalon-bench-lines-" + std::to_string(::getpid()));
    // The file is written once before the loop, and each iteration opens it afresh.
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    for (auto _ : state) {
        c_DiskFile file;
        // A failed open ends the loop, and the byte count then uses only the iterations that ran.
        if (!file.Open(path.string(), OPEN_READ)) {
            state.SkipWithError("cannot open the temporary file");
            break;
        }
        ReadAllLines(state, file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLineDiskFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
