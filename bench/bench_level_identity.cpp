// Speed of the level identity: normalising and hashing every level of a generated collection
// of 10,000 levels of 20x20 cells, and one level of 255x255 cells.

#include "core/generated_levels.h"
#include "core/level.h"
#include "core/normalised_level.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int32_t COLLECTION_SIZE = 10000;

// Builds a square level of the given side from generated rows with the given seed and box count.
std::unique_ptr<c_SqrTrovaskLevel> GeneratedLevel(uint32_t seed, int32_t size, int32_t boxes) {
    auto level = std::make_unique<c_SqrTrovaskLevel>();
    level->BuildBoardFromRows(generated_levels::GeneratedLevelRows(seed, size, size, boxes));
    return level;
}

// Built once and shared by every iteration: seeds 0 to 9,999, each 20×20 with 12 boxes.
const std::vector<std::unique_ptr<c_SqrTrovaskLevel>>& Collection() {
    static const auto levels = [] {
        std::vector<std::unique_ptr<c_SqrTrovaskLevel>> made;
        for (int32_t index = 0; index < COLLECTION_SIZE; ++index) {
            made.push_back(GeneratedLevel(static_cast<uint32_t>(index), 20, 12));
        }
        return made;
    }();
    return levels;
}

void BM_NormaliseCollection20x20(benchmark::State& state) {
    const auto& levels = Collection();
    for (auto _ : state) {
        for (const auto& level : levels) {
            // Normalises, then hashes. DoNotOptimize on the hash data keeps both steps from being
            // optimised away.
            Normalise(*level);
            benchmark::DoNotOptimize(LevelHashCode(*level).data());
        }
    }
    state.SetItemsProcessed(state.iterations() * COLLECTION_SIZE);
}
BENCHMARK(BM_NormaliseCollection20x20)->Unit(benchmark::kMillisecond);

void BM_NormaliseLevel255x255(benchmark::State& state) {
    // A single 255×255 level from seed 255 with 2,000 boxes, so each iteration counts as one item.
    const auto level = GeneratedLevel(255, 255, 2000);
    for (auto _ : state) {
        Normalise(*level);
        benchmark::DoNotOptimize(LevelHashCode(*level).data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NormaliseLevel255x255)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
