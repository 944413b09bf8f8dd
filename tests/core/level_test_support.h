/*
 * Helpers for the level tests: a level built from rows, a cell read by framed row and column with
 * a bounds check, a level written to a string, and written text split back into board rows.
 */
#pragma once

#include "core/level.h"
#include "storage/stream.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace level_test {

// The build result is ignored, so the level is returned even when it was refused.
inline std::unique_ptr<c_SqrTrovaskLevel> BuiltLevel(const std::vector<std::string>& rows) {
    auto level = std::make_unique<c_SqrTrovaskLevel>();
    level->BuildBoardFromRows(rows);
    return level;
}

inline uint8_t CellAt(const c_TrovaskLevel& level, int32_t row, int32_t column) {
    return level.cells.at(static_cast<size_t>(row * level.width + column));
}

inline std::string WrittenText(const c_TrovaskLevel& level, uint32_t options,
                               int32_t levelNumber = 0, char floorChar = 0) {
    c_StringFile out;
    level.WriteText(out, options, levelNumber, floorChar);
    return out.text;
}

// The board rows of a written text as the collection reader stores them: trailing floor
// characters removed, a row left empty kept as "-".
inline std::vector<std::string> RowsOfText(std::string_view text) {
    std::vector<std::string> rows;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        std::string row(text.substr(0, end));
        // For a row made only of floor characters, find_last_not_of gives npos, and npos + 1 wraps
        // to 0, which erases the whole row; the row is then stored as "-".
        row.erase(row.find_last_not_of("-= _^") + 1);
        rows.push_back(row.empty() ? "-" : row);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 2);
    }
    return rows;
}

} // namespace level_test
