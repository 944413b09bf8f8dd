/*
 * Replays a million autosaved moves to their end through the controller on a fake platform, timing
 * every tick. ReplayInstantly builds a fresh controller, restores the moves, issues jumpEnd and
 * ticks for as long as the action state stays ACTION_REDO_INSTANT. It records the tick count and
 * the longest and total tick times. The benchmark writes the corridor level once and fails if the
 * history falls short of the move count or if any tick takes a second or more.
 */
#include "shell/controller.h"
#include "shell/fake_platform.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

constexpr size_t REPLAY_MOVES = 1000000;
// A tick taking this long or longer fails the benchmark.
constexpr double TICK_BUDGET_MS = 1000.0;

// A corridor the man walks up and down in.
constexpr std::string_view CORRIDOR = "#######\r\n#@    #\r\n#######\r\n";

// Measurements of one replay, reported from the last iteration.
struct r_ReplayRun {
    size_t ticks = 0;
    double longestTickMs = 0;
    double totalMs = 0;
    bool finished = false;
};

// The moves wait as autosaved moves, are restored at start-up and jump to their end (state 12):
// every tick plays as many steps as its budget allows.
r_ReplayRun ReplayInstantly(const TempFolder& folder, const std::string& moves) {
    c_FakePlatform platform;
    platform.steadyClock = true;
    platform.registry->strings["AutoSaved"] = moves;
    c_MainController controller(platform);
    controller.Start(folder.path().string(), "corridor.xsb");
    controller.Execute(E_COMMAND::jumpEnd, 0);

    r_ReplayRun run;
    using Clock = std::chrono::steady_clock;
    while (controller.ActionState() == ACTION_REDO_INSTANT) {
        const Clock::time_point start = Clock::now();
        controller.Tick();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        run.longestTickMs = std::max(run.longestTickMs, ms);
        run.totalMs += ms;
        ++run.ticks;
    }
    // Each character of the move string is one move, so a full replay leaves a history exactly as
    // long as the string.
    run.finished = controller.Play().History().size() == moves.size();
    return run;
}

void BM_InstantReplayOfAMillionMoves(benchmark::State& state) {
    const TempFolder folder;
    WriteBytes(folder / "corridor.xsb", CORRIDOR);
    std::string moves;
    moves.reserve(REPLAY_MOVES);
    // "rrrrllll" is 8 moves, and 125,000 repeats make exactly 1,000,000. The man starts in column
    // 1 of "#@    #". Four steps right reach column 5 beside the wall and four steps left bring
    // him back, so every move is legal.
    while (moves.size() < REPLAY_MOVES) {
        moves += "rrrrllll";
    }

    r_ReplayRun last;
    for (auto _ : state) {
        last = ReplayInstantly(folder, moves);
        if (!last.finished) {
            state.SkipWithError("the replay did not reach the end of the moves");
            break;
        }
        if (last.longestTickMs >= TICK_BUDGET_MS) {
            state.SkipWithError("a tick ran over its one-second budget");
            break;
        }
    }
    state.counters["ticks"] = static_cast<double>(last.ticks);
    state.counters["longest_tick_ms"] = last.longestTickMs;
    state.counters["ms_per_tick"] =
        last.ticks == 0 ? 0 : last.totalMs / static_cast<double>(last.ticks);
    state.counters["replay_ms"] = last.totalMs;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(REPLAY_MOVES));
}
BENCHMARK(BM_InstantReplayOfAMillionMoves)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
