/*
 * Adds and removes a one-cell frame around a row-major grid. FramedBoard copies each row into the
 * middle of a grid two cells wider and taller, and the index functions map between the two
 * layouts.
 */
#include "core/board_grid.h"

#include <algorithm>

r_Board FramedBoard(const r_Board& board, uint8_t frameCell) {
    r_Board framed{std::vector<uint8_t>(static_cast<size_t>(board.width + 2) *
                                            static_cast<size_t>(board.height + 2),
                                        frameCell),
                   board.width + 2, board.height + 2};
    for (int32_t row = 0; row < board.height; ++row) {
        const auto source = board.cells.begin() + static_cast<std::ptrdiff_t>(row) * board.width;
        std::copy(source, source + board.width,
                  framed.cells.begin() + static_cast<std::ptrdiff_t>(row + 1) * framed.width + 1);
    }
    return framed;
}

int32_t FramedIndex(int32_t index, int32_t width) {
    // Example: with width 5, index 7 (row 1, column 2) maps to 2 * 7 + 3 = 17.
    return (index / width + 1) * (width + 2) + index % width + 1;
}

int32_t UnframedIndex(int32_t framedIndex, int32_t framedWidth) {
    // Reverses FramedIndex for cells inside the frame: 17 with framed width 7 gives 1 * 5 + 2 = 7.
    return (framedIndex / framedWidth - 1) * (framedWidth - 2) + framedIndex % framedWidth - 1;
}
