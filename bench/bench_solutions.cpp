// Speed of the solution replay with counters (a 10,000-step solution on a 40x40 level with 50
// boxes, detours replaced by shortest walks) and of adding 1,000 solutions to a level's store.

#include "core/cell.h"
#include "core/level.h"
#include "core/move_text.h"
#include "core/packed_moves.h"
#include "core/play_state.h"
#include "core/solution_replay.h"
#include "core/solution_store.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int BOARD_SIZE = 40;
constexpr int BOX_COUNT = 50;
constexpr size_t SOLUTION_STEPS = 10000;
constexpr int SOLUTIONS_ADDED = 1000;

// A walled 40x40 room with 50 boxes away from the walls and the man; no targets yet.
std::vector<std::string> RoomRows() {
    std::vector<std::string> rows(BOARD_SIZE, std::string(BOARD_SIZE, ' '));
    for (int i = 0; i < BOARD_SIZE; ++i) {
        rows.front()[i] = rows.back()[i] = rows[i].front() = rows[i].back() = '#';
    }
    std::mt19937 random(1515);
    std::uniform_int_distribution<int> inner(2, BOARD_SIZE - 3);
    rows[BOARD_SIZE / 2][BOARD_SIZE / 2] = '@';
    for (int placed = 0; placed < BOX_COUNT;) {
        char& cell = rows[static_cast<size_t>(inner(random))][static_cast<size_t>(inner(random))];
        if (cell == ' ') {
            cell = '$';
            ++placed;
        }
    }
    return rows;
}

// The room with targets where a random play of 10,000 steps leaves the boxes, and that play: a
// solution full of detours for the replay to shorten.
struct r_Solved {
    std::unique_ptr<c_SqrTrovaskLevel> level = std::make_unique<c_SqrTrovaskLevel>();
    std::string moves;
};

r_Solved SolvedRoom() {
    std::vector<std::string> rows = RoomRows();
    r_Solved solved;
    solved.level->BuildBoardFromRows(rows);
    c_PlayState play;
    play.Reset(solved.level->MakePlayCopy(0));
    std::mt19937 random(4242);
    while (play.History().size() < SOLUTION_STEPS) {
        play.Step("lrud"[random() % 4], false);
    }
    solved.moves = play.History();
    PlainMoves(solved.moves);
    const c_SqrTrovaskLevel& end = *play.Level();
    for (int row = 1; row < BOARD_SIZE + 1; ++row) {
        for (int column = 1; column < BOARD_SIZE + 1; ++column) {
            if (HasBox(end.cells[static_cast<size_t>(row * end.width + column)])) {
                char& cell = rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
                cell = cell == '$' ? '*' : cell == '@' ? '+' : '.';
            }
        }
    }
    solved.level->BuildBoardFromRows(rows);
    return solved;
}

void ReplayWithShortestWalks(benchmark::State& bench) {
    const r_Solved solved = SolvedRoom();
    const std::unique_ptr<c_SqrTrovaskLevel> board = solved.level->MakePlayCopy(0);
    std::string moves;
    r_SolutionCounters counters;
    r_ReplayOutcome outcome;
    for (auto _ : bench) {
        moves = solved.moves;
        outcome = ReplayWithCounters(*board, moves, &counters, 0);
        benchmark::DoNotOptimize(outcome);
    }
    bench.counters["solved"] = outcome.solved;
    // Equal to pushes when the replay went through to the last step of the play.
    bench.counters["playedPushes"] = static_cast<double>(
        std::count_if(solved.moves.begin(), solved.moves.end(), [](char c) { return c < 'a'; }));
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations() * solved.moves.size()));
    bench.counters["pushes"] = counters.pushes;
    bench.counters["cleaned"] = static_cast<double>(moves.size());
}

// 1,000 distinct solutions with random measures around the same values.
std::vector<std::shared_ptr<c_TrovaskSolution>> RandomSolutions() {
    std::mt19937 random(1000);
    std::vector<std::shared_ptr<c_TrovaskSolution>> solutions;
    for (int index = 0; index < SOLUTIONS_ADDED; ++index) {
        auto solution = std::make_shared<c_TrovaskSolution>();
        solution->counters = {0,
                              10,
                              200 + static_cast<uint32_t>(random() % 50),
                              900 + static_cast<uint32_t>(random() % 300),
                              80 + static_cast<uint32_t>(random() % 30),
                              40 + static_cast<uint32_t>(random() % 20),
                              30 + static_cast<uint32_t>(random() % 20)};
        std::string moves;
        for (int step = 0; step < 1100; ++step) {
            moves += "lrud"[random() % 4];
        }
        solution->packedMoves = std::make_shared<const std::vector<uint8_t>>(PackMoves(moves));
        solutions.push_back(std::move(solution));
    }
    return solutions;
}

void AddThousandSolutions(benchmark::State& bench) {
    const auto solutions = RandomSolutions();
    r_RetentionCounts counts;
    counts.preserved.fill(10);
    for (auto _ : bench) {
        c_SolutionStore store;
        for (const auto& solution : solutions) {
            benchmark::DoNotOptimize(store.Add(solution, {}, counts));
        }
        benchmark::DoNotOptimize(store.All().size());
    }
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations() * SOLUTIONS_ADDED));
}

BENCHMARK(ReplayWithShortestWalks)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddThousandSolutions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
