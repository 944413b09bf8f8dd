#include "core/cell.h"
#include "core/level_writer.h"
#include "core/normalised_level.h"
#include "core/packed_board.h"
#include "core/path_search.h"
#include "core/play_state.h"
#include "generated_levels.h"
#include "level_forms.h"
#include "level_test_support.h"

#include <gtest/gtest.h>
#include <set>

using level_forms::DoubledFrame;
using level_forms::TransformedRows;
using level_test::BuiltLevel;

namespace {

using Rows = std::vector<std::string>;

struct Identity {
    std::vector<uint8_t> packed;
    std::string hash;
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const Rows& rows) {
    auto level = BuiltLevel(rows);
    const std::vector<uint8_t> packed = NormalisedForm(*level).packedBoard;
    return {packed, LevelHashCode(*level)};
}

std::string Joined(const Rows& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

// The cells the man can walk to from where he stands, as (row, column) of the rows.
std::vector<std::pair<size_t, size_t>> ManArea(const Rows& rows) {
    auto level = BuiltLevel(rows);
    std::vector<uint8_t> area = level->cells;
    area[static_cast<size_t>(level->man)] &= static_cast<uint8_t>(~CELL_MAN);
    FloodFill(area, level->width, level->man, false);
    std::vector<std::pair<size_t, size_t>> cells;
    for (size_t index = 0; index < area.size(); ++index) {
        if (area[index] == CELL_FILL_MARK) {
            const auto width = static_cast<size_t>(level->width);
            cells.emplace_back(index / width - 1, index % width - 1);
        }
    }
    return cells;
}

// The rows with the man taken to another cell; rows are padded where the cell lies beyond.
Rows ManMovedTo(Rows rows, std::pair<size_t, size_t> cell) {
    for (std::string& row : rows) {
        for (char& ch : row) {
            ch = ch == '@' ? ' ' : ch == '+' ? '.' : ch;
        }
    }
    std::string& row = rows[cell.first];
    row.resize(std::max(row.size(), cell.second + 1), ' ');
    char& ch = row[cell.second];
    ch = ch == '.' ? '+' : '@';
    return rows;
}

// Every orientation, each also inside a second ring of walls, and the man on other cells of his
// area give the same packed board and hash code.
void ExpectSameIdentityInEveryForm(const Rows& rows, size_t manCells) {
    SCOPED_TRACE(Joined(rows));
    const Identity identity = IdentityOf(rows);
    ASSERT_FALSE(identity.packed.empty());
    for (uint8_t t = 0; t < TRANSFORMATION_COUNT; ++t) {
        const Rows turned = TransformedRows(rows, t);
        EXPECT_EQ(IdentityOf(turned), identity) << "t " << int{t} << "\n" << Joined(turned);
        EXPECT_EQ(IdentityOf(DoubledFrame(turned)), identity) << "t " << int{t} << " framed";
    }
    const auto area = ManArea(rows);
    for (size_t step = 0; step < manCells && step < area.size(); ++step) {
        const Rows moved = ManMovedTo(rows, area[(step * 7) % area.size()]);
        EXPECT_EQ(IdentityOf(moved), identity) << "man moved\n" << Joined(moved);
    }
}

const std::vector<Rows> FIXTURES = {
    // A frozen box on a target in a corner, a dead-end corridor, a second target room.
    {"#########", "#*  #   #######", "#  $  $ .     #", "#.@ ##  #######", "#   #####", "#####"},
    // A one-row corridor: its row and its column have the same bytes.
    {"#######", "#.@$ .#", "#######"},
    // Four boxes that freeze each other, and floor outside the walls with a box and a target.
    {"  ######", "  #    #", "###$$  ##   $ .", "#  $$ . #", "# @  ...#", "#########"},
    // A symmetric room: ties between orientations are decided by the man's cell.
    {"#######", "#.   .#", "# $@$ #", "#.   .#", "#######"},
    // A man in a dead end, who must walk out first.
    {"######", "#@   #", "#### #", "#    #", "# $. #", "######"},
};

TEST(NormalisedLevel, FixturesKeepTheirIdentityInEveryForm) {
    for (const Rows& rows : FIXTURES) {
        ExpectSameIdentityInEveryForm(rows, 100);
    }
}

TEST(NormalisedLevel, GeneratedLevelsKeepTheirIdentityInEveryForm) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        const auto columns = static_cast<int32_t>(3 + seed % 9);
        const auto rows = static_cast<int32_t>(3 + (seed / 9) % 7);
        const Rows level =
            generated_levels::GeneratedLevelRows(seed, columns, rows, 1 + (columns * rows) / 12);
        auto built = BuiltLevel(level);
        if (built->men != 1 || NormalisedForm(*built).packedBoard.empty()) {
            continue;
        }
        ExpectSameIdentityInEveryForm(level, 3);
    }
}

