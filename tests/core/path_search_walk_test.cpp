/*
 * Checks c_PathSearch walking: WalkTo's move strings and tie-breaks, its refusal of blocked or
 * out-of-range targets, and WalkingDistance for a target, for the whole area or on the prepared
 * board of the previous call. Random rooms compare each walk length with
 * path_test::PlainWalkDistance and replay the moves through path_test::Game. Distance reads the
 * per-cell results that the last search left behind.
 */
#include "core/path_search.h"
#include "core/path_search_test_support.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using path_test::Game;

// The start cell is passed explicitly and flags default to 0; a fresh searcher is made each call.
int32_t Walk(Game& game, int32_t from, int32_t to, std::string& moves, uint32_t flags = 0) {
    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    return search.WalkTo(board.cells, board.width, from, to, moves, flags);
}

// The expected strings follow the tie-breaks in the comment below. For example, the empty room
// gives "ddrr" rather than any other shortest order.
TEST(PathSearchWalk, BuildsTheWalkBackwardsWithItsTieBreaks) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int32_t row, column;
        const char* moves;
    };
    const Case cases[] = {
        // From the target, the left neighbour first, kept straight, then the upper one.
        {"empty room", {"#####", "#@  #", "#   #", "#   #", "#####"}, 3, 3, "ddrr"},
        {"straight line kept", {"######", "#@   #", "#    #", "######"}, 2, 4, "drrr"},
        {"up and left", {"#####", "#   #", "#   #", "#  @#", "#####"}, 1, 1, "uull"},
        {"around a wall", {"#####", "#@# #", "#   #", "#####"}, 1, 3, "drru"},
        {"own cell", {"###", "#@#", "###"}, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(c.rows);
        std::string moves = "stale";
        const int32_t steps = Walk(game, game.Board().man, game.Cell(c.row, c.column), moves);
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(steps, static_cast<int32_t>(moves.size()));
    }
}

TEST(PathSearchWalk, RefusesTargetsThatCannotBeEntered) {
    Game game({"#######", "#@ $ .#", "#######"});
    const int32_t man = game.Board().man;
    std::string moves;
    // A box on the target, a cell only reachable past a box, a wall and indexes outside the cells
    // all give a negative result.
    EXPECT_LT(Walk(game, man, game.Cell(1, 3), moves), 0) << "a box stands on the target";
    EXPECT_LT(Walk(game, man, game.Cell(1, 5), moves), 0) << "behind the box";
    EXPECT_LT(Walk(game, man, game.Cell(0, 0), moves), 0) << "a wall";
    EXPECT_LT(Walk(game, man, -5, moves), 0) << "outside the cells";
    EXPECT_LT(Walk(game, man, 100000, moves), 0) << "outside the cells";
    // Every failed walk left the move string empty.
    EXPECT_TRUE(moves.empty());

    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    // WALK_TARGET_OCCUPIED accepts the box's own cell as the target, and reports 2.
    EXPECT_EQ(search.WalkingDistance(board.cells, board.width, man, game.Cell(1, 3),
                                     WALK_TARGET_OCCUPIED),
              2)
        << "the cell of the box, counted to the cell in front of it";
}

TEST(PathSearchWalk, MeasuresTheWholeAreaWithoutATarget) {
    Game game({"######", "#@   #", "# ## #", "#    #", "######"});
    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    // The farthest cell, the lower right corner, is 5 steps away either way round the loop.
    EXPECT_EQ(search.WalkingDistance(board.cells, board.width, board.man, -1), 5);
    EXPECT_EQ(search.Distance(game.Cell(3, 4)), 5);
    EXPECT_EQ(search.Distance(game.Cell(3, 2)), 3);
    EXPECT_EQ(search.Distance(game.Cell(2, 2)), -1) << "a wall is never reached";
    // The prepared board of the previous call is searched again.
    EXPECT_EQ(search.WalkingDistance({}, 0, board.man, game.Cell(1, 4), WALK_PREPARED_BOARD), 3);
}

// Random rooms: every walk found is as short as a plain breadth-first search says, is found
// exactly when one exists, and plays on the play state to the clicked cell.
TEST(PathSearchWalk, MatchesAPlainSearchOnRandomRooms) {
    std::mt19937 random(1234);
    c_PathSearch search; // one searcher for all rooms, as the game keeps it
    int32_t walksPlayed = 0;
    for (int room = 0; room < 60; ++room) {
        // Interiors grow from 3×3 to 19×13 with 20 to 34 percent walls and 10 percent boxes; each
        // target is picked from inside the frame.
        const int32_t columns = 3 + room % 17;
        const int32_t rows = 3 + room % 11;
        const std::vector<std::string> text =
            path_test::RandomRoom(random, columns, rows, 20 + room % 15, 10);
        for (int target = 0; target < 20; ++target) {
            Game game(text);
            const c_SqrTrovaskLevel& board = game.Board();
            std::uniform_int_distribution<int32_t> column(0, columns - 1);
            std::uniform_int_distribution<int32_t> row(0, rows - 1);
            const int32_t to = game.Cell(row(random), column(random));
            std::string moves;
            const int32_t steps = search.WalkTo(board.cells, board.width, board.man, to, moves);
            // A cell that blocks walking must be refused outright; otherwise the plain search
            // gives the length, or -1 when the cell is cut off.
            const int32_t expected =
                (board.cells[static_cast<size_t>(to)] & CELL_WALK_BLOCKING) != 0
                    ? -1
                    : path_test::PlainWalkDistance(board, board.man, to);
            ASSERT_EQ(steps < 0 ? -1 : steps, expected) << "room " << room;
            // A failed walk leaves no moves, so replaying it changes nothing.
            ASSERT_EQ(static_cast<int32_t>(moves.size()), std::max(expected, 0));
            ASSERT_TRUE(game.PlaysExactly(moves)) << moves;
            if (expected >= 0) {
                EXPECT_EQ(game.Board().man, to);
                ++walksPlayed;
            }
        }
    }
    // Guards against seeds whose rooms leave too few reachable cells to test.
    EXPECT_GT(walksPlayed, 300) << "the rooms must offer enough reachable cells";
}

} // namespace
