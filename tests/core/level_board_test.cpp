/*
 * Checks how BuildBoardFromRows turns text rows into a level. The rows lose their common indent
 * and are laid into a grid with one frame cell on each side, so width is the longest row plus two
 * and height is the row count plus two. Cells are stored row by row, so a cell sits at row * width
 * + column. The counts of men, boxes and targets and the man's index are read from that grid.
 * Refused or empty input leaves an earlier board alone, and RootLevel follows source links.
 */
#include "core/cell.h"
#include "core/level.h"
#include "level_test_support.h"

#include <gtest/gtest.h>

using level_test::BuiltLevel;
using level_test::CellAt;

namespace {

// One row list and what building it should give. manRow and manColumn are framed coordinates, so
// the smallest level's '@' at input row 1, column 1 is expected at 2, 2, which is index 2 * 7 + 2
// = 16.
struct BoardCase {
    const char* name;
    std::vector<std::string> rows;
    bool result;
    int32_t width, height, men, boxes, targets, remaining, manRow, manColumn;
};

TEST(LevelBoard, BuildsSizeCountsAndManFromRows) {
    // In the two-men case the '@' of the first row is met first, at input row 1, column 3, so the
    // man is at framed row 2, column 4. A board without a man still builds but returns false with
    // man 0. The indented case's width 6 shows that the three shared leading spaces are dropped.
    const BoardCase cases[] = {
        {"smallest level", {"#####", "#@$.#", "#####"}, true, 7, 5, 1, 1, 1, 1, 2, 2},
        {"boxes on targets and a man on a target",
         {"######", "#+*$.#", "# *  #", "######"},
         true,
         8,
         6,
         1,
         3,
         4,
         1,
         2,
         2},
        {"more boxes than targets", {"######", "#@$$.#", "######"}, true, 8, 5, 1, 2, 1, 1, 2, 2},
        {"two men, the first met is the man",
         {"######", "#  @ #", "#@$. #", "######"},
         true,
         8,
         6,
         2,
         1,
         1,
         1,
         2,
         4},
        {"no man", {"#####", "# $.#", "#####"}, false, 7, 5, 0, 1, 1, 1, 0, 0},
        {"common indent removed",
         {"   ####", "   #@.#", "   #$ #", "   ####"},
         true,
         6,
         6,
         1,
         1,
         1,
         1,
         2,
         2},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.name);
        c_SqrTrovaskLevel level;
        EXPECT_EQ(level.BuildBoardFromRows(c.rows), c.result);
        EXPECT_EQ(level.width, c.width);
        EXPECT_EQ(level.height, c.height);
        // The cell vector holds exactly width * height entries, frame included.
        EXPECT_EQ(level.cells.size(), static_cast<size_t>(c.width * c.height));
        EXPECT_EQ(level.men, c.men);
        EXPECT_EQ(level.boxes, c.boxes);
        EXPECT_EQ(level.targets, c.targets);
        EXPECT_EQ(level.remaining, c.remaining);
        EXPECT_EQ(level.man, c.manRow * c.width + c.manColumn);
    }
}

TEST(LevelBoard, FrameSurroundsTheRowsAndCellsFollowTheRows) {
    const auto level = BuiltLevel({"#####", "#@$.#", "#####"});
    for (int32_t column = 0; column < level->width; ++column) {
        // Frame cells carry WALL_FRAME, which differs from the CELL_WALL read from '#' in the rows
        // themselves.
        EXPECT_EQ(CellAt(*level, 0, column), WALL_FRAME);
        EXPECT_EQ(CellAt(*level, level->height - 1, column), WALL_FRAME);
    }
    for (int32_t row = 0; row < level->height; ++row) {
        EXPECT_EQ(CellAt(*level, row, 0), WALL_FRAME);
        EXPECT_EQ(CellAt(*level, row, level->width - 1), WALL_FRAME);
    }
    const uint8_t middleRow[] = {CELL_WALL, CELL_MAN, CELL_BOX, CELL_TARGET, CELL_WALL};
    for (int32_t column = 1; column <= 5; ++column) {
        EXPECT_EQ(CellAt(*level, 2, column), middleRow[column - 1]) << "column " << column;
        EXPECT_EQ(CellAt(*level, 1, column), CELL_WALL);
    }
}

