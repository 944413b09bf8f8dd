/*
 * Works out how each ordinary wall cell joins its side and diagonal neighbours, so a painter can
 * draw it. When the variant draws one class plain, walls are first split into outer and inner;
 * otherwise every wall falls into one class. The main loop then writes a whole-tile code and four
 * quarter codes for each wall. A neighbour counts only when it is a wall of the same class.
 */
#include "core/corner_shapes.h"

#include "core/cell.h"

namespace {

enum E_WALL_CLASS : uint8_t { NOT_A_WALL = 0, INNER_WALL = 1, OUTER_WALL = 2 };

// A read-only view of the cells with their size; Contains is the bounds test for neighbour
// lookups.
struct r_Grid {
    std::span<const uint8_t> cells;
    int32_t width;
    int32_t height;

    bool Contains(int32_t row, int32_t column) const {
        return row >= 0 && row < height && column >= 0 && column < width;
    }
    size_t Index(int32_t row, int32_t column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    }
};

bool IsOutsideCell(uint8_t cell) {
    // Outside floor and frame cells both count as lying beyond the walls.
    return cell == WALL_OUTSIDE || cell == WALL_FRAME;
}

// Nothing lies beyond an outer wall: it stands on the grid border or next to outside cells.
bool IsOuterWall(const r_Grid& grid, int32_t row, int32_t column) {
    // This border test comes first so that the neighbour loop below only runs on cells that have
    // all eight neighbours on the grid.
    if (row == 0 || column == 0 || row == grid.height - 1 || column == grid.width - 1) {
        return true;
    }
    for (int32_t dr = -1; dr <= 1; ++dr) {
        for (int32_t dc = -1; dc <= 1; ++dc) {
            if (IsOutsideCell(grid.cells[grid.Index(row + dr, column + dc)])) {
                return true;
            }
        }
    }
    return false;
}

std::vector<uint8_t> ClassifyWalls(const r_Grid& grid, bool splitClasses) {
    std::vector<uint8_t> classes(grid.cells.size(), NOT_A_WALL);
    for (int32_t row = 0; row < grid.height; ++row) {
        for (int32_t column = 0; column < grid.width; ++column) {
            const size_t index = grid.Index(row, column);
            // Only the exact value WALL_ORDINARY counts. Special wall values such as
            // WALL_FROZEN_BOX stay NOT_A_WALL and get no shapes.
            if (grid.cells[index] != WALL_ORDINARY) {
                continue;
            }
            classes[index] =
                splitClasses && IsOuterWall(grid, row, column) ? OUTER_WALL : INNER_WALL;
        }
    }
    return classes;
}

uint8_t PlainClassOf(uint8_t variant) {
    switch (variant) {
    case SHAPE_VARIANT_PLAIN_OUTER:
        return OUTER_WALL;
    case SHAPE_VARIANT_PLAIN_INNER:
        return INNER_WALL;
    default:
        // Variants other than the two plain ones give NOT_A_WALL. Since no wall has that class, no
        // wall is then drawn plain.
        return NOT_A_WALL;
    }
}

} // namespace

r_CornerShapes ComputeCornerShapeArrays(std::span<const uint8_t> cells, int32_t width,
                                        int32_t height, uint8_t variant) {
    r_CornerShapes shapes;
    // A bad size gives shapes whose Empty() is true.
    if (width <= 0 || height <= 0 ||
        cells.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return shapes;
    }
    const r_Grid grid{cells, width, height};
    const uint8_t plainClass = PlainClassOf(variant);
    const std::vector<uint8_t> classes = ClassifyWalls(grid, plainClass != NOT_A_WALL);
    for (auto& quarter : shapes.quarters) {
        // Every array gets one byte per cell, so non-wall cells keep 0.
        quarter.assign(cells.size(), 0);
    }
    shapes.tiles.assign(cells.size(), 0);

    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            const size_t index = grid.Index(row, column);
            const uint8_t wallClass = classes[index];
            if (wallClass == NOT_A_WALL) {
                continue;
            }
            // A neighbour joins this wall only when it is a wall of the same class.
            auto joins = [&](int32_t dr, int32_t dc) -> uint8_t {
                // Neighbours off the grid never join.
                return grid.Contains(row + dr, column + dc) &&
                               classes[grid.Index(row + dr, column + dc)] == wallClass
                           ? 1
                           : 0;
            };
            const uint8_t above = joins(-1, 0);
            const uint8_t below = joins(1, 0);
            const uint8_t left = joins(0, -1);
            const uint8_t right = joins(0, 1);
            // Example: a wall with walls above and to the right gives 1 + 1 + 8 = 10. An isolated
            // wall gives 1, so wall codes run from 1 to 16 and 0 means no wall.
            shapes.tiles[index] =
                static_cast<uint8_t>(1 + above + 2 * below + 4 * left + 8 * right);

            auto quarterCode = [&](int32_t dr, int32_t dc, uint8_t vertical, uint8_t horizontal) {
                // Example: a top-left quarter with walls above, to the left and diagonally up-left
                // gives 1 + 2 + 4 = 7. The diagonal bit is set even when neither side joins.
                return wallClass == plainClass
                           ? QUARTER_PLAIN_FILL
                           : static_cast<uint8_t>(joins(dr, dc) + 2 * vertical + 4 * horizontal);
            };
            shapes.quarters[QUARTER_TOP_LEFT][index] = quarterCode(-1, -1, above, left);
            shapes.quarters[QUARTER_TOP_RIGHT][index] = quarterCode(-1, 1, above, right);
            shapes.quarters[QUARTER_BOTTOM_LEFT][index] = quarterCode(1, -1, below, left);
            shapes.quarters[QUARTER_BOTTOM_RIGHT][index] = quarterCode(1, 1, below, right);
        }
    }
    return shapes;
}
