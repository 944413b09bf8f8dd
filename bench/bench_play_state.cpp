// Speed of the play state: steps, undos and the replay of a long history on a 40x40 level with
// 50 boxes.

#include "core/cell.h"
#include "core/level.h"
#include "core/play_state.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int BOARD_SIZE = 40;
constexpr int BOX_COUNT = 50;
constexpr size_t SHORT_GAME = 100000;
constexpr size_t LONG_GAME = 1000000;

// A walled 40x40 room with 50 boxes and 50 targets scattered away from the walls.
std::unique_ptr<c_SqrTrovaskLevel> GeneratedLevel() {
    std::vector<std::string> rows(BOARD_SIZE, std::string(BOARD_SIZE, ' '));
    for (int i = 0; i < BOARD_SIZE; ++i) {
        rows.front()[i] = rows.back()[i] = rows[i].front() = rows[i].back() = '#';
    }
    std::mt19937 random(4040);
    std::uniform_int_distribution<int> inner(2, BOARD_SIZE - 3);
    const auto place = [&](char piece) {
        for (;;) {
            char& cell = rows[inner(random)][inner(random)];
            if (cell == ' ') {
                cell = piece;
                return;
            }
        }
    };
    place('@');
    for (int i = 0; i < BOX_COUNT; ++i) {
        place('$');
        place('.');
    }
    auto level = std::make_unique<c_SqrTrovaskLevel>();
    level->BuildBoardFromRows(rows);
    return level;
}

c_SqrTrovaskLevel& Level() {
    static const std::unique_ptr<c_SqrTrovaskLevel> level = GeneratedLevel();
    return *level;
}

// True when a box pushed from `from` to `cell` would stand next to a wall or another box, where
// boxes end up stuck for good.
bool CouldGetStuck(const c_SqrTrovaskLevel& level, int32_t from, int32_t cell) {
    for (int direction = 0; direction < 4; ++direction) {
        const int32_t neighbour = cell + DirectionOffset(direction, level.width);
        const uint8_t content = level.cells[static_cast<size_t>(neighbour)];
        if (IsWall(content) || (HasBox(content) && neighbour != from)) {
            return true;
        }
    }
    return false;
}

// Directions in which the man can push a box now without leaving it where it could get stuck.
std::vector<char> PushableDirections(const c_SqrTrovaskLevel& level) {
    std::vector<char> pushes;
    for (int direction = 0; direction < 4; ++direction) {
        const int32_t offset = DirectionOffset(direction, level.width);
        const int32_t box = level.man + offset;
        const int32_t beyond = box + offset;
        if (HasBox(level.cells[static_cast<size_t>(box)]) &&
            (level.cells[static_cast<size_t>(beyond)] & (CELL_WALL | CELL_BOX)) == 0 &&
            !CouldGetStuck(level, box, beyond)) {
            pushes.push_back("LRUD"[direction]);
        }
    }
    return pushes;
}

// A history of legal random walks and pushes: walks in one direction of random length, a push
// whenever the man stands at a movable box and a coin says so, and a few steps taken back
// whenever the man has boxed himself in.
std::string RandomHistory(size_t steps) {
    c_PlayState state;
    state.Reset(Level().MakePlayCopy(0));
    std::mt19937 random(77);
    std::uniform_int_distribution<int> direction(0, 3);
    std::uniform_int_distribution<int> runLength(1, 6);
    std::bernoulli_distribution pushNow(0.8);
    int blockedInARow = 0;
    while (state.Counters().pushes + state.Counters().moves < steps) {
        const std::vector<char> pushes = PushableDirections(*state.Level());
        if (!pushes.empty() && pushNow(random)) {
            state.Step(pushes[static_cast<size_t>(direction(random)) % pushes.size()], true);
            continue;
        }
        const char letter = "lrud"[direction(random)];
        for (int n = runLength(random); n > 0; --n) {
            if (state.Step(letter, true) != STEP_DONE) {
                ++blockedInARow;
                break;
            }
            blockedInARow = 0;
        }
        if (blockedInARow > 100) {
            for (int n = 0; n < 20; ++n) {
                state.Undo();
            }
            state.RedoStack().clear();
            blockedInARow = 0;
        }
    }
    return state.History();
}

const std::string& History(size_t steps) {
    static const std::string shortGame = RandomHistory(SHORT_GAME);
    static const std::string longGame = RandomHistory(LONG_GAME);
    return steps == SHORT_GAME ? shortGame : longGame;
}

void Steps(benchmark::State& bench) {
    const std::string& history = History(SHORT_GAME);
    c_PlayState state;
    for (auto _ : bench) {
        bench.PauseTiming();
        state.Reset(Level().MakePlayCopy(0));
        bench.ResumeTiming();
        for (const char letter : history) {
            benchmark::DoNotOptimize(state.Step(letter, true));
        }
    }
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations() * history.size()));
    bench.counters["pushes"] = state.Counters().pushes;
}

void Undos(benchmark::State& bench) {
    const std::string& history = History(SHORT_GAME);
    c_PlayState state;
    for (auto _ : bench) {
        bench.PauseTiming();
        state.Reset(Level().MakePlayCopy(0));
        for (const char letter : history) {
            state.Step(letter, true);
        }
        bench.ResumeTiming();
        while (state.Undo() == STEP_DONE) {
        }
    }
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations() * history.size()));
}

// The controller replays a history by filling the redo stack and playing it to the end.
void ReplayMillionMoves(benchmark::State& bench) {
    const std::string& history = History(LONG_GAME);
    std::string replayBuffer(history.rbegin(), history.rend());
    c_PlayState state;
    for (auto _ : bench) {
        state.Reset(Level().MakePlayCopy(0));
        state.RedoStack() = replayBuffer;
        while (state.Redo(true) == STEP_DONE) {
        }
        if (!state.RedoStack().empty()) {
            bench.SkipWithError("replay stopped early");
        }
    }
    bench.SetItemsProcessed(static_cast<int64_t>(bench.iterations() * history.size()));
    bench.counters["pushes"] = state.Counters().pushes;
}

} // namespace

BENCHMARK(Steps)->Unit(benchmark::kMillisecond);
BENCHMARK(Undos)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplayMillionMoves)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