// Both shapes of a symmetric corridor have equal bytes; the row is chosen whichever shape the
// level comes in, so its size and hash code do not depend on the orientation.
TEST(NormalisedLevel, ARowWinsOverAColumnWithEqualBytes) {
    const Rows row = FIXTURES[1];
    for (const Rows& rows : {row, TransformedRows(row, 4), TransformedRows(row, 6)}) {
        auto level = BuiltLevel(rows);
        const r_NormalisedForm& form = NormalisedForm(*level);
        EXPECT_EQ(form.width, 5) << Joined(rows);
        EXPECT_EQ(form.height, 1) << Joined(rows);
    }
}

TEST(NormalisedLevel, DeadEndsFrozenBoxesAndOutsideCellsAreWalls) {
    const struct {
        const char* name;
        Rows level;
        Rows same;
    } cases[] = {
        {"frozen boxes",
         {"######", "#   .#", "#$$  #", "#$$@.#", "#  ..#", "######"},
         {"######", "#   .#", "###  #", "###@.#", "#  ..#", "######"}},
        {"dead-end corridor",
         {"#########", "#.@$ . ##", "###### #", "     # #", "     ###"},
         FIXTURES[1]},
        {"box on target in a corner",
         {"######", "#*  .#", "# $@ #", "######"},
         {"######", "##  .#", "# $@ #", "######"}},
        {"floor the man cannot reach",
         {"########", "#.@$ .##", "###### #", "#  $. ##", "########"},
         FIXTURES[1]},
    };
    for (const auto& [name, level, same] : cases) {
        EXPECT_EQ(IdentityOf(level), IdentityOf(same)) << name;
    }
}

TEST(NormalisedLevel, ForcedStepsOutOfADeadEndAreThePrefixWalk) {
    auto walkOut = BuiltLevel(FIXTURES[4]);
    const r_NormalisedForm& form = NormalisedForm(*walkOut);
    EXPECT_EQ(form.prefixWalk, "rrrdd");
    EXPECT_EQ(form.solvedByForcedSteps, 0u);

    auto pushedHome = BuiltLevel({"######", "#@$.##", "######"});
    EXPECT_EQ(NormalisedForm(*pushedHome).prefixWalk, "r");
    EXPECT_EQ(NormalisedForm(*pushedHome).solvedByForcedSteps, SOLVED_BY_FORCED_STEPS);
}

// The suffix walk, played from the man's cell after the forced steps, is undone by its reverse:
// that reverse leads to the cell that becomes the canonical man cell.
TEST(NormalisedLevel, TheSuffixWalkJoinsTheCanonicalManCellAndTheMan) {
    std::set<std::string> suffixes;
    for (const auto& cell : ManArea(FIXTURES[0])) {
        auto level = BuiltLevel(ManMovedTo(FIXTURES[0], cell));
        const r_NormalisedForm& form = NormalisedForm(*level);
        int32_t man = level->man;
        for (const char letter : form.prefixWalk + ReverseWalk(form.suffixWalk)) {
            man += DirectionOffset(DecodeMoveLetter(letter)->direction, level->width);
            ASSERT_FALSE(IsWall(level->cells[static_cast<size_t>(man)]));
        }
        EXPECT_EQ(MapCellToNormalised(*level, man), form.canonicalManCell);
        EXPECT_EQ(MapCellToNormalised(*level, level->man), form.realManCell);
        EXPECT_EQ(form.canonicalManCell % form.width - form.realManCell % form.width,
                  form.manColumnDifference);
        EXPECT_EQ(form.canonicalManCell / form.width - form.realManCell / form.width,
                  form.manRowDifference);
        suffixes.insert(form.suffixWalk);
    }
    EXPECT_GT(suffixes.size(), 5u);
}

