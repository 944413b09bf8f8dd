#include "cli/cli_commands.h"
#include "core/level.h"
#include "storage/collection.h"
#include "storage/collection_opener.h"
#include "storage/collection_reader.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

// Every heap allocation of this program is counted, so that the peak of the bytes held while a
// collection is opened can be reported next to its speed.
namespace {

size_t heldBytes = 0;
size_t peakBytes = 0;
// Off while a benchmark measures only speed: counting costs a size lookup per allocation.
bool countingHeap = true;

void* CountedAllocation(size_t size) {
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    if (countingHeap) {
        heldBytes += malloc_usable_size(memory);
        peakBytes = std::max(peakBytes, heldBytes);
    }
    return memory;
}

void CountedRelease(void* memory) {
    if (memory != nullptr) {
        if (countingHeap) {
            heldBytes -= malloc_usable_size(memory);
        }
        std::free(memory);
    }
}

} // namespace

void* operator new(size_t size) {
    return CountedAllocation(size);
}
void* operator new[](size_t size) {
    return CountedAllocation(size);
}
void operator delete(void* memory) noexcept {
    CountedRelease(memory);
}
void operator delete[](void* memory) noexcept {
    CountedRelease(memory);
}
void operator delete(void* memory, size_t) noexcept {
    CountedRelease(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    CountedRelease(memory);
}

namespace {

constexpr int LEVELS = 10000;
constexpr int SIDE = 20;
constexpr int BOXES = 6;

// A closed room of SIDE x SIDE cells with scattered inner walls, BOXES boxes on as many targets
// and one man, written as players write them: some floor as "-", indented rows, a title and an
// author after the board and a comment line between levels.
std::string GeneratedCollection() {
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> inner(1, SIDE - 2);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text = "Title: Generated\nAuthor: Bench\n\n";
    for (int level = 1; level <= LEVELS; ++level) {
        std::vector<std::string> rows(SIDE, std::string(SIDE, ' '));
        for (int row = 0; row < SIDE; ++row) {
            for (int column = 0; column < SIDE; ++column) {
                const bool border =
                    row == 0 || column == 0 || row == SIDE - 1 || column == SIDE - 1;
                if (border || percent(random) < 12) {
                    rows[row][column] = '#';
                } else if (percent(random) < 5) {
                    rows[row][column] = '-';
                }
            }
        }
        auto place = [&](char piece) {
            for (;;) {
                char& cell = rows[inner(random)][inner(random)];
                if (cell == ' ' || cell == '-') {
                    cell = piece;
                    return;
                }
            }
        };
        for (int box = 0; box < BOXES; ++box) {
            place('$');
            place('.');
        }
        place('@');
        const std::string indent(level % 3, ' ');
        for (const std::string& row : rows) {
            text += indent + row + "\n";
        }
        text += "Title: Room " + std::to_string(level) + "\nAuthor: Bench\n; next\n\n";
    }
    return text;
}

const std::string& Collection() {
    static const std::string text = GeneratedCollection();
    return text;
}

class c_QuietUser : public c_CollectionUser {
public:
    E_MessageAnswer ShowMessage(std::string_view, E_MessageIcon, E_MessageButtons) override {
        return E_MessageAnswer::Ok;
    }
    std::optional<std::string> AskForFile(const r_FileDialogRequest&) override {
        return std::nullopt;
    }
};

class c_DroppedSettings : public c_CollectionSettings {
public:
    void WriteString(std::string_view, std::string_view) override {}
    void DeleteString(std::string_view) override {}
};

long MaxResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ReportMemory(benchmark::State& state, size_t peak, long residentGrowth) {
    const double textBytes = static_cast<double>(Collection().size());
    state.counters["text_MB"] = textBytes / 1e6;
    state.counters["peak_heap_x_text"] = static_cast<double>(peak) / textBytes;
    state.counters["rss_growth_x_text"] = static_cast<double>(residentGrowth) * 1024 / textBytes;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(textBytes));
}

// Read, split and build the boards, then validate every level.
void BM_ReadAndValidate10kLevels(benchmark::State& state) {
    const std::string& text = Collection();
    c_QuietUser user;
    const long residentBefore = MaxResidentKilobytes();
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = heldBytes;
        peakBytes = heldBytes;
        {
            c_TrovaskCollection collection;
            ReadCollectionFromText(collection, text);
            if (ValidateCollection(collection, true, user) != LEVELS) {
                state.SkipWithError("a generated level was refused");
            }
        }
        peak = std::max(peak, peakBytes - before);
    }
    ReportMemory(state, peak, MaxResidentKilobytes() - residentBefore);
}
BENCHMARK(BM_ReadAndValidate10kLevels)->Unit(benchmark::kMillisecond);

