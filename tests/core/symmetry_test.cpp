/*
 * Tests the turning and mirroring of boards and of move text. Boards with numbered cells are put
 * through TransformBoard and compared with layouts written out by hand. MapCell and
 * TransformDirection are then checked against those boards. The orientation tables for chaining
 * steps are checked by stepping real boards, and the move letter mapping is checked in both
 * directions.
 */
#include "core/cell.h"
#include "core/symmetry.h"

#include <array>
#include <gtest/gtest.h>
#include <numeric>
#include <string>

namespace {

// A 3 x 2 grid whose cells are their own numbers, so that every transformation shows.
r_Board NumberedBoard(int32_t width, int32_t height) {
    // Cells are numbered from 1 in row order, so every cell differs and each moved cell can be
    // traced; the numbers are uint8_t, so they stay distinct only up to 255 cells, well above the
    // 20 used here.
    r_Board board{std::vector<uint8_t>(static_cast<size_t>(width * height)), width, height};
    std::iota(board.cells.begin(), board.cells.end(), uint8_t{1});
    return board;
}

r_Board Transformed(const r_Board& board, uint8_t transformation) {
    return TransformBoard(board.cells, board.width, board.height, transformation);
}

TEST(BoardTransformation, RotationsAndMirrorsOfASmallGrid) {
    // 1 2 3
    // 4 5 6
    const r_Board board = NumberedBoard(3, 2);
    // Each step letter is paired with the board it must produce; the four transposing steps ('\\',
    // 'L', 'R', '/') also swap the size from 3 x 2 to 2 x 3. For example, 'H' swaps the two rows,
    // giving 4 5 6 over 1 2 3.
    const struct {
        char step;
        r_Board expected;
    } cases[] = {
        {'H', {{4, 5, 6, 1, 2, 3}, 3, 2}}, {'V', {{3, 2, 1, 6, 5, 4}, 3, 2}},
        {'U', {{6, 5, 4, 3, 2, 1}, 3, 2}}, {'\\', {{1, 4, 2, 5, 3, 6}, 2, 3}},
        {'L', {{3, 6, 2, 5, 1, 4}, 2, 3}}, {'R', {{4, 1, 5, 2, 6, 3}, 2, 3}},
        {'/', {{6, 3, 5, 2, 4, 1}, 2, 3}},
    };
    for (const auto& [step, expected] : cases) {
        SCOPED_TRACE(std::string(1, step));
        // Each known step letter maps to a transformation index; unknown letters such as 'X' and
        // '\0' give no value, as the two checks after the loop require.
        const std::optional<uint8_t> transformation = TransformationOfStep(step);
        ASSERT_TRUE(transformation.has_value());
        EXPECT_EQ(Transformed(board, *transformation), expected);
    }
    EXPECT_FALSE(TransformationOfStep('X').has_value());
    EXPECT_FALSE(TransformationOfStep('\0').has_value());
}

TEST(BoardTransformation, MapCellFollowsTheCellsOfTheTransformedBoard) {
    const r_Board board = NumberedBoard(5, 3);
    for (uint8_t t = 0; t < TRANSFORMATION_COUNT; ++t) {
        const r_Board result = Transformed(board, t);
        // The source board has 15 = 5 x 3 cells; for every t, the value at index must reappear at
        // MapCell(index) in the transformed board, so MapCell and TransformBoard must agree on all
        // eight transformations.
        for (int32_t index = 0; index < 15; ++index) {
            EXPECT_EQ(result.cells[static_cast<size_t>(MapCell(index, 5, 3, t))],
                      board.cells[static_cast<size_t>(index)])
                << "t " << int{t} << " cell " << index;
        }
    }
}

// The orientation reached by a step is the one whose board equals the stepped board.
TEST(BoardTransformation, TheOrientationTablesDescribeTheSteps) {
    constexpr std::string_view STEPS = "HV\\/";
    // Row s lists, for each starting orientation, the orientation reached by applying STEPS[s];
    // the rows follow the order "H", "V", "\\", "/".
    constexpr std::array<std::array<uint8_t, 8>, 4> AFTER = {{
        {1, 0, 3, 2, 5, 4, 7, 6},
        {2, 3, 0, 1, 6, 7, 4, 5},
        {4, 6, 5, 7, 0, 2, 1, 3},
        {7, 5, 6, 4, 3, 1, 2, 0},
    }};
    // BETWEEN[from][to] is the single step letter leading from one orientation to another; '-' on
    // the diagonal stands for the 0 that StepBetween returns when from equals to.
    constexpr std::array<std::string_view, 8> BETWEEN = {
        "-HVU\\LR/", "H-UVR/\\L", "VU-HL\\/R", "UVH-/RL\\",
        "\\LR/-HVU", "R/\\LH-UV", "L\\/RVU-H", "/RL\\UVH-",
    };
    const r_Board board = NumberedBoard(4, 3);
    for (uint8_t from = 0; from < TRANSFORMATION_COUNT; ++from) {
        for (size_t s = 0; s < STEPS.size(); ++s) {
            EXPECT_EQ(OrientationAfterStep(from, STEPS[s]), AFTER[s][from])
                << "from " << int{from} << " step " << STEPS[s];
        }
        for (uint8_t to = 0; to < TRANSFORMATION_COUNT; ++to) {
            const char step = StepBetween(from, to);
            EXPECT_EQ(step == 0 ? '-' : step, BETWEEN[from][to])
                << "from " << int{from} << " to " << int{to};
            if (step != 0) {
                // The tables are also checked on real boards: a board already in orientation from,
                // stepped once more, must equal the board in orientation to. The 4 x 3 size is not
                // square, so a wrong transposition changes the size and fails.
                EXPECT_EQ(Transformed(Transformed(board, from), *TransformationOfStep(step)),
                          Transformed(board, to));
            }
        }
    }
    // 'H' and '\\' are each their own inverse, so applying either twice returns to orientation 0.
    EXPECT_EQ(OrientationAfterStep(OrientationAfterStep(0, 'H'), 'H'), 0);
    EXPECT_EQ(OrientationAfterStep(OrientationAfterStep(0, '\\'), '\\'), 0);
}

TEST(MoveTransformation, ADirectionStepsToTheNeighbourItMapsTo) {
    constexpr int32_t WIDTH = 5;
    constexpr int32_t HEIGHT = 4;
    // Row 1, column 2 lies away from every edge of the 5 x 4 grid, so adding a direction offset
    // never wraps to another row.
    const int32_t cell = 1 * WIDTH + 2;
    for (uint8_t t = 0; t < TRANSFORMATION_COUNT; ++t) {
        // Transposing transformations swap width and height, so offsets on the transformed board
        // must use the new row length as the stride.
        const int32_t newWidth = (t & XFORM_TRANSPOSE) != 0 ? HEIGHT : WIDTH;
        for (int32_t d = 0; d < DIRECTION_COUNT; ++d) {
            const auto direction = static_cast<E_DIRECTION>(d);
            const int32_t next = cell + DirectionOffset(direction, WIDTH);
            // Moving first and mapping after must land on the same cell as mapping first and then
            // moving in the transformed direction.
            EXPECT_EQ(MapCell(next, WIDTH, HEIGHT, t),
                      MapCell(cell, WIDTH, HEIGHT, t) +
                          DirectionOffset(TransformDirection(direction, t), newWidth))
                << "t " << int{t} << " direction " << d;
        }
    }
}

TEST(MoveTransformation, LettersKeepSetCaseAndMarkAndComeBackUnchanged) {
    // Four families of direction letters in both cases, a count with a parenthesised group, and
    // the letter 'x' are mixed. A final letter carries MOVE_MARK_BIT. Only the direction letters
    // may change; case and the mark bit must survive.
    std::string moves = "lurdLURD aswzASWZ jkimJKIM fgtvFGTV 3(lu)x";
    moves += static_cast<char>('r' | MOVE_MARK_BIT);
    EXPECT_EQ(TransformMoves(moves, 4), std::string("uldrULDR wzasWZAS imjkIMJK tvfgTVFG 3(ul)x") +
                                            static_cast<char>('d' | MOVE_MARK_BIT));
    // With t = 1 only up and down swap (u and d); with t = 2 only left and right swap (l and r).
    EXPECT_EQ(TransformMoves("lurd", 1), "ldru");
    EXPECT_EQ(TransformMoves("lurd", 2), "ruld");
    EXPECT_EQ(TransformMoves("lurd", 6), "urdl"); // turned right, a step left goes up
    // TransformMovesBack must undo TransformMoves, and the reverse order must hold too, for all
    // eight transformations.
    for (uint8_t t = 0; t < TRANSFORMATION_COUNT; ++t) {
        EXPECT_EQ(TransformMovesBack(TransformMoves(moves, t), t), moves) << "t " << int{t};
        EXPECT_EQ(TransformMoves(TransformMovesBack(moves, t), t), moves) << "t " << int{t};
    }
}

TEST(MoveTransformation, ReverseWalkLeadsBackToTheStart) {
    // The walk is read backwards and each step points the opposite way, so "llu" becomes "drr".
    // Each letter keeps its own case, so "jK" becomes "Jk".
    EXPECT_EQ(ReverseWalk("llu"), "drr");
    EXPECT_EQ(ReverseWalk("jK"), "Jk");
    EXPECT_EQ(ReverseWalk(""), "");
}

} // namespace
