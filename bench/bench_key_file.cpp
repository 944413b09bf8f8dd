/*
 * Times reading key-mapping text from memory and from a temporary file, and writing the default
 * map as text. The input repeats the exported default bindings together with comment and faulty
 * lines until about 100,000 lines are counted. AcceptAll continues after every error, so each read
 * goes through all the lines.
 */
#include "input/key_file.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Answers OK to every error, as a user clicking through them would.
class AcceptAll : public c_KeyFileErrorHandler {
public:
    bool ContinueAfter(E_KEY_FILE_ERROR, int32_t) override { return true; }
};

// A key-mapping file of 100,000 lines: exported bindings, comments and lines with errors.
std::string longKeyFile() {
    c_KeyMap defaults;
    AddDefaultBindings(defaults, false);
    // Without the byte-order mark, which only the first line of a file may carry.
    const std::string exported = WriteKeyMapText(defaults).substr(3);
    std::string text;
    int lines = 0;
    while (lines < 100000) {
        text += exported;
        text += "# comment\r\nX undo\r\n'ab' redo 1 junk\r\n";
        // Each round adds the number of bindings plus four to the count, the three appended lines
        // among them.
        lines += static_cast<int>(defaults.size()) + 1 + 3;
    }
    return text;
}

void BM_ReadKeyFile100kLines(benchmark::State& state) {
    const std::string text = longKeyFile();
    AcceptAll handler;
    for (auto _ : state) {
        c_KeyMap map;
        benchmark::DoNotOptimize(ReadKeyMapText(text, map, handler));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadKeyFile100kLines)->Unit(benchmark::kMillisecond);

void BM_ImportKeyFile100kLinesFromDisk(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("drevalon_bench_" + std::to_string(::getpid()) + ".trovkeys");
    {
        std::ofstream file(path, std::ios::binary);
        file << longKeyFile();
    }
    AcceptAll handler;
    for (auto _ : state) {
        c_KeyMap map;
        benchmark::DoNotOptimize(ImportKeyMap(path.string(), map, handler));
    }
    // The temporary file is removed only after the loop has finished.
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportKeyFile100kLinesFromDisk)->Unit(benchmark::kMillisecond);

void BM_WriteDefaultKeyMap(benchmark::State& state) {
    c_KeyMap defaults;
    AddDefaultBindings(defaults, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteKeyMapText(defaults));
    }
}
BENCHMARK(BM_WriteDefaultKeyMap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
