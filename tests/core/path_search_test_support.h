#pragma once

#include "core/cell.h"
#include "core/level_test_support.h"
#include "core/play_state.h"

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

} // namespace path_test
