// Speed of the path searches that answer a mouse click: a walk and a push across a 50x50 room
// with 100 boxes, a walk between the opposite corners of a 255x255 board, and the boxes that can
// reach a cell with 100 boxes on the board.

#include "core/corner_shapes.h"
#include "core/level.h"
#include "core/path_search.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A walled room of the given inner size with the man in its top left corner and boxes on every
// fifth row and column, which leaves lanes free between them.
std::unique_ptr<c_SqrTrovaskLevel> Room(int side, bool boxes) {
    std::vector<std::string> rows(static_cast<size_t>(side) + 2,
                                  "#" + std::string(static_cast<size_t>(side), ' ') + "#");
    rows.front() = rows.back() = std::string(static_cast<size_t>(side) + 2, '#');
    rows[1][1] = '@';
    for (int row = 3; boxes && row <= side - 2; row += 5) {
        for (int column = 3; column <= side - 2; column += 5) {
            rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = '$';
        }
    }
    c_SqrTrovaskLevel level;
    level.BuildBoardFromRows(rows);
    return level.MakePlayCopy(SHAPE_VARIANT_NO_SPLIT);
}

// Cell of a row and column of the room's text; the grid adds a frame.
int32_t Cell(const c_SqrTrovaskLevel& level, int row, int column) {
    return (row + 1) * level.width + column + 1;
}

void WalkAcrossTheRoom(benchmark::State& state) {
    const std::unique_ptr<c_SqrTrovaskLevel> level = Room(50, true);
    c_PathSearch search;
    std::string moves;
    const int32_t to = Cell(*level, 50, 50); // the far corner
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.WalkTo(level->cells, level->width, level->man, to, moves));
    }
    state.counters["steps"] = static_cast<double>(moves.size());
}
BENCHMARK(WalkAcrossTheRoom)->Unit(benchmark::kMicrosecond);

void PushABoxAcrossTheRoom(benchmark::State& state) {
    const std::unique_ptr<c_SqrTrovaskLevel> level = Room(50, true);
    c_PathSearch search;
    std::string moves;
    const int32_t box = Cell(*level, 3, 3);
    const int32_t to = Cell(*level, 47, 46);
    if (search.PushBox(level->cells, level->width, level->man, box, to, moves, false) <= 0) {
        state.SkipWithError("the box cannot get there");
        return;
    }
    int32_t pushes = 0;
    for (auto _ : state) {
        pushes = search.PushBox(level->cells, level->width, level->man, box, to, moves, false);
        benchmark::DoNotOptimize(pushes);
    }
    state.counters["pushes"] = pushes;
}
BENCHMARK(PushABoxAcrossTheRoom)->Unit(benchmark::kMicrosecond);

// The click on the largest board the game shows: the whole walk is found before the first step.
void WalkBetweenCornersOfALargeBoard(benchmark::State& state) {
    const std::unique_ptr<c_SqrTrovaskLevel> level = Room(253, false);
    c_PathSearch search;
    std::string moves;
    const int32_t to = Cell(*level, 253, 253); // the far corner
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.WalkTo(level->cells, level->width, level->man, to, moves));
    }
    state.counters["steps"] = static_cast<double>(moves.size());
}
BENCHMARK(WalkBetweenCornersOfALargeBoard)->Unit(benchmark::kMillisecond);

void BoxesForACell(benchmark::State& state) {
    const std::unique_ptr<c_SqrTrovaskLevel> level = Room(50, true);
    c_PathSearch search;
    const int32_t cell = Cell(*level, 25, 26);
    int32_t reachingBoxes = 0;
    int32_t nearest = -1;
    for (auto _ : state) {
        const auto pushes =
            search.BoxesForCell(level->cells, level->width, level->man, cell, false, nearest);
        reachingBoxes = 0;
        for (const int32_t count : pushes.value_or(std::vector<int32_t>{})) {
            reachingBoxes += count > 0 ? 1 : 0;
        }
    }
    state.counters["boxes"] = level->boxes;
    state.counters["reaching"] = reachingBoxes;
}
BENCHMARK(BoxesForACell)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
