/*
 * Checks c_PathSearch's box pushing, box reach, box choice for a cell, movable-box marks, walks
 * through boxes, and FindTarget's choice of target, on small fixed rooms and on random ones. Cells
 * are given by level-text row and column through path_test::Game, which adds the frame. On random
 * rooms, results are compared with path_test::PlainPushCounts. Each found move string is replayed
 * with Game::PlaysExactly to prove that the play state accepts it.
 */
#include "core/path_search.h"
#include "core/path_search_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using path_test::Game;

// Upper-case letters are the pushes in a move string, as in "ruL", where the man walks two steps
// and then pushes once.
int32_t CountPushes(std::string_view moves) {
    return static_cast<int32_t>(
        std::count_if(moves.begin(), moves.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

// A fresh searcher is made for each call. Detours default to off, so the man may not walk through
// boxes.
int32_t Push(Game& game, int32_t box, int32_t target, std::string& moves, bool detours = false) {
    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    return search.PushBox(board.cells, board.width, board.man, box, target, moves, detours);
}

TEST(PathSearchPush, PushesABoxWithTheFewestPushes) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int32_t boxRow, boxColumn, row, column;
        int32_t pushes; // negative: no push path
        const char* moves;
    };
    // A negative push count means no push path; every such case also expects the "stale" text to
    // be replaced by an empty string.
    const Case cases[] = {
        {"straight on", {"######", "#@$  #", "######"}, 1, 2, 1, 4, 2, "RR"},
        {"walk round first", {"#####", "#   #", "# $ #", "# @ #", "#####"}, 2, 2, 2, 1, 1, "ruL"},
        {"already there", {"#####", "#@$ #", "#####"}, 1, 2, 1, 2, 0, ""},
        {"box in a corner", {"#####", "#$  #", "#  @#", "#####"}, 1, 1, 1, 2, -1, ""},
        {"target is a wall", {"#####", "#@$ #", "#####"}, 1, 2, 0, 2, -1, ""},
        {"target holds a box", {"######", "#@$ $#", "######"}, 1, 2, 1, 4, -1, ""},
        {"no box there", {"#####", "#@$ #", "#####"}, 1, 3, 1, 3, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(c.rows);
        std::string moves = "stale";
        const int32_t pushes =
            Push(game, game.Cell(c.boxRow, c.boxColumn), game.Cell(c.row, c.column), moves);
        // Any negative result means failure, so it is folded to -1 before comparing.
        EXPECT_EQ(pushes < 0 ? -1 : pushes, c.pushes);
        EXPECT_EQ(moves, c.moves);
    }
}

// Random rooms: every push path found has as few pushes as a plain search allows, is found
// exactly when the plain search finds one, and plays on the play state with the box arriving.
TEST(PathSearchPush, MatchesAPlainSearchOnRandomRooms) {
    std::mt19937 random(99);
    c_PathSearch search;
    int32_t pathsPlayed = 0;
    // Rooms grow from 3×3 to 10×8 interiors with 10 to 19 percent walls and 15 percent boxes; the
    // box to move cycles through the room's boxes.
    for (int room = 0; room < 80; ++room) {
        const int32_t columns = 3 + room % 8;
        const int32_t rows = 3 + room % 6;
        const std::vector<std::string> text =
            path_test::RandomRoom(random, columns, rows, 10 + room % 10, 15);
        Game probe(text);
        const std::vector<int32_t> boxes = path_test::BoxCells(probe.Board());
        if (boxes.empty()) {
            continue;
        }
        const int32_t box = boxes[static_cast<size_t>(room) % boxes.size()];
        // The plain counts come from an untouched probe, because each target below plays its moves
        // on a fresh Game built from the same text.
        const std::vector<int32_t> expected =
            path_test::PlainPushCounts(probe.Board(), probe.Board().man, box);
        for (int32_t target = 0; target < static_cast<int32_t>(expected.size()); ++target) {
            Game game(text);
            const c_SqrTrovaskLevel& board = game.Board();
            std::string moves;
            const int32_t pushes =
                search.PushBox(board.cells, board.width, board.man, box, target, moves, false);
            // A target can take the box only if it is not a wall and holds no other box. The box's
            // own cell counts as free and expects 0 pushes.
            const bool free = !IsWall(board.cells[static_cast<size_t>(target)]) &&
                              (target == box || !HasBox(board.cells[static_cast<size_t>(target)]));
            const int32_t want = free ? expected[static_cast<size_t>(target)] : -1;
            ASSERT_EQ(pushes < 0 ? -1 : pushes, want)
                << "room " << room << " target " << target << " box " << box << "\n"
                << ::testing::PrintToString(text) << moves;
            // A found path has exactly as many upper-case letters as pushes reported, and a failed
            // search leaves none.
            ASSERT_EQ(CountPushes(moves), std::max(pushes, 0));
            ASSERT_TRUE(game.PlaysExactly(moves)) << moves;
            // After replaying, the box stands on the target when a path was expected, and
            // otherwise is still on its own cell.
            ASSERT_TRUE(HasBox(game.Board().cells[static_cast<size_t>(want >= 0 ? target : box)]));
            pathsPlayed += pushes > 0 ? 1 : 0;
        }
    }
    // Guards against seeds whose rooms are so cramped that the loop proves little.
    EXPECT_GT(pathsPlayed, 200) << "the rooms must offer enough push paths";
}

TEST(PathSearchPush, BoxReachIsWhereThePushSearchGets) {
    std::mt19937 random(7);
    c_PathSearch search;
    for (int room = 0; room < 40; ++room) {
        Game game(path_test::RandomRoom(random, 4 + room % 6, 3 + room % 5, 12, 15));
        const c_SqrTrovaskLevel& board = game.Board();
        for (const int32_t box : path_test::BoxCells(board)) {
            const std::vector<int32_t> expected = path_test::PlainPushCounts(board, board.man, box);
            const std::vector<uint8_t> reach =
                search.BoxReach(board.cells, board.width, board.man, box, false);
            for (size_t cell = 0; cell < reach.size(); ++cell) {
                const bool own = static_cast<int32_t>(cell) == box;
                // BoxReach marks the box's own cell and exactly the cells that the plain search
                // reaches with at least one push. The own cell has count 0, so it is tested apart.
                ASSERT_EQ(reach[cell] != 0, own || expected[cell] > 0)
                    << "room " << room << " cell " << cell;
            }
        }
    }
}

// The man is shut in behind a box he can push into the room and back from its far side; the box
// to move stands in the room.
const std::vector<std::string> BEHIND_A_BOX = {
    "#######", //
    "#@$   #", //
    "##    #", //
    "#   $ #", //
    "#     #", //
    "#######", //
};

TEST(PathSearchPush, DetoursThroughBoxesLeaveEveryBoxInPlace) {
    Game game(BEHIND_A_BOX);
    const int32_t box = game.Cell(3, 4);
    const int32_t target = game.Cell(3, 2);
    std::string moves;
    // Without detours the man cannot pass the box beside him to reach the far side of the box to
    // move, so the search fails.
    EXPECT_LT(Push(game, box, target, moves), 0) << "no plain way to the box's side";
    const int32_t pushes = Push(game, box, target, moves, true);
    // With detours the result is 2, the pushes from column 4 to column 2. The replay then ends
    // with the door box back at row 1, column 2.
    EXPECT_EQ(pushes, 2);
    ASSERT_TRUE(game.PlaysExactly(moves)) << moves;
    EXPECT_TRUE(HasBox(game.Board().cells[static_cast<size_t>(target)]));
    EXPECT_TRUE(HasBox(game.Board().cells[static_cast<size_t>(game.Cell(1, 2))]))
        << "the crossed box is back on its cell";
}

TEST(PathSearchPush, WalksThroughBoxesOnlyWhenAskedAndNeeded) {
    Game game(BEHIND_A_BOX);
    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    const int32_t to = game.Cell(4, 5);
    std::string moves;
    // The man's own cell is 0 steps away even when walking through boxes is allowed.
    EXPECT_EQ(search.WalkTo(board.cells, board.width, board.man, game.Cell(1, 1), moves,
                            WALK_THROUGH_BOXES),
              0)
        << "the man's own cell";
    // Without the flag, the box beside the man shuts him in.
    EXPECT_LT(search.WalkTo(board.cells, board.width, board.man, to, moves), 0);
    const int32_t length =
        search.WalkTo(board.cells, board.width, board.man, to, moves, WALK_THROUGH_BOXES);
    EXPECT_EQ(length, static_cast<int32_t>(moves.size()));
    ASSERT_TRUE(game.PlaysExactly(moves)) << moves;
    EXPECT_EQ(game.Board().man, to);
    // The boxes after the walk are compared with the unplayed source level, so any box pushed
    // through on the way must have been pushed back.
    EXPECT_EQ(path_test::BoxCells(game.Board()), path_test::BoxCells(*game.source))
        << "every box ends where it was";
}

TEST(PathSearchPush, BoxesForACellNameTheNearestBox) {
    Game game({"########", //
               "#@     #", //
               "#  $ * #", //
               "#$    .#", //
               "########"});
    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    const int32_t cell = game.Cell(1, 5);
    int32_t nearest = -1;
    const auto pushes =
        search.BoxesForCell(board.cells, board.width, board.man, cell, false, nearest);
    ASSERT_TRUE(pushes.has_value());
    // The vector is indexed by cell. The box at row 2, column 3 needs 3 pushes and the box already
    // on a target needs 1. A box that cannot get there gets 0, and a cell holding no box gets -1.
    EXPECT_EQ((*pushes)[static_cast<size_t>(game.Cell(2, 3))], 3);
    EXPECT_EQ((*pushes)[static_cast<size_t>(game.Cell(2, 5))], 1);
    EXPECT_EQ((*pushes)[static_cast<size_t>(game.Cell(3, 1))], 0) << "stuck in the corner";
    EXPECT_EQ((*pushes)[static_cast<size_t>(cell)], -1);
    // The off-target box wins despite needing 3 pushes against 1.
    EXPECT_EQ(nearest, game.Cell(2, 3)) << "a box off the targets goes first";

    EXPECT_FALSE(
        search.BoxesForCell(board.cells, board.width, board.man, game.Cell(0, 0), false, nearest))
        << "no box gets into a wall";
    // A wall cell gives no vector and resets the nearest box to -1.
    EXPECT_EQ(nearest, -1);
}

TEST(PathSearchPush, BoxesForACellReportProgressAndCancel) {
    Game game({"##############", //
               "#@           #", //
               "# $$$$$$$$$$ #", //
               "#            #", //
               "##############"});
    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    int32_t calls = 0;
    int32_t nearest = -1;
    // The callback gets the boxes done so far and the total of 10 boxes; returning false cancels.
    // The calls see done as 0, 1 and 2, so the third call cancels, which is why three calls are
    // expected and no vector comes back.
    const auto cancelAtThird = [&](int32_t done, int32_t total) {
        EXPECT_EQ(total, 10);
        ++calls;
        return done < 2;
    };
    EXPECT_FALSE(search.BoxesForCell(board.cells, board.width, board.man, game.Cell(3, 6), false,
                                     nearest, cancelAtThird));
    EXPECT_EQ(calls, 3);
    // A callback that always agrees lets the search finish.
    EXPECT_TRUE(search.BoxesForCell(board.cells, board.width, board.man, game.Cell(3, 6), false,
                                    nearest, [](int32_t, int32_t) { return true; }));
}

TEST(PathSearchPush, MovableBoxesMarkWhatCannotBePushedAtOnce) {
    Game game({"#########", //
               "#$ @ $  #", //
               "#########", //
               "#  $    #", //
               "#########"});
    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    const std::vector<uint8_t> marked =
        search.MovableBoxes(board.cells, board.width, board.man, false);
    auto mark = [&](int32_t row, int32_t column) {
        const auto cell = static_cast<size_t>(game.Cell(row, column));
        // MovableBoxes returns the cells with mark bits added, so XOR with the original cells
        // leaves only the marks.
        return static_cast<uint8_t>(marked[cell] ^ board.cells[cell]);
    };
    EXPECT_EQ(mark(1, 5), 0) << "free on both sides and reached";
    EXPECT_EQ(mark(1, 1), MOVABLE_MARK_STUCK) << "against the wall";
    EXPECT_EQ(mark(3, 3), MOVABLE_MARK_STUCK) << "in another room";
}

TEST(PathSearchPush, MovableBoxesBehindABoxNeedADetour) {
    Game game(BEHIND_A_BOX);
    c_PathSearch search;
    const c_SqrTrovaskLevel& board = game.Board();
    const auto box = static_cast<size_t>(game.Cell(3, 4));
    const auto door = static_cast<size_t>(game.Cell(1, 2));
    const std::vector<uint8_t> plain =
        search.MovableBoxes(board.cells, board.width, board.man, false);
    // Without detours the box in the room is stuck, while the door box gets no mark.
    EXPECT_EQ(plain[box] ^ board.cells[box], MOVABLE_MARK_STUCK);
    EXPECT_EQ(plain[door], board.cells[door]) << "the man stands beside it";
    const std::vector<uint8_t> detours =
        search.MovableBoxes(board.cells, board.width, board.man, true);
    // Its own cell too is stood on only after crossing the door.
    EXPECT_EQ(detours[box] ^ board.cells[box], MOVABLE_MARK_DETOUR | MOVABLE_MARK_CELL_DETOUR);
}

// Each case names the rule expected to pick the target; the last case expects -1 because every
// target holds a box or the man.
TEST(PathSearchTarget, FindsASheltredEmptyTarget) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int32_t row, column; // -1: none
    };
    const Case cases[] = {
        {"a corner beats an open target", {"######", "#@ . #", "#   .#", "######"}, 2, 4},
        {"walls or boxes when no corner",
         {"#######", "# .   #", "#@$.  #", "#  $  #", "#######"},
         2,
         3},
        {"else the last one", {"#######", "# .   #", "#@  . #", "#     #", "#######"}, 2, 4},
        {"boxes and the man do not count", {"#####", "#+* #", "#####"}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(c.rows);
        const c_SqrTrovaskLevel& board = game.Board();
        EXPECT_EQ(FindTarget(board.cells, board.width, board.man),
                  c.row < 0 ? -1 : game.Cell(c.row, c.column));
    }
    Game game({"######", "#@ . #", "#   .#", "######"});
    const c_SqrTrovaskLevel& board = game.Board();
    const int32_t column = 3 + 1; // grid column of the first target, frame included
    const r_CellRectangle left[] = {{1, 1, column, 3}};
    // With a rectangle that reaches only to the first target's grid column, that target is
    // returned instead of the one in the corner.
    EXPECT_EQ(FindTarget(board.cells, board.width, board.man, left), game.Cell(1, 3));
}

} // namespace
