/*
 * Tests ComputeCornerShapeArrays, which turns a cell grid, its width and height, and a shape
 * variant into one tile array and QUARTER_COUNT quarter arrays, each indexed by row times width
 * plus column. The levels come from BuiltLevel, which adds a one-cell frame, so expected rows and
 * columns are one greater than in the strings: the man in "#@#" sits at row 2, column 2. The tests
 * compare chosen cells against fixed values, check that a size mismatch gives an empty result, and
 * check that a play copy carries shapes for the variant it was made with.
 */
#include "core/cell.h"
#include "core/corner_shapes.h"
#include "core/level.h"
#include "level_test_support.h"

#include <gtest/gtest.h>

using level_test::BuiltLevel;

namespace {

struct ShapeExpectation {
    int32_t row, column;
    uint8_t tile;
    std::array<uint8_t, QUARTER_COUNT> quarters; // top-left, top-right, bottom-left, bottom-right
};

// Uses the built width rather than the string width. at() throws if an expectation lies outside
// the arrays, and the test then fails.
void ExpectShapes(const r_CornerShapes& shapes, int32_t width,
                  const std::vector<ShapeExpectation>& expected) {
    for (const ShapeExpectation& e : expected) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.column);
        const size_t index = static_cast<size_t>(e.row * width + e.column);
        EXPECT_EQ(shapes.tiles.at(index), e.tile);
        for (int32_t quarter = 0; quarter < QUARTER_COUNT; ++quarter) {
            EXPECT_EQ(shapes.quarters[static_cast<size_t>(quarter)].at(index),
                      e.quarters[static_cast<size_t>(quarter)])
                << "quarter " << quarter;
        }
    }
}

// One floor cell inside eight walls, so each corner and each side of the ring appears once.
TEST(CornerShapes, RingOfWallsAroundOneFloor) {
    const auto level = BuiltLevel({"###", "#@#", "###"});
    const r_CornerShapes shapes =
        ComputeCornerShapeArrays(level->cells, level->width, level->height, 0);
    ExpectShapes(shapes, level->width,
                 {
                     {1, 1, 11, {0, 4, 2, 6}},
                     {1, 2, 13, {4, 4, 5, 5}},
                     {1, 3, 7, {4, 0, 6, 2}},
                     {2, 1, 4, {2, 3, 2, 3}},
                     {2, 3, 4, {3, 2, 3, 2}},
                     {3, 1, 10, {2, 6, 0, 4}},
                     {3, 2, 13, {5, 5, 4, 4}},
                     {3, 3, 6, {6, 2, 4, 0}},
                     {2, 2, 0, {0, 0, 0, 0}}, // the man's floor is no wall
                     {0, 0, 0, {0, 0, 0, 0}}, // nor is the frame
                 });
}

// Row 1, column 3 is a top-row wall and row 2, column 3 is the inner wall below it. The unnamed
// variant 3 is expected to give the same shapes as SHAPE_VARIANT_NO_SPLIT.
TEST(CornerShapes, VariantsSplitOuterAndInnerWalls) {
    // The wall below the top row touches no outside cell: it is an inner wall.
    const auto level = BuiltLevel({"#####", "#@# #", "#   #", "#####"});
    struct VariantCase {
        uint8_t variant;
        std::vector<ShapeExpectation> expected;
    };
    const VariantCase cases[] = {
        {SHAPE_VARIANT_NO_SPLIT, {{1, 3, 15, {4, 4, 6, 6}}, {2, 3, 2, {3, 3, 0, 0}}}},
        {3, {{1, 3, 15, {4, 4, 6, 6}}, {2, 3, 2, {3, 3, 0, 0}}}},
        {SHAPE_VARIANT_PLAIN_OUTER, {{1, 3, 13, {8, 8, 8, 8}}, {2, 3, 1, {0, 0, 0, 0}}}},
        {SHAPE_VARIANT_PLAIN_INNER, {{1, 3, 13, {4, 4, 4, 4}}, {2, 3, 1, {8, 8, 8, 8}}}},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        ExpectShapes(ComputeCornerShapeArrays(level->cells, level->width, level->height, c.variant),
                     level->width, c.expected);
    }
}

// A raw 7 x 7 grid with no frame, its wall at index 24. Row 0 marks the case with no outside cell,
// which works because no case puts one there.
TEST(CornerShapes, OutsideNeighbourMakesAWallOuter) {
    // A lone wall in the middle of a 7 x 7 grid, with or without an outside cell beside it.
    struct OutsideCase {
        const char* name;
        int32_t outsideRow, outsideColumn;
        uint8_t quarter;
    };
    const OutsideCase cases[] = {
        {"no outside cell", 0, 0, 0},
        {"outside on the left", 3, 2, QUARTER_PLAIN_FILL},
        {"outside on a diagonal", 4, 4, QUARTER_PLAIN_FILL},
        {"outside two cells away", 3, 5, 0},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> cells(49, CELL_FLOOR);
        cells[3 * 7 + 3] = WALL_ORDINARY;
        if (c.outsideRow != 0) {
            cells[static_cast<size_t>(c.outsideRow * 7 + c.outsideColumn)] = WALL_OUTSIDE;
        }
        const r_CornerShapes shapes =
            ComputeCornerShapeArrays(cells, 7, 7, SHAPE_VARIANT_PLAIN_OUTER);
        EXPECT_EQ(shapes.quarters[QUARTER_TOP_LEFT][3 * 7 + 3], c.quarter);
        EXPECT_EQ(shapes.tiles[3 * 7 + 3], 1);
    }
}

// Twelve cells: 5 x 3 is 15, so it is rejected. -4 x -3 multiplies to 12 but is still rejected.
// Only 4 x 3 matches.
TEST(CornerShapes, MismatchedSizeGivesNoShapes) {
    const std::vector<uint8_t> cells(12, WALL_ORDINARY);
    EXPECT_TRUE(ComputeCornerShapeArrays(cells, 5, 3, 0).Empty());
    EXPECT_TRUE(ComputeCornerShapeArrays(cells, -4, -3, 0).Empty());
    EXPECT_FALSE(ComputeCornerShapeArrays(cells, 4, 3, 0).Empty());
}

// Index width + 3 is the top-row wall and 2 * width + 3 is the inner wall. The values match the
// SHAPE_VARIANT_PLAIN_OUTER case above.
TEST(CornerShapes, PlayCopyCarriesShapesOfItsStyle) {
    auto level = BuiltLevel({"#####", "#@# #", "#   #", "#####"});
    const auto copy = level->MakePlayCopy(SHAPE_VARIANT_PLAIN_OUTER);
    ASSERT_FALSE(copy->CornerShapes().Empty());
    EXPECT_EQ(copy->CornerShapes().quarters[QUARTER_TOP_LEFT][static_cast<size_t>(copy->width + 3)],
              QUARTER_PLAIN_FILL);
    EXPECT_EQ(copy->CornerShapes().tiles[static_cast<size_t>(2 * copy->width + 3)], 1);
}

} // namespace