// The whole opening of pasted text, which also keeps the recognised text for the settings.
void BM_OpenPasted10kLevels(benchmark::State& state) {
    const std::string& text = Collection();
    c_QuietUser user;
    c_DroppedSettings settings;
    c_CollectionOpener opener(user, settings, "/nowhere");
    const long residentBefore = MaxResidentKilobytes();
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = heldBytes;
        peakBytes = heldBytes;
        {
            std::shared_ptr<c_TrovaskCollection> current;
            r_OpenCollectionRequest request;
            request.pastedText = text;
            if (!opener.Open(request, current).opened || current->validCount != LEVELS) {
                state.SkipWithError("the generated collection was refused");
            }
        }
        peak = std::max(peak, peakBytes - before);
    }
    ReportMemory(state, peak, MaxResidentKilobytes() - residentBefore);
}
BENCHMARK(BM_OpenPasted10kLevels)->Unit(benchmark::kMillisecond);

// Only reading and splitting, to show what validation adds.
void BM_ReadOnly10kLevels(benchmark::State& state) {
    const std::string& text = Collection();
    const long residentBefore = MaxResidentKilobytes();
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = heldBytes;
        peakBytes = heldBytes;
        {
            c_TrovaskCollection collection;
            ReadCollectionFromText(collection, text);
            benchmark::DoNotOptimize(collection.levels.data());
        }
        peak = std::max(peak, peakBytes - before);
    }
    ReportMemory(state, peak, MaxResidentKilobytes() - residentBefore);
}
BENCHMARK(BM_ReadOnly10kLevels)->Unit(benchmark::kMillisecond);

constexpr int SMALL_LEVELS = 10150;

// Small levels as players exchange them, about 2.2 MB for 10,150 levels: 3 to 8 rows of 5 to 10
// columns with CR LF line ends, each after a comment line and followed by its title, the kind of
// file whose cost lies in the work per level.
std::string GeneratedSmallLevels() {
    static const std::string_view REMARKS[] = {
        "a quiet start, the box only has to go one step to the right before the man turns round",
        "the target hides behind the pillar; walk round it first and push from the far side",
        "two pushes and a long walk back, made for players who like to count their moves",
        "nothing hard here, but the corner on the left is a trap for the careless pusher",
    };
    static const std::string_view SHAPES[] = {"Narrow", "Crooked", "Quiet", "Windy", "Hidden"};
    static const std::string_view PLACES[] = {"Cellar", "Passage", "Attic", "Courtyard", "Study"};
    std::mt19937 random(815);
    std::uniform_int_distribution<int> rowCount(3, 8);
    std::uniform_int_distribution<int> columnCount(5, 10);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text = "Title: Small rooms\r\nAuthor: Bench\r\n\r\n";
    for (int level = 1; level <= SMALL_LEVELS; ++level) {
        const int rows = rowCount(random);
        const int columns = columnCount(random);
        std::vector<std::string> board(rows, std::string(columns, '#'));
        for (int row = 1; row < rows - 1; ++row) {
            for (int column = 1; column < columns - 1; ++column) {
                board[row][column] = percent(random) < 10 ? '#' : ' ';
            }
        }
        // The pieces stand in the first free cells of the second row; a room too small for
        // them gets the man alone.
        std::string& middle = board[1];
        const std::string pieces = columns >= 7 ? "@$." : "@";
        for (size_t piece = 0; piece < pieces.size(); ++piece) {
            middle[1 + piece] = pieces[piece];
        }
        text += "; Room " + std::to_string(level) + ": ";
        text += REMARKS[level % std::size(REMARKS)];
        text += "\r\n";
        for (const std::string& row : board) {
            text += row + "\r\n";
        }
        text += "Title: The ";
        text += SHAPES[level % std::size(SHAPES)];
        text += " ";
        text += PLACES[level / std::size(SHAPES) % std::size(PLACES)];
        text += ", number " + std::to_string(level) + "\r\n\r\n";
    }
    return text;
}

const std::string& SmallLevels() {
    static const std::string text = GeneratedSmallLevels();
    return text;
}

constexpr int TINY_LEVELS = 200000;

