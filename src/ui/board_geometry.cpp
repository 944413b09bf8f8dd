/*
 * Places the board in the board area one axis at a time, then pairs the axes into points. The
 * board length along an axis counts only the inner cells (columns or rows minus the two frame
 * cells) times the cell size. The ruler band, when shown, is taken off the left and the top.
 * BoardOrigin, ScrollLimit and ScrollToShow share the same room and limit arithmetic, so an
 * origin, a limit and a scroll from different calls agree with each other.
 */
#include "ui/board_geometry.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t LETTERS = 26;

// One axis of the board origin: centred when the board fits, else scrolled within the board.
int32_t OriginAlong(int32_t areaLength, int32_t band, int64_t boardLength, int32_t scroll) {
    // Room is the area minus the band, never negative. Example: area 500, band 16, board 400 gives
    // room 484 and a centred origin of 16 + 84 / 2 = 58.
    const int64_t room = std::max<int64_t>(int64_t{areaLength} - band, 0);
    if (boardLength <= room) {
        return static_cast<int32_t>(band + (room - boardLength) / 2);
    }
    // Example: board 600 in room 484 allows scrolls 0 to 116, so scroll 200 is cut to 116 and the
    // origin is 16 - 116 = -100.
    const int64_t offset = std::clamp<int64_t>(scroll, 0, boardLength - room);
    return static_cast<int32_t>(band - offset);
}

int32_t AxisLimit(int32_t areaLength, int32_t band, int64_t boardLength) {
    const int64_t room = std::max<int64_t>(int64_t{areaLength} - band, 0);
    // Computed in 64 bits and capped to fit the int32 result; a board that fits gives 0.
    return static_cast<int32_t>(std::clamp<int64_t>(boardLength - room, 0, INT32_MAX));
}

// The scroll along one axis that shows the board cell (counted from 1) with a margin of up to one
// cell, as far as the room allows.
int32_t AxisScrollToShow(int32_t scroll, int32_t areaLength, int32_t band, int32_t cells,
                         int32_t cellSize, int32_t cell) {
    const int64_t boardLength = int64_t{std::max(cells, 0)} * cellSize;
    const int32_t limit = AxisLimit(areaLength, band, boardLength);
    const int64_t room = std::max<int64_t>(int64_t{areaLength} - band, 0);
    // Half the room left beside one cell, at most one cell: cell 32 in room 100 gives 34, cut to
    // 32; in room 40 it gives 4.
    const int64_t margin = std::clamp<int64_t>((room - cellSize) / 2, 0, cellSize);
    const int64_t start = int64_t{cell - 1} * cellSize;
    int64_t shown = std::clamp<int64_t>(scroll, 0, limit);
    // If the cell with its margin starts before the view, scroll back to it; if it ends past the
    // view, scroll just far enough forward. Example: cell 10 at size 32 starts at 288; with scroll
    // 0, room 200, margin 32 its end 352 passes 200, so shown is 152.
    if (start - margin < shown) {
        shown = start - margin;
    } else if (start + cellSize + margin > shown + room) {
        shown = start + cellSize + margin - room;
    }
    // The final clamp can undo the margin near the board's ends, which is why the margin is only
    // as far as the room allows.
    return static_cast<int32_t>(std::clamp<int64_t>(shown, 0, limit));
}

// Floor division, so that points left of or above the origin fall into the cells there.
int64_t CellsFrom(int64_t distance, int32_t cellSize) {
    const int64_t cells = distance / cellSize;
    // C++ division truncates toward zero: distance -5 with size 32 gives 0 remainder -5, so the
    // result is corrected to -1.
    return distance % cellSize < 0 ? cells - 1 : cells;
}

int32_t ScaledDistance(int32_t distance, int32_t oldSize, int32_t newSize) {
    // The product is taken in 64 bits; the division truncates toward zero, so the zoomed distance
    // can lose up to a pixel.
    return static_cast<int32_t>(int64_t{distance} * newSize / oldSize);
}

} // namespace

r_Point BoardOrigin(r_Size area, int32_t columns, int32_t rows, int32_t cellSize, bool ruler,
                    r_Point scroll) {
    const int32_t band = ruler ? RULER_BAND : 0;
    // Two cells fewer for the frame on both sides; a board of two or fewer columns has length 0.
    const int64_t boardWidth = int64_t{std::max(columns - 2, 0)} * cellSize;
    const int64_t boardHeight = int64_t{std::max(rows - 2, 0)} * cellSize;
    return {OriginAlong(area.width, band, boardWidth, scroll.x),
            OriginAlong(area.height, band, boardHeight, scroll.y)};
}

r_Point ScrollLimit(r_Size area, int32_t columns, int32_t rows, int32_t cellSize, bool ruler) {
    const int32_t band = ruler ? RULER_BAND : 0;
    return {AxisLimit(area.width, band, int64_t{std::max(columns - 2, 0)} * cellSize),
            AxisLimit(area.height, band, int64_t{std::max(rows - 2, 0)} * cellSize)};
}

r_Point ScrollToShow(r_Point scroll, r_Size area, int32_t columns, int32_t rows, int32_t cellSize,
                     bool ruler, r_Point cell) {
    const int32_t band = ruler ? RULER_BAND : 0;
    return {AxisScrollToShow(scroll.x, area.width, band, columns - 2, cellSize, cell.x),
            AxisScrollToShow(scroll.y, area.height, band, rows - 2, cellSize, cell.y)};
}

r_Point ScrollOfOrigin(r_Point origin, bool ruler) {
    const int32_t band = ruler ? RULER_BAND : 0;
    // The inverse of the scrolled branch of OriginAlong, where origin = band - offset.
    return {band - origin.x, band - origin.y};
}

r_Point ZoomOrigin(r_Point origin, r_Point about, int32_t oldSize, int32_t newSize) {
    // A size of 0 would divide by zero in ScaledDistance, so the origin is returned unchanged.
    if (oldSize <= 0 || newSize <= 0) {
        return origin;
    }
    // Keeps the point under about fixed: 100 px from the origin at size 32 becomes 150 px at size
    // 48, so the new origin is about - 150.
    return {about.x - ScaledDistance(about.x - origin.x, oldSize, newSize),
            about.y - ScaledDistance(about.y - origin.y, oldSize, newSize)};
}

std::optional<r_Point> CellAt(r_Point point, r_Point origin, int32_t cellSize, int32_t columns,
                              int32_t rows) {
    if (cellSize <= 0) {
        return std::nullopt;
    }
    // The origin is the corner of column 1 and row 1; the frame lies one cell before it.
    const int64_t column = CellsFrom(int64_t{point.x} - origin.x, cellSize) + 1;
    const int64_t row = CellsFrom(int64_t{point.y} - origin.y, cellSize) + 1;
    // Columns 0 and columns - 1 are the frame and are still returned; only cells past the frame
    // give none.
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        return std::nullopt;
    }
    return r_Point{static_cast<int32_t>(column), static_cast<int32_t>(row)};
}

std::string ColumnLetters(int32_t number) {
    std::string letters;
    // Bijective base 26: for 28, (28 - 1) % 26 gives "B", then rest (28 - 1) / 26 = 1 gives "A",
    // so "AB". Numbers of 0 or below give an empty string.
    for (int32_t rest = number; rest > 0; rest = (rest - 1) / LETTERS) {
        letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % LETTERS));
    }
    return letters;
}

std::string RulerLabel(int32_t mode, bool column, int32_t number) {
    if (mode == RULER_LETTERS && column) {
        return ColumnLetters(number);
    }
    return std::to_string(number);
}
