/*
 * Checks ManCanWalkOut, which says whether a man on a built level can reach the outside of the
 * board, against the notClosed flag of the level's play copy. Boards come from a table of named
 * hand-made cases and from three thousand random rooms. Each board is built from text rows with
 * BuiltLevel, and both answers must match for it. The random test also checks that ManCanWalkOut
 * leaves the cell array unchanged, and that open and closed boards both turn up often enough for
 * the agreement to mean something.
 */
#include "core/level.h"
#include "level_test_support.h"

#include <gtest/gtest.h>
#include <random>
#include <string_view>

using level_test::BuiltLevel;

namespace {

// One hand-made board: a name shown when it fails, its text rows, and whether a man on it can
// reach the outside.
struct WalkOutCase {
    const char* name;
    std::vector<std::string> rows;
    bool walksOut;
};

TEST(LevelWalkOut, AgreesWithThePlayCopyOnKnownBoards) {
    // A gap on any side opens the board, but a diagonal gap does not. A board with no man or no
    // interior never walks out, and one man who can leave is enough, as the second-man case shows.
    const WalkOutCase cases[] = {
        {"closed room", {"#####", "#@$.#", "#####"}, false},
        {"closed with floor outside the walls", {"  ####", "###  #", "#@$. #", "######"}, false},
        {"gap on the right", {"#####", "#@$. ", "#####"}, true},
        {"gap on the left", {"#####", " @$.#", "#####"}, true},
        {"gap at the top", {"## ##", "#@ .#", "#####"}, true},
        {"gap at the bottom", {"#####", "#@ .#", "## ##"}, true},
        {"way out through a box and a target", {"######", "#@$.", "######"}, true},
        {"man on the outermost interior cell", {"@$."}, true},
        {"second man outside", {"####", "#@.#", "####", "  @"}, true},
        {"man in a closed room beside open floor", {"#### ", "#@.#-", "####"}, false},
        {"way out only diagonally", {"#####", "#@#", "##. #", "#####"}, false},
        {"no man on an open board", {"#$.  "}, false},
        {"grid without interior", {"-", "-"}, false},
    };
    for (const WalkOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = BuiltLevel(c.rows);
        EXPECT_EQ(ManCanWalkOut(*level), c.walksOut);
        // MakePlayCopy(0) is asked only for its notClosed flag, which must give the same answer as
        // the direct call above.
        EXPECT_EQ(level->MakePlayCopy(0)->notClosed, c.walksOut);
    }
}

TEST(LevelWalkOut, LevelWithoutBoardCannotBeLeft) {
    const c_SqrTrovaskLevel level;
    // A default-constructed level has no board, so the answer must be false.
    EXPECT_FALSE(ManCanWalkOut(level));
}

// Draws uniformly from the closed range low..high with both ends included, so callers must keep
// low <= high.
size_t Between(std::mt19937& random, size_t low, size_t high) {
    return std::uniform_int_distribution<size_t>(low, high)(random);
}

// A random room: walls round the edge with a few gaps, walls, floor, boxes and targets inside,
// one or two men, and now and then a row shifted right or cut short, so that about as many
// boards are closed as open.
std::vector<std::string> RandomRows(std::mt19937& random) {
    // '#' fills five of the eight wall slots, so most walls drawn are '#'.
    constexpr std::string_view WALLS = "#####HWw";
    constexpr std::string_view OTHERS = " -=_^.o$b*B?";
    constexpr std::string_view MEN = "@ampx+MP";
    // percent yields 0..99, so "< 98" walls off 98 percent of edge cells and "< 30" walls off 30
    // percent of inner ones.
    std::uniform_int_distribution<int> percent(0, 99);
    auto pick = [&random](std::string_view set) { return set[Between(random, 0, set.size() - 1)]; };
    // Heights of 1 or 2 and widths of 1 or 2 are allowed, so some boards have no interior at all.
    const size_t height = Between(random, 1, 9);
    const size_t width = Between(random, 1, 10);
    std::vector<std::string> rows(height, std::string(width, ' '));
    for (size_t row = 0; row < height; ++row) {
        for (size_t column = 0; column < width; ++column) {
            const bool edge = row == 0 || column == 0 || row == height - 1 || column == width - 1;
            const bool wall = percent(random) < (edge ? 98 : 30);
            rows[row][column] = wall ? pick(WALLS) : pick(OTHERS);
        }
    }
    // The first man stands inside the edge whenever the room has an inside; a second one anywhere.
    auto inside = [](size_t size) -> size_t { return size >= 3 ? 1 : 0; };
    // For height 2, inside gives 0 and the row ranges over 0..1; for height 5 it ranges over 1..3.
    rows[Between(random, inside(height), height - 1 - inside(height))]
        [Between(random, inside(width), width - 1 - inside(width))] = pick(MEN);
    if (percent(random) < 15) {
        // The second man may land on the edge or on the first man's cell.
        rows[Between(random, 0, height - 1)][Between(random, 0, width - 1)] = pick(MEN);
    }
    for (std::string& row : rows) {
        const int change = percent(random);
        // change 0..3 (4 percent) indents the row by 1 + change % 3 spaces, so change 3 adds one
        // space. change 4..6 cuts the row to 1 + change % size characters, so width 5 and change 6
        // leave 2. No row becomes empty.
        if (change < 4) {
            row.insert(0, static_cast<size_t>(1 + change % 3), ' ');
        } else if (change < 7) {
            row.resize(1 + static_cast<size_t>(change) % row.size());
        }
    }
    return rows;
}

TEST(LevelWalkOut, AgreesWithThePlayCopyOnRandomBoards) {
    // A fixed seed makes the same 3000 boards every run.
    std::mt19937 random(20240611);
    int openBoards = 0;
    int closedBoards = 0;
    for (int board = 0; board < 3000; ++board) {
        const std::vector<std::string> rows = RandomRows(random);
        auto level = BuiltLevel(rows);
        // A shortened row can cut the man away. Such boards count towards neither total.
        if (level->men == 0) {
            continue;
        }
        // The copy taken before the call shows that ManCanWalkOut does not change the cells.
        const std::vector<uint8_t> cells = level->cells;
        const bool walksOut = ManCanWalkOut(*level);
        ASSERT_EQ(level->cells, cells);
        // On a mismatch the rows are printed so that the board can be rebuilt by hand.
        ASSERT_EQ(walksOut, level->MakePlayCopy(0)->notClosed) << ::testing::PrintToString(rows);
        ++(walksOut ? openBoards : closedBoards);
    }
    // Both answers must be common, or the comparison says little.
    EXPECT_GT(openBoards, 600);
    // 600 out of 3000 means each outcome must make up more than 20 percent of the boards.
    EXPECT_GT(closedBoards, 600);
}

} // namespace