// The smallest rooms a file can hold, 200,000 of them: three rows, the man, a box and a target
// in a corridor of three to five cells in varying order, a blank line after each. Their text is
// a few dozen bytes, so whatever a level holds beyond its board and texts shows at once.
std::string GeneratedTinyLevels() {
    static const std::string_view CORRIDORS[] = {"@$.", "@ $.", ".$@", "@$ .", " @$.", ".$ @"};
    std::string text;
    for (int level = 0; level < TINY_LEVELS; ++level) {
        const std::string_view corridor = CORRIDORS[level % std::size(CORRIDORS)];
        const std::string wall(corridor.size() + 2, '#');
        text += wall + "\n#";
        text += corridor;
        text += "#\n" + wall + "\n\n";
    }
    return text;
}

const std::string& TinyLevels() {
    static const std::string text = GeneratedTinyLevels();
    return text;
}

// A generated level file on disk, written once and removed when the program ends.
class c_LevelFile {
public:
    c_LevelFile(std::string_view name, const std::string& text)
        : path_(
              std::filesystem::temp_directory_path() /
              ("drevalon-bench-" + std::string(name) + "-" + std::to_string(::getpid()) + ".xsb")) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~c_LevelFile() {
        std::error_code error;
        std::filesystem::remove(path_, error);
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const c_LevelFile& SmallLevelFile() {
    static const c_LevelFile file("small", SmallLevels());
    return file;
}

const c_LevelFile& TinyLevelFile() {
    static const c_LevelFile file("tiny", TinyLevels());
    return file;
}

// What reading holds on to per level, and the peak while reading, both against the text.
void ReportLevelFileMemory(benchmark::State& state, const std::string& text, int levels,
                           size_t peak, size_t held) {
    const double textBytes = static_cast<double>(text.size());
    state.counters["text_MB"] = textBytes / 1e6;
    state.counters["peak_heap_x_text"] = static_cast<double>(peak) / textBytes;
    state.counters["held_heap_x_text"] = static_cast<double>(held) / textBytes;
    state.counters["held_bytes_per_level"] = static_cast<double>(held) / levels;
    state.counters["text_bytes_per_level"] = textBytes / levels;
    state.counters["sizeof_level"] = static_cast<double>(sizeof(c_SqrTrovaskLevel));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(textBytes));
}

// Reading a generated file from disk, splitting it and building every board; the held heap is
// taken while the collection is still alive.
void ReadLevelFile(benchmark::State& state, const c_LevelFile& file, const std::string& text,
                   int levels) {
    const std::string path = file.Path();
    size_t peak = 0;
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = heldBytes;
        peakBytes = heldBytes;
        {
            c_TrovaskCollection collection;
            if (ReadCollectionFromFile(collection, path) != E_COLLECTION_FILE::read ||
                collection.SlotCount() != levels) {
                state.SkipWithError("the generated levels were not all read");
            }
            held = heldBytes - before;
        }
        peak = std::max(peak, peakBytes - before);
    }
    ReportLevelFileMemory(state, text, levels, peak, held);
}

void BM_ReadFileOfSmallLevels(benchmark::State& state) {
    ReadLevelFile(state, SmallLevelFile(), SmallLevels(), SMALL_LEVELS);
}
BENCHMARK(BM_ReadFileOfSmallLevels)->Unit(benchmark::kMillisecond);

void BM_ReadFileOfTinyLevels(benchmark::State& state) {
    ReadLevelFile(state, TinyLevelFile(), TinyLevels(), TINY_LEVELS);
}
BENCHMARK(BM_ReadFileOfTinyLevels)->Unit(benchmark::kMillisecond);

// A stream that drops what is written to it, standing in for a pipe to the next program.
class c_NullBuffer : public std::streambuf {
protected:
    int overflow(int ch) override { return ch; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// "drevalon-cli levels" on the file of small levels: reading, validating and one JSON line per
// level, end to end. Only its speed is measured; the heap is not counted meanwhile.
void BM_CliLevelsOfSmallLevels(benchmark::State& state) {
    const std::string path = SmallLevelFile().Path();
    c_NullBuffer nothing;
    std::ostream out(&nothing);
    const std::string_view arguments[] = {"levels", path};
    countingHeap = false;
    for (auto _ : state) {
        if (RunCli(arguments, out, out) != CLI_ALL_WELL) {
            state.SkipWithError("a small level was refused");
        }
    }
    countingHeap = true;
    state.counters["text_MB"] = static_cast<double>(SmallLevels().size()) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(SmallLevels().size()));
}
BENCHMARK(BM_CliLevelsOfSmallLevels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
