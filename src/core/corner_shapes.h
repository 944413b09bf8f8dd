#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Quarters of a cell, in the order of the quarter arrays.
enum E_QUARTER : int32_t {
    QUARTER_TOP_LEFT = 0,
    QUARTER_TOP_RIGHT = 1,
    QUARTER_BOTTOM_LEFT = 2,
    QUARTER_BOTTOM_RIGHT = 3
};
inline constexpr int32_t QUARTER_COUNT = 4;

// Quarter code of a wall whose class is drawn as a plain block.
inline constexpr uint8_t QUARTER_PLAIN_FILL = 8;

// Shape variants: which class of walls, if any, is drawn as plain blocks.
inline constexpr uint8_t SHAPE_VARIANT_NO_SPLIT = 0;
inline constexpr uint8_t SHAPE_VARIANT_PLAIN_OUTER = 1;
inline constexpr uint8_t SHAPE_VARIANT_PLAIN_INNER = 2;

// How each wall cell joins its neighbours, for the painter. Every array has one byte per cell;
// non-wall cells hold 0 everywhere.
struct r_CornerShapes {
    // Per quarter: 1 x (diagonal neighbour is a wall) + 2 x (vertical neighbour on that side)
    // + 4 x (horizontal neighbour on that side), or QUARTER_PLAIN_FILL.
    std::array<std::vector<uint8_t>, QUARTER_COUNT> quarters;
    // Whole-tile code 1 + above + 2 x below + 4 x left + 8 x right.
    std::vector<uint8_t> tiles;

    bool Empty() const { return tiles.empty(); }
};

// Computes the wall shapes of a grid of cells. Ordinary walls (0x10) count as walls. Walls on
// the grid border or touching outside or frame cells in any of the eight directions are outer
// walls, the others inner walls. Variants 1 and 2 split the walls into these classes
// (neighbours count only within a class) and draw outer (1) or inner (2) walls plain; other
// variants make no split. A grid whose size does not match the cells gives empty shapes.
r_CornerShapes ComputeCornerShapeArrays(std::span<const uint8_t> cells, int32_t width,
                                        int32_t height, uint8_t variant);