TEST(NormalisedLevel, APlayCopyHasTheFormOfItsLevelWhereverPlayHasGone) {
    auto level = BuiltLevel(FIXTURES[0]);
    c_PlayState play;
    play.Reset(level->MakePlayCopy(0));
    for (const char letter : std::string("uurD")) {
        ASSERT_EQ(play.Step(letter, false), STEP_DONE);
    }
    EXPECT_EQ(LevelHashCode(*play.Level()), LevelHashCode(*level));
    EXPECT_EQ(NormalisedForm(*play.Level()).packedBoard, NormalisedForm(*level).packedBoard);
}

TEST(NormalisedLevel, ALevelWithoutCellsOrFloorHasNoIdentity) {
    c_SqrTrovaskLevel empty;
    EXPECT_EQ(LevelChecksum(empty), 0u);
    EXPECT_EQ(LevelHashCode(empty), "");
    EXPECT_EQ(MapCellToNormalised(empty, 0), -1);
    EXPECT_EQ(NormalisedBoxCount(empty), -1);

    auto noMan = BuiltLevel({"#####", "#$ .#", "#####"});
    EXPECT_FALSE(Normalise(*noMan));
    EXPECT_TRUE(noMan->Normalised().packedBoard.empty());
    EXPECT_EQ(LevelChecksum(*noMan), 0u);
}

// Frozen boxes are walls of the canonical board; the others count.
TEST(NormalisedLevel, CountsTheBoxesLeftOnTheCanonicalBoard) {
    EXPECT_EQ(NormalisedBoxCount(*BuiltLevel(FIXTURES[0])), 2);
    EXPECT_EQ(NormalisedBoxCount(*BuiltLevel(FIXTURES[2])), 0);
}

TEST(NormalisedLevel, TheFormFollowsTheBoardWhenItChanges) {
    auto level = BuiltLevel(FIXTURES[0]);
    const std::string first = LevelHashCode(*level);
    EXPECT_EQ(LevelChecksum(*level),
              PackedBoardChecksum(level->Normalised().packedBoard, level->Normalised().width,
                                  level->Normalised().height));
    level->BuildBoardFromRows(FIXTURES[1]);
    EXPECT_EQ(LevelHashCode(*level), IdentityOf(FIXTURES[1]).hash);
    EXPECT_NE(LevelHashCode(*level), first);
}

} // namespace

namespace {

// Inside a ring of walls the canonical board is a level of its own, and the same one.
TEST(NormalisedLevelText, TheCanonicalBoardInARingOfWallsReadsBackAsTheSameLevel) {
    for (const Rows& rows : FIXTURES) {
        auto level = BuiltLevel(rows);
        c_StringFile out;
        level->WriteNormalisedText(out, WRITE_HASH_SURROUND);
        auto again = BuiltLevel(level_test::RowsOfText(out.text));
        EXPECT_EQ(LevelHashCode(*again), LevelHashCode(*level)) << out.text;
    }
}

TEST(NormalisedLevelText, ShowsTheCanonicalBoardOrSaysThereIsNone) {
    // Mirrored so that the target comes first; the man goes to the first cell of his area.
    auto level = BuiltLevel({"#####", "#@$.#", "#   #", "#####"});
    level->title = "Short";
    c_StringFile out;
    level->WriteNormalisedText(out, WRITE_KEYWORDS, 3);
    EXPECT_EQ(out.text, "+$ \r\n-  \r\n; Level 3\r\nTitle: Short\r\n");

    c_SqrTrovaskLevel empty;
    c_StringFile none;
    empty.WriteNormalisedText(none, WRITE_KEYWORDS);
    EXPECT_EQ(none.text, "*** Not normalized level\r\n");
}

} // namespace