TEST(LevelBoard, EveryBoardCharacterReadsAsItsCell) {
    struct CharCase {
        char ch;
        uint8_t cell;
    };
    const CharCase cases[] = {
        {'-', CELL_FLOOR},         {'=', CELL_FLOOR},         {' ', CELL_FLOOR},
        {'_', CELL_FLOOR},         {'^', CELL_FLOOR},         {'#', CELL_WALL},
        {'H', CELL_WALL},          {'W', CELL_WALL},          {'w', CELL_WALL},
        {'.', CELL_TARGET},        {'o', CELL_TARGET},        {'$', CELL_BOX},
        {'b', CELL_BOX},           {'*', CELL_BOX_ON_TARGET}, {'B', CELL_BOX_ON_TARGET},
        {'@', CELL_MAN},           {'a', CELL_MAN},           {'m', CELL_MAN},
        {'p', CELL_MAN},           {'+', CELL_MAN_ON_TARGET}, {'M', CELL_MAN_ON_TARGET},
        {'P', CELL_MAN_ON_TARGET}, {'x', CELL_MAN_ON_TARGET}, {'Q', CELL_FLOOR},
        {'1', CELL_FLOOR},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(std::string("character ") + c.ch);
        // Each character stands alone inside a ring of walls, so it lands at framed row 2, column
        // 2. Characters with no meaning, such as 'Q' and '1', read as floor.
        const auto level = BuiltLevel({"#####", std::string("#") + c.ch + "#", "#####"});
        EXPECT_EQ(CellAt(*level, 2, 2), c.cell);
    }
    // Across the whole row alphabet, a character reads as floor exactly when it is one of the
    // floor characters.
    for (const char ch : BOARD_ROW_CHARACTERS) {
        const bool floor = BOARD_FLOOR_CHARACTERS.find(ch) != std::string_view::npos;
        EXPECT_EQ(CellFromBoardChar(ch) == CELL_FLOOR, floor) << ch;
    }
}

TEST(LevelBoard, RowsKeepTheirRelativeIndents) {
    // The unindented second row makes the common indent zero. The first row keeps its two leading
    // floor cells, and both rows span five columns plus the frame.
    const auto level = BuiltLevel({"  ###", "###"});
    EXPECT_EQ(level->width, 7);
    // The first row's first wall stands two columns right of the second row's first wall.
    EXPECT_EQ(CellAt(*level, 1, 1), CELL_FLOOR);
    EXPECT_EQ(CellAt(*level, 1, 2), CELL_FLOOR);
    EXPECT_EQ(CellAt(*level, 1, 3), CELL_WALL);
    EXPECT_EQ(CellAt(*level, 2, 1), CELL_WALL);
    EXPECT_EQ(CellAt(*level, 2, 4), CELL_FLOOR);
}

TEST(LevelBoard, IndentIgnoresFloorOnlyRowsButNotTheCircumflex) {
    struct IndentCase {
        std::vector<std::string> rows;
        int32_t width;
    };
    // In the third case the two-space indent of "  #" is also taken from the floor-only row, which
    // leaves three columns and width 5. In the last case the shared indent of one character leaves
    // "_ -#" four wide, so the width is 6.
    const IndentCase cases[] = {
        {{"-#"}, 3},           // "-" is indent
        {{"^#"}, 4},           // "^" is content
        {{"  #", "-----"}, 5}, // a floor-only row has no indent but counts for the width
        {{"=_ -#", " #"}, 6},  // every indent character
    };
    for (const IndentCase& c : cases) {
        SCOPED_TRACE(c.rows.front());
        EXPECT_EQ(BuiltLevel(c.rows)->width, c.width);
    }
}

