#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// One byte per board cell. The high bits say what stands on the cell, the low bits carry marks.
inline constexpr uint8_t CELL_FLOOR = 0x00;
inline constexpr uint8_t CELL_FILL_MARK = 0x01;     // temporary mark of the flood fills
inline constexpr uint8_t CELL_UNTOUCHED_BOX = 0x02; // on a box that has not been pushed yet
inline constexpr uint8_t CELL_MARK4 = 0x04;         // display mark that travels with its box
inline constexpr uint8_t CELL_UNVISITED = 0x08;     // inside floor the man has not stood on
inline constexpr uint8_t CELL_WALL = 0x10;          // every value 0x10..0x1F blocks movement
inline constexpr uint8_t CELL_BOX = 0x20;
inline constexpr uint8_t CELL_MAN = 0x40; // only on a freshly built board
inline constexpr uint8_t CELL_TARGET = 0x80;
inline constexpr uint8_t CELL_BOX_ON_TARGET = CELL_BOX | CELL_TARGET;
inline constexpr uint8_t CELL_MAN_ON_TARGET = CELL_MAN | CELL_TARGET;

// Wall values with a meaning of their own; all of them carry the wall bit.
inline constexpr uint8_t WALL_ORDINARY = 0x10;
inline constexpr uint8_t WALL_CORNER_WORK = 0x1A;    // working value of the corner-shape pass
inline constexpr uint8_t WALL_FROZEN_BOX = 0x1B;     // a box that can never move again
inline constexpr uint8_t WALL_NORMALISE_WORK = 0x1C; // working value of normalisation
inline constexpr uint8_t WALL_UNREACHABLE = 0x1D;    // floor the man can never reach
inline constexpr uint8_t WALL_OUTSIDE = 0x1E;        // floor outside the walls
inline constexpr uint8_t WALL_FRAME = 0x1F;          // the one-cell frame around the grid

// A cell may be entered by a walk when it has none of these bits.
inline constexpr uint8_t CELL_WALK_BLOCKING = 0x77;
// A fill that passes through boxes enters every cell without these bits.
inline constexpr uint8_t CELL_FILL_BLOCKING = 0x11;

constexpr bool IsWall(uint8_t cell) {
    return (cell & CELL_WALL) != 0;
}
constexpr bool HasBox(uint8_t cell) {
    return (cell & CELL_BOX) != 0;
}
constexpr bool HasMan(uint8_t cell) {
    return (cell & CELL_MAN) != 0;
}
constexpr bool HasTarget(uint8_t cell) {
    return (cell & CELL_TARGET) != 0;
}

// Cell index step for a direction (0 left, 1 right, 2 up, 3 down) on a grid of the given width.
constexpr int32_t DirectionOffset(int32_t direction, int32_t width) {
    constexpr std::array<int32_t, 4> horizontal{-1, 1, 0, 0};
    constexpr std::array<int32_t, 4> vertical{0, 0, -1, 1};
    return horizontal[direction] + vertical[direction] * width;
}

// Every character a board row may contain; the collection reader recognises rows by this set.
inline constexpr std::string_view BOARD_ROW_CHARACTERS = "-= _^wW#Ho.b$B*MP+xmp@a";

// Characters that stand for plain floor in a board row.
inline constexpr std::string_view BOARD_FLOOR_CHARACTERS = "-= _^";

// The cell a board character stands for; characters outside the table read as floor.
constexpr uint8_t CellFromBoardChar(char ch) {
    switch (ch) {
    case '#':
    case 'H':
    case 'W':
    case 'w':
        return CELL_WALL;
    case '.':
    case 'o':
        return CELL_TARGET;
    case '$':
    case 'b':
        return CELL_BOX;
    case '*':
    case 'B':
        return CELL_BOX_ON_TARGET;
    case '@':
    case 'a':
    case 'm':
    case 'p':
        return CELL_MAN;
    case '+':
    case 'M':
    case 'P':
    case 'x':
        return CELL_MAN_ON_TARGET;
    default:
        return CELL_FLOOR;
    }
}
