#pragma once

#include "core/level.h"
#include "core/level_writer.h"
#include "core/symmetry.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The same puzzle written in other forms: turned, inside a second ring of walls, or read back
// from a level's grid.
namespace level_forms {

// The rows padded to one width and turned by transformation t as a grid of characters.
inline std::vector<std::string> TransformedRows(const std::vector<std::string>& rows,
                                                uint8_t transformation) {
    size_t width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, row.size());
    }
    std::vector<uint8_t> grid;
    for (const std::string& row : rows) {
        std::string padded = row;
        padded.resize(width, ' ');
        grid.insert(grid.end(), padded.begin(), padded.end());
    }
    const r_Board turned = TransformBoard(grid, static_cast<int32_t>(width),
                                          static_cast<int32_t>(rows.size()), transformation);
    std::vector<std::string> result;
    for (int32_t row = 0; row < turned.height; ++row) {
        const auto start = turned.cells.begin() + row * turned.width;
        result.emplace_back(start, start + turned.width);
    }
    return result;
}

// The rows inside one more ring of walls.
inline std::vector<std::string> DoubledFrame(const std::vector<std::string>& rows) {
    size_t width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, row.size());
    }
    std::vector<std::string> result{std::string(width + 2, '#')};
    for (const std::string& row : rows) {
        std::string padded = row;
        padded.resize(width, ' ');
        result.push_back('#' + padded + '#');
    }
    result.push_back(std::string(width + 2, '#'));
    return result;
}

// The rows of a level's grid without its frame; walls, frame and outside floor are "#" and " ".
inline std::vector<std::string> RowsOfLevel(const c_TrovaskLevel& level) {
    std::vector<std::string> rows;
    for (int32_t row = 1; row < level.height - 1; ++row) {
        std::string text;
        for (int32_t column = 1; column < level.width - 1; ++column) {
            text += BoardCharOfCell(level.cells[static_cast<size_t>(row * level.width + column)], 0,
                                    ' ');
        }
        rows.push_back(text);
    }
    return rows;
}

} // namespace level_forms