TEST(LevelBoard, EmptyRowsChangeNothing) {
    auto level = BuiltLevel({"#####", "#@$.#", "#####"});
    const std::vector<uint8_t> cells = level->cells;
    // An empty row list is refused before anything is cleared.
    EXPECT_FALSE(level->BuildBoardFromRows({}));
    EXPECT_EQ(level->cells, cells);
    EXPECT_EQ(level->width, 7);
    EXPECT_EQ(level->men, 1);
}

TEST(LevelBoard, RebuildingReplacesTheBoard) {
    auto level = BuiltLevel({"######", "#@$$.#", "# .  #", "######"});
    // Counts from the bigger first board must not carry over to the second.
    EXPECT_TRUE(level->BuildBoardFromRows({"#####", "#@$.#", "#####"}));
    EXPECT_EQ(level->width, 7);
    EXPECT_EQ(level->height, 5);
    EXPECT_EQ(level->boxes, 1);
    EXPECT_EQ(level->targets, 1);
    EXPECT_EQ(level->men, 1);
}

TEST(LevelBoard, BoardsBeyondTheLimitAreRefusedWithoutAGrid) {
    struct LimitCase {
        const char* name;
        size_t rowCount;
        size_t rowLength;
        size_t leadingSpaces;
        bool tooLarge;
    };
    const LimitCase cases[] = {
        {"largest accepted", MAX_BOARD_ROWS, MAX_BOARD_COLUMNS, 0, false},
        {"one row too many", MAX_BOARD_ROWS + 1, 5, 0, true},
        {"one column too many", 3, MAX_BOARD_COLUMNS + 1, 0, true},
        {"a row of 100000 characters", 3, 100000, 0, true},
        {"3000 by 3000", 3000, 3000, 0, true},
        {"deep indent is not width", 3, 10, 99990, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is all walls except for a man placed in the second row, so an accepted board
        // also has its man and returns true.
        std::vector<std::string> rows(c.rowCount, std::string(c.leadingSpaces, ' ') +
                                                      std::string(c.rowLength, '#'));
        rows[1][c.leadingSpaces + 1] = '@';
        c_SqrTrovaskLevel level;
        // Leading spaces are common indent and are removed before the size limit is applied, so
        // 99990 spaces plus ten walls is still accepted.
        EXPECT_EQ(level.BuildBoardFromRows(rows), !c.tooLarge);
        EXPECT_EQ(level.boardTooLarge, c.tooLarge);
        // A refused board leaves no grid and no men behind.
        if (c.tooLarge) {
            EXPECT_TRUE(level.cells.empty());
            EXPECT_EQ(level.men, 0);
        } else {
            EXPECT_EQ(level.width, static_cast<int32_t>(c.rowLength) + 2);
            EXPECT_EQ(level.height, static_cast<int32_t>(c.rowCount) + 2);
        }
    }
}

TEST(LevelBoard, RootLevelFollowsSources) {
    c_SqrTrovaskLevel root;
    c_SqrTrovaskLevel middle;
    c_SqrTrovaskLevel leaf;
    middle.source = &root;
    leaf.source = &middle;
    // RootLevel walks source pointers until one is null, and returns the level itself when it has
    // no source.
    EXPECT_EQ(&leaf.RootLevel(), &root);
    EXPECT_EQ(&middle.RootLevel(), &root);
    EXPECT_EQ(&root.RootLevel(), &root);
}

TEST(LevelBoard, NewLevelIsEmpty) {
    const c_SqrTrovaskLevel level;
    EXPECT_TRUE(level.cells.empty());
    EXPECT_EQ(level.mouse, MOUSE_NOT_GIVEN);
    EXPECT_EQ(level.men, 0);
    EXPECT_EQ(level.width, 0);
    EXPECT_EQ(level.source, nullptr);
    EXPECT_EQ(level.kind, LEVEL_KIND_SQUARE);
}

} // namespace
