// The player database: 10,000 levels with 3 solutions each added to a new player file, then the
// solutions of every level loaded back. Targets: under 100 microseconds per added solution and
// under 20 microseconds per loaded level.
#include "core/level.h"
#include "core/normalised_level.h"
#include "core/packed_moves.h"
#include "storage/trov_solutions.h"
#include "temp_folder.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The 100 values of a times the 100 values of b give 10,000 distinct levels.
constexpr int kSide = 100; // kSide × kSide levels
constexpr int kSolutionsPerLevel = 3;

// A room whose box stands a cells from the man and b cells before its target: every (a, b) is a
// level of its own.
std::unique_ptr<c_SqrTrovaskLevel> Room(int a, int b) {
    // The man, the box and the target take three cells, plus a and b gaps; a = 2, b = 1 gives 6,
    // and the row "#@  $ .#" is length + 2 = 8 characters.
    const auto length = static_cast<size_t>(a + b + 3);
    const std::string wall(length + 2, '#');
    auto level = std::make_unique<c_SqrTrovaskLevel>();
    level->BuildBoardFromRows({wall,
                               "#@" + std::string(static_cast<size_t>(a), ' ') + "$" +
                                   std::string(static_cast<size_t>(b), ' ') + ".#",
                               "#" + std::string(length, ' ') + "#", wall});
    NormalisedForm(*level);
    return level;
}

// Three solutions of differing measures; only their order and their bytes matter here.
std::vector<std::shared_ptr<c_TrovaskSolution>> Solutions(int a, int b) {
    std::vector<std::shared_ptr<c_TrovaskSolution>> solutions;
    for (uint32_t i = 0; i < kSolutionsPerLevel; ++i) {
        auto solution = std::make_shared<c_TrovaskSolution>();
        // The box needs b + 1 pushes to reach its target: b = 0 leaves it next to the target, one
        // push away.
        const auto pushes = static_cast<uint32_t>(b + 1) + i;
        // The third counter rises and the fourth falls with i, so the three solutions of a level
        // never measure alike.
        solution->counters = {1, a, pushes, static_cast<uint32_t>(a) + 3 - i, 1 + i, 1, 1};
        // a + i walks right, then b + 1 pushes right; for i = 0 this walks to the box and pushes
        // it onto its target.
        solution->packedMoves = std::make_shared<const std::vector<uint8_t>>(
            PackMoves(std::string(static_cast<size_t>(a) + i, 'r') +
                      std::string(static_cast<size_t>(b) + 1, 'R')));
        solutions.push_back(std::move(solution));
    }
    return solutions;
}

// solutions[i] holds the solutions of levels[i]; both are filled in the same order.
struct r_Workload {
    std::vector<std::unique_ptr<c_SqrTrovaskLevel>> levels;
    std::vector<std::vector<std::shared_ptr<c_TrovaskSolution>>> solutions;
};

const r_Workload& Workload() {
    // Built once, on the first call, before either timed loop, so building 10,000 levels never
    // counts in a measured time.
    static const r_Workload workload = [] {
        r_Workload built;
        for (int a = 0; a < kSide; ++a) {
            for (int b = 0; b < kSide; ++b) {
                built.levels.push_back(Room(a, b));
                built.solutions.push_back(Solutions(a, b));
            }
        }
        return built;
    }();
    return workload;
}

r_RetentionCounts Counts() {
    r_RetentionCounts counts;
    // Every kind of retention count is set to 10.
    counts.preserved.fill(10);
    return counts;
}

void BM_AddSolutions(benchmark::State& state) {
    const r_Workload& workload = Workload();
    const r_RetentionCounts counts = Counts();
    for (auto _ : state) {
        // Creating the folder and the file stays out of the measured time; each iteration starts
        // from an empty player file.
        state.PauseTiming();
        TempFolder folder;
        c_TrovFile file;
        if (file.Create(folder.File("bench.TrovInfo")) != TROV_OPEN_OK) {
            state.SkipWithError("cannot create the player file");
            return;
        }
        state.ResumeTiming();
        for (size_t i = 0; i < workload.levels.size(); ++i) {
            for (const auto& solution : workload.solutions[i]) {
                if (!AddSolution(file, *workload.levels[i], counts, solution)) {
                    state.SkipWithError("a solution was not kept");
                    return;
                }
            }
        }
        // Closing the file is excluded as well, so the time covers only the 30,000 AddSolution
        // calls.
        state.PauseTiming();
        file.Close();
        state.ResumeTiming();
    }
    // An iteration-invariant rate is the count times iterations over the time; kInvert turns it
    // into seconds per added solution, which reads directly against the 100-microsecond target.
    state.counters["per_solution"] = benchmark::Counter(
        static_cast<double>(workload.levels.size() * kSolutionsPerLevel),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// One iteration, as each fills a new file with 30,000 solutions.
BENCHMARK(BM_AddSolutions)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadSolutions(benchmark::State& state) {
    const r_Workload& workload = Workload();
    const r_RetentionCounts counts = Counts();
    // The file is filled once, untimed, and every iteration loads the same 10,000 levels from it.
    TempFolder folder;
    c_TrovFile file;
    if (file.Create(folder.File("bench.TrovInfo")) != TROV_OPEN_OK) {
        state.SkipWithError("cannot create the player file");
        return;
    }
    for (size_t i = 0; i < workload.levels.size(); ++i) {
        for (const auto& solution : workload.solutions[i]) {
            AddSolution(file, *workload.levels[i], counts, solution);
        }
    }
    for (auto _ : state) {
        for (const auto& level : workload.levels) {
            if (!LoadSolutions(file, *level, counts)) {
                state.SkipWithError("a level has no solutions");
                return;
            }
        }
    }
    // Inverted like per_solution: seconds per loaded level, against the 20-microsecond target.
    state.counters["per_level"] = benchmark::Counter(static_cast<double>(workload.levels.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadSolutions)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
