#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where the board sits in the board area, plain values only.

// Width of the ruler bands along the top and the left of the board area.
inline constexpr int32_t RULER_BAND = 16;

enum E_RULER_MODE : int32_t { RULER_NONE = 0, RULER_LETTERS = 1, RULER_NUMBERS = 2 };

struct r_Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const r_Point&) const = default;
};

struct r_Size {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const r_Size&) const = default;
};

// Position of the first board cell (column 1, row 1) relative to the area's top-left corner.
// A board that fits (without its frame) is centred in what the rulers leave; a larger one starts
// at the edge, moved back by scroll, which is kept within the board.
r_Point BoardOrigin(r_Size area, int32_t columns, int32_t rows, int32_t cellSize, bool ruler,
                    r_Point scroll);

// How far the board can be scrolled along each axis: 0 where it fits.
r_Point ScrollLimit(r_Size area, int32_t columns, int32_t rows, int32_t cellSize, bool ruler);

// The scroll, kept within the limit, that shows the grid cell with up to one cell of room around
// it. An axis along which the cell is in view keeps its scroll.
r_Point ScrollToShow(r_Point scroll, r_Size area, int32_t columns, int32_t rows, int32_t cellSize,
                     bool ruler, r_Point cell);

// The scroll that puts the first board cell at the origin (used after a zoom).
r_Point ScrollOfOrigin(r_Point origin, bool ruler);

// The origin after a zoom from oldSize to newSize that keeps the board point under about.
r_Point ZoomOrigin(r_Point origin, r_Point about, int32_t oldSize, int32_t newSize);

// Grid column and row under a point, with the same origin; nothing outside the grid.
std::optional<r_Point> CellAt(r_Point point, r_Point origin, int32_t cellSize, int32_t columns,
                              int32_t rows);

// Column letters in the spreadsheet manner: 1 "A", 26 "Z", 27 "AA".
std::string ColumnLetters(int32_t number);
// Ruler label of board column or row number (counted from 1).
std::string RulerLabel(int32_t mode, bool column, int32_t number);
