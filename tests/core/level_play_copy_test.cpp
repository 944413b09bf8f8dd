/*
 * Checks MakePlayCopy and FloodFill. A play copy links back to its source through source, takes
 * over the board and some text fields, and marks its cells for play. Boxes become untouched and
 * unvisited, and inside floor and targets become unvisited. Empty floor outside the walls, or cut
 * off from the man, becomes a wall of its own kind, while boxes and targets in a cut-off area stay
 * as they are. The man leaves his cell, no fill mark may remain, and the corner shapes move from
 * source to copy.
 */
#include "core/cell.h"
#include "core/level.h"
#include "core/normalised_level.h"
#include "level_test_support.h"

#include <gtest/gtest.h>
#include <utility>

using level_test::BuiltLevel;
using level_test::CellAt;

namespace {

// These are the flags a box's cell has in a fresh play copy. The man's own start cell stays plain
// CELL_FLOOR, without CELL_UNVISITED.
constexpr uint8_t UNTOUCHED_BOX = CELL_BOX | CELL_UNTOUCHED_BOX | CELL_UNVISITED;
constexpr uint8_t UNTOUCHED_BOX_ON_TARGET = UNTOUCHED_BOX | CELL_TARGET;
constexpr uint8_t INSIDE_FLOOR = CELL_UNVISITED;
constexpr uint8_t INSIDE_TARGET = CELL_TARGET | CELL_UNVISITED;

struct CellExpectation {
    int32_t row, column;
    uint8_t cell;
};

struct PlayCopyCase {
    const char* name;
    std::vector<std::string> rows;
    bool notClosed;
    int32_t boxes, targets, remaining, insideFloor;
    std::vector<CellExpectation> cells;
};

TEST(LevelPlayCopy, PreparesCellsCountsAndClosedness) {
    // In every closed case insideFloor equals the number of non-wall cells other than the man's,
    // counting cut-off floor that became WALL_UNREACHABLE. Floor behind a box counts as reachable.
    // Open levels report notClosed and an insideFloor of 0.
    const PlayCopyCase cases[] = {
        {"smallest level",
         {"#####", "#@$.#", "#####"},
         false,
         1,
         1,
         1,
         2,
         {{2, 2, CELL_FLOOR}, {2, 3, UNTOUCHED_BOX}, {2, 4, INSIDE_TARGET}}},
        {"floor outside the walls",
         {"  ####", "###  #", "#@$. #", "######"},
         false,
         1,
         1,
         1,
         5,
         {{1, 1, WALL_OUTSIDE}, {1, 2, WALL_OUTSIDE}, {2, 4, INSIDE_FLOOR}, {3, 2, CELL_FLOOR}}},
        {"unreachable area keeps its box and target",
         {"#########", "#@$.#.$ #", "#########"},
         false,
         2,
         2,
         2,
         5,
         {{2, 6, INSIDE_TARGET}, {2, 7, UNTOUCHED_BOX}, {2, 8, WALL_UNREACHABLE}}},
        {"floor behind a box is reachable",
         {"######", "#@$ .#", "######"},
         false,
         1,
         1,
         1,
         3,
         {{2, 4, INSIDE_FLOOR}, {2, 5, INSIDE_TARGET}}},
        {"box on a target",
         {"#####", "#@*.#", "#####"},
         false,
         1,
         2,
         0,
         2,
         {{2, 3, UNTOUCHED_BOX_ON_TARGET}}},
        {"man can walk out", {"#####", "#@ $.", "#####"}, true, 1, 1, 1, 0, {}},
        {"open level without walls", {"@$."}, true, 1, 1, 1, 0, {}},
    };
    for (const PlayCopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = BuiltLevel(c.rows);
        const auto copy = level->MakePlayCopy(0);
        EXPECT_EQ(copy->notClosed, c.notClosed);
        EXPECT_EQ(copy->boxes, c.boxes);
        EXPECT_EQ(copy->targets, c.targets);
        EXPECT_EQ(copy->remaining, c.remaining);
        EXPECT_EQ(copy->insideFloor, c.insideFloor);
        for (const CellExpectation& e : c.cells) {
            EXPECT_EQ(CellAt(*copy, e.row, e.column), e.cell)
                << "row " << e.row << " column " << e.column;
        }
        EXPECT_EQ(copy->man, level->man);
        // The man is kept by index only; his cell holds no man flag.
        EXPECT_FALSE(HasMan(copy->cells[static_cast<size_t>(copy->man)]));
        // The reachability fill's marks must be cleared from every non-wall cell once the copy is
        // made.
        for (const uint8_t cell : copy->cells) {
            EXPECT_TRUE(IsWall(cell) || (cell & CELL_FILL_MARK) == 0);
        }
    }
}

TEST(LevelPlayCopy, CopiesTheRightFieldsAndLinksToItsSource) {
    auto level = BuiltLevel({"#####", "#@$.#", "#####"});
    level->firstLine = 4;
    level->lastLine = 6;
    level->mouse = MOUSE_OFF;
    level->title = "T";
    level->author = "A";
    level->collection = "C";
    level->orientation = 3;
    level->hashCode = "XYZ";
    level->solutionTexts = {"RR"};
    level->solutionLines = {7};
    level->manPositions = {16};
    // Corner shapes are computed on the source so that the copy can be seen taking them over.
    level->ComputeCornerShapes(0);
    ASSERT_FALSE(level->CornerShapes().Empty());

    const auto copy = level->MakePlayCopy(0);
    EXPECT_EQ(copy->source, level.get());
    EXPECT_EQ(copy->kind, level->kind);
    EXPECT_EQ(copy->firstLine, 4);
    EXPECT_EQ(copy->lastLine, 6);
    EXPECT_EQ(copy->mouse, MOUSE_OFF);
    EXPECT_EQ(copy->title, "T");
    EXPECT_EQ(copy->author, "A");
    EXPECT_EQ(copy->orientation, 3);
    EXPECT_EQ(copy->men, 1);
    EXPECT_EQ(copy->width, level->width);
    EXPECT_EQ(copy->height, level->height);
    EXPECT_TRUE(copy->collection.empty());
    EXPECT_TRUE(copy->hashCode.empty());
    EXPECT_TRUE(copy->solutionTexts.empty());
    EXPECT_TRUE(copy->solutionLines.empty());
    EXPECT_TRUE(copy->manPositions.empty());
    EXPECT_FALSE(copy->CornerShapes().Empty());

    // The corner shapes leave the source, but its man and its plain box stay as built.
    EXPECT_TRUE(level->CornerShapes().Empty());
    EXPECT_TRUE(HasMan(level->cells[static_cast<size_t>(level->man)]));
    EXPECT_EQ(CellAt(*level, 2, 3), CELL_BOX);
}

// Making a play copy drops only the corner shapes of its source: the normalised form the source
// already holds stays, and the copy computes its own from the same board.
TEST(LevelPlayCopy, LeavesTheSourceItsNormalisedForm) {
    auto level = BuiltLevel({"######", "#@$ .#", "######"});
    // The checksum is taken before the copy, so the source already holds a normalised form.
    const uint32_t checksum = LevelChecksum(*level);
    ASSERT_NE(checksum, 0u);

    const auto copy = level->MakePlayCopy(0);
    // Read through std::as_const, the source still reports a computed form and the copy none yet.
    EXPECT_TRUE(std::as_const(*level).Normalised().computed);
    EXPECT_FALSE(std::as_const(*level).Normalised().packedBoard.empty());
    EXPECT_FALSE(std::as_const(*copy).Normalised().computed);
    EXPECT_EQ(LevelChecksum(*copy), checksum);
    // The copy's own form, read without as_const, matches the source's packed board.
    EXPECT_EQ(copy->Normalised().packedBoard, level->Normalised().packedBoard);
}

TEST(LevelPlayCopy, LevelWithoutBoardGivesAnEmptyCopy) {
    c_SqrTrovaskLevel level;
    // With no board there is nothing to copy or fill, and the copy is not flagged as open.
    const auto copy = level.MakePlayCopy(0);
    EXPECT_TRUE(copy->cells.empty());
    EXPECT_EQ(copy->boxes, 0);
    EXPECT_FALSE(copy->notClosed);
}

struct FillCase {
    const char* name;
    std::vector<uint8_t> cells;
    int32_t start;
    bool keepContents;
    std::vector<uint8_t> expected;
};

TEST(LevelFloodFill, MarksReachableCellsByTheBlockingMask) {
    constexpr uint8_t W = CELL_WALL;
    constexpr uint8_t B = CELL_BOX;
    constexpr uint8_t T = CELL_TARGET;
    constexpr uint8_t F = CELL_FILL_MARK;
    constexpr uint8_t V = CELL_UNVISITED;
    // A 5-wide strip of cells: wall, floor, box, floor, wall in each case.
    const FillCase cases[] = {
        {"keeping contents passes boxes", {W, 0, B, T, W}, 1, true, {W, F, B | F, T | F, W}},
        {"scratch fill stops at boxes", {W, 0, B, 0, W}, 1, false, {W, 1, B, 0, W}},
        {"scratch fill enters unvisited floor", {W, V, V, 0, W}, 3, false, {W, 1, 1, 1, W}},
        {"start on a wall does nothing", {W, 0, 0, 0, W}, 0, true, {W, 0, 0, 0, W}},
        {"scratch start on a box does nothing", {W, 0, B, 0, W}, 2, false, {W, 0, B, 0, W}},
        {"start outside the cells does nothing", {W, 0, 0, 0, W}, 9, true, {W, 0, 0, 0, W}},
    };
    const c_SqrTrovaskLevel level;
    // Each case is taken by value, since FloodFill writes into its cells.
    for (FillCase c : cases) {
        SCOPED_TRACE(c.name);
        // Width 5 makes each strip a single row. Keeping contents ORs CELL_FILL_MARK into each
        // reached cell and passes boxes. The scratch fill instead writes 1 over reached cells,
        // CELL_UNVISITED included, and stops at boxes. A start on a wall, on a box when not
        // keeping contents, or past the end changes nothing.
        level.FloodFill(c.cells, 5, c.start, c.keepContents);
        EXPECT_EQ(c.cells, c.expected);
    }
}

TEST(LevelFloodFill, FillsTheLargestOpenBoard) {
    // This is the largest board a level accepts, framed, with every inside cell floor; it checks
    // that the fill reaches all (side - 2) squared cells at full size.
    const int32_t side = MAX_BOARD_COLUMNS + 2;
    std::vector<uint8_t> cells(static_cast<size_t>(side * side), CELL_FLOOR);
    for (int32_t i = 0; i < side; ++i) {
        cells[static_cast<size_t>(i)] = WALL_FRAME;
        cells[static_cast<size_t>((side - 1) * side + i)] = WALL_FRAME;
        cells[static_cast<size_t>(i * side)] = WALL_FRAME;
        cells[static_cast<size_t>(i * side + side - 1)] = WALL_FRAME;
    }
    const c_SqrTrovaskLevel level;
    level.FloodFill(cells, side, side + 1, true);
    size_t marked = 0;
    for (const uint8_t cell : cells) {
        marked += !IsWall(cell) && (cell & CELL_FILL_MARK) != 0 ? 1 : 0;
    }
    EXPECT_EQ(marked, static_cast<size_t>((side - 2) * (side - 2)));
}

} // namespace
