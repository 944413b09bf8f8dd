#pragma once

#include "core/cell.h"
#include "core/level_test_support.h"
#include "core/play_state.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace path_test {

// A level played from a fresh play copy, with cells addressed by the row and column of the
// level text (the grid adds a frame).
struct Game {
    explicit Game(const std::vector<std::string>& rows) : source(level_test::BuiltLevel(rows)) {
        state.Reset(source->MakePlayCopy(0));
    }

    c_SqrTrovaskLevel& Board() { return *state.Level(); }
    int32_t Cell(int32_t row, int32_t column) const {
        return (row + 1) * state.Level()->width + column + 1;
    }

    // Plays every letter with exact case; false at the first step that is not played.
    bool PlaysExactly(std::string_view moves) {
        for (const char letter : moves) {
            if (state.Step(letter, true) != STEP_DONE) {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<c_SqrTrovaskLevel> source;
    c_PlayState state;
};

// A closed room of the given interior size with random walls and boxes and one man.
inline std::vector<std::string> RandomRoom(std::mt19937& random, int32_t columns, int32_t rows,
                                           int wallPercent, int boxPercent) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> room(static_cast<size_t>(rows) + 2,
                                  std::string(static_cast<size_t>(columns) + 2, '#'));
    for (int32_t row = 1; row <= rows; ++row) {
        for (int32_t column = 1; column <= columns; ++column) {
            const int roll = percent(random);
            room[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                roll < wallPercent                ? '#'
                : roll < wallPercent + boxPercent ? '$'
                                                  : ' ';
        }
    }
    std::uniform_int_distribution<int32_t> column(1, columns);
    std::uniform_int_distribution<int32_t> row(1, rows);
    room[static_cast<size_t>(row(random))][static_cast<size_t>(column(random))] = '@';
    return room;
}

// Steps of the shortest walk on cells free for walking, by a plain breadth-first search; -1
// when there is none.
inline int32_t PlainWalkDistance(const c_TrovaskLevel& level, int32_t from, int32_t to) {
    std::vector<int32_t> steps(level.cells.size(), -1);
    std::deque<int32_t> queue{from};
    steps[static_cast<size_t>(from)] = 0;
    while (!queue.empty()) {
        const int32_t cell = queue.front();
        queue.pop_front();
        for (const int32_t offset : {-1, 1, -level.width, level.width}) {
            const int32_t next = cell + offset;
            if ((level.cells[static_cast<size_t>(next)] & CELL_WALK_BLOCKING) == 0 &&
                steps[static_cast<size_t>(next)] < 0) {
                steps[static_cast<size_t>(next)] = steps[static_cast<size_t>(cell)] + 1;
                queue.push_back(next);
            }
        }
    }
    return steps[static_cast<size_t>(to)];
}

// Fewest pushes that bring the box on `box` to every cell, by a plain breadth-first search over
// (box cell, man cell) where walking costs nothing and a push costs one; -1 where the box never
// gets.
inline std::vector<int32_t> PlainPushCounts(const c_TrovaskLevel& level, int32_t man, int32_t box) {
    const auto cells = static_cast<int32_t>(level.cells.size());
    std::vector<uint8_t> board = level.cells;
    board[static_cast<size_t>(box)] &= static_cast<uint8_t>(~(CELL_BOX | CELL_UNTOUCHED_BOX));
    std::vector<int32_t> pushes(static_cast<size_t>(cells) * static_cast<size_t>(cells), -1);
    std::vector<int32_t> best(static_cast<size_t>(cells), -1);
    std::deque<std::pair<int32_t, int32_t>> queue{{box, man}};
    auto state = [cells](int32_t b, int32_t m) { return static_cast<size_t>(b) * cells + m; };
    pushes[state(box, man)] = 0;
    while (!queue.empty()) {
        const auto [b, m] = queue.front();
        queue.pop_front();
        const int32_t count = pushes[state(b, m)];
        int32_t& boxBest = best[static_cast<size_t>(b)];
        boxBest = boxBest < 0 ? count : std::min(boxBest, count);
        // A state is queued again whenever a cheaper way to it is found.
        auto cheaper = [&](size_t s, int32_t cost) { return pushes[s] < 0 || pushes[s] > cost; };
        for (const int32_t offset : {-1, 1, -level.width, level.width}) {
            const int32_t next = m + offset;
            if (next == b) {
                const int32_t beyond = b + offset;
                if ((board[static_cast<size_t>(beyond)] & (CELL_WALL | CELL_BOX)) == 0 &&
                    cheaper(state(beyond, b), count + 1)) {
                    pushes[state(beyond, b)] = count + 1;
                    queue.emplace_back(beyond, b);
                }
            } else if ((board[static_cast<size_t>(next)] & CELL_WALK_BLOCKING) == 0 &&
                       cheaper(state(b, next), count)) {
                pushes[state(b, next)] = count;
                queue.emplace_front(b, next);
            }
        }
    }
    return best;
}

// The cells of all boxes, in cell order.
inline std::vector<int32_t> BoxCells(const c_TrovaskLevel& level) {
    std::vector<int32_t> boxes;
    for (size_t cell = 0; cell < level.cells.size(); ++cell) {
        if (HasBox(level.cells[cell])) {
            boxes.push_back(static_cast<int32_t>(cell));
        }
    }
    return boxes;
}

} // namespace path_test
