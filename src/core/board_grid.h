#pragma once

#include <cstdint>
#include <vector>

// A grid of cells, row-major, with its size.
struct r_Board {
    std::vector<uint8_t> cells;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const r_Board&) const = default;
};

// The board inside a ring of frame cells, one cell wider on every side.
r_Board FramedBoard(const r_Board& board, uint8_t frameCell);

// Cell indexes between a board and the board framed by FramedBoard.
int32_t FramedIndex(int32_t index, int32_t width);
int32_t UnframedIndex(int32_t framedIndex, int32_t framedWidth);
