#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace generated_levels {

// The rows of a random level of columns x rows cells inside a ring of walls: about one inner cell
// in five is a wall, and boxes, as many targets and one man stand on free cells. The man may be
// shut in and the level need not be solvable; the rows are a board as the reader would keep it.
inline std::vector<std::string> GeneratedLevelRows(uint32_t seed, int32_t columns, int32_t rows,
                                                   int32_t boxes) {
    std::mt19937 random(seed);
    std::vector<std::string> lines(static_cast<size_t>(rows) + 2,
                                   std::string(static_cast<size_t>(columns) + 2, '#'));
    std::vector<std::pair<size_t, size_t>> free;
    for (size_t row = 1; row <= static_cast<size_t>(rows); ++row) {
        for (size_t column = 1; column <= static_cast<size_t>(columns); ++column) {
            if (random() % 5 != 0) {
                lines[row][column] = ' ';
                free.emplace_back(row, column);
            }
        }
    }
    std::shuffle(free.begin(), free.end(), random);
    auto take = [&]() -> char& {
        const auto [row, column] = free.back();
        free.pop_back();
        return lines[row][column];
    };
    if (free.size() < 2 * static_cast<size_t>(boxes) + 1) {
        return lines;
    }
    take() = '@';
    for (int32_t box = 0; box < boxes; ++box) {
        take() = '$';
    }
    // Targets go anywhere that is not a wall, so that some boxes and the man start on one.
    for (int32_t target = 0; target < boxes; ++target) {
        const size_t row = 1 + random() % static_cast<size_t>(rows);
        const size_t column = 1 + random() % static_cast<size_t>(columns);
        char& cell = lines[row][column];
        cell = cell == ' ' ? '.' : cell == '$' ? '*' : cell == '@' ? '+' : cell;
    }
    return lines;
}

} // namespace generated_levels
