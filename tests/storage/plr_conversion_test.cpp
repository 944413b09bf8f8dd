// Converting the old player file: its packed boards and moves, its trees of level records, and
// the solutions that the converted file keeps.

#include "core/level_test_support.h"
#include "storage/plr_conversion.h"
#include "storage/plr_test_support.h"
#include "storage/trov_solutions.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(OldPlayerFile, BoardCodesUnpackIntoCells) {
    const struct {
        std::vector<uint8_t> codes;
        int32_t width;
        std::string cells;
    } cases[] = {
        {{0, 1, 2, 3, 4}, 5, " $.*#"},
        {{5, 4}, 5, "#####"},
        {{5, 0, 1}, 4, "## $"},
        {{6, 2}, 8, "########"},
        {{7, 1}, 4, "    "},
        {{0, 6}, 2, " #"},
        {{1, 7}, 2, "$ "},
    };
    for (const auto& c : cases) {
        // Every case unpacks a single row of height 1 and the given width. Each case's cells
        // string is both the expected result and the label on failure.
        EXPECT_EQ(UnpackOldBoard(Pack(c.codes, 3), c.width, 1), c.cells) << c.cells;
    }
    // When the codes run out before width times height cells are filled, the result is an empty
    // string rather than a partial row.
    EXPECT_EQ(UnpackOldBoard(Pack({0, 1}, 3), 3, 1), "") << "codes end before the board is full";
    EXPECT_EQ(UnpackOldMoves(Pack({3, 13, 0, 2, 1, 7}, 4)), "dRRRurD");
    EXPECT_EQ(UnpackOldMoves(Pack({8 + 4, 2, 1, 15, 0, 1}, 4)), "LLLLLrDDDr");
    EXPECT_EQ(UnpackOldMoves(Pack({1, 8 + 4}, 4)), "r") << "a run without its count";
}

class PlrConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every preserved count is set to 10 before conversion. The same counts are passed to
        // ConvertOldPlayerFile and to LoadSolutions.
        counts.preserved.fill(10);
        ASSERT_EQ(target.Create(folder.File("new.TrovInfo")), TROV_OPEN_OK);
    }

    // Builds a level from the rows and reports whether LoadSolutions succeeds for it in the
    // converted file.
    bool HasSolutions(const std::vector<std::string>& rows) {
        auto level = level_test::BuiltLevel(rows);
        return LoadSolutions(target, *level, counts);
    }

    TempFolder folder;
    r_RetentionCounts counts;
    c_TrovFile target;
};

// These are the levels the two converted records must match. The corner record's 5 by 3 board,
// with the man at cell 0, sits inside two rings of wall. The shelf record's 5 by 2 board sits
// inside a wall border.
const std::vector<std::string> kCorner = {"#########", "#########", "##@    ##", "##   $ ##",
                                          "##    .##", "#########", "#########"};
const std::vector<std::string> kShelf = {"#######", "#@$ .##", "#    ##", "#######"};

TEST_F(PlrConversionTest, EverySolvedLevelKeepsItsSolution) {
    c_OldFileBuilder old;
    const std::vector<uint8_t> cornerBoard = Pack({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2}, 3);
    const std::vector<uint8_t> shelfBoard = Pack({0, 1, 0, 2, 4, 7, 1, 4}, 3);
    // Add returns the record's offset. Passing it as the corner record's left link below makes the
    // shelf record a subtree of root 7.
    const uint32_t shelf = old.Add(5, 2, 0, shelfBoard, Pack({13, 0}, 4));
    // A record with no width is skipped together with its subtrees.
    const uint32_t hidden = old.Add(5, 2, 0, shelfBoard, Pack({5, 5}, 4));
    const uint32_t skipped = old.Add(0, 2, 0, shelfBoard, Pack({5}, 4), hidden);
    old.SetRoot(7, old.Add(5, 3, 0, cornerBoard, Pack({3, 13, 0, 2, 1, 7}, 4), shelf));
    // Root slot 200 holds the skipped record, so its subtree is reached only through a record
    // without a width. That is why the test expects exactly 2 levels.
    old.SetRoot(200, skipped);
    const std::string path = folder.WriteFile("old.plr", old.Bytes());

    // levels counts the converted levels and kept counts the solutions retained in the target.
    const r_PlrConversion conversion = ConvertOldPlayerFile(path, target, counts);
    EXPECT_EQ(conversion.result, PLR_CONVERTED);
    EXPECT_EQ(conversion.levels, 2);
    EXPECT_EQ(conversion.kept, 2) << "the solutions are kept, not only the levels";
    EXPECT_TRUE(HasSolutions(kCorner));
    EXPECT_TRUE(HasSolutions(kShelf));
}

TEST_F(PlrConversionTest, OtherFilesAreRefusedOrConvertNothing) {
    // A file of kind "Senaria" is accepted as PLR_CONVERTED but yields no level from its record,
    // while "Sokoban" is refused as PLR_OTHER_KIND.
    c_OldFileBuilder senaria("Senaria");
    senaria.SetRoot(0, senaria.Add(5, 2, 0, Pack({0, 1, 0, 2, 4, 7, 1, 4}, 3), Pack({5, 5}, 4)));
    std::string badMagic = c_OldFileBuilder().Bytes();
    // Byte 1 lies inside the 4-byte magic the builder copies to offset 0.
    badMagic[1] = 'Y';
    std::string badVersion = c_OldFileBuilder().Bytes();
    // Byte 5 sits next to the 1 the builder writes at byte 4. Changing it to 2 makes the file be
    // refused as not a player file.
    badVersion[5] = 2;
    const struct {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {
        {"Senaria", senaria.Bytes(), PLR_CONVERTED},
        {"short", c_OldFileBuilder().Bytes().substr(0, 1279), PLR_SHORT_HEADER},
        {"magic", badMagic, PLR_NOT_A_PLAYER_FILE},
        {"version", badVersion, PLR_NOT_A_PLAYER_FILE},
        {"kind", c_OldFileBuilder("Sokoban").Bytes(), PLR_OTHER_KIND},
    };
    for (const auto& c : cases) {
        const std::string path = folder.WriteFile("other.plr", c.bytes);
        const r_PlrConversion conversion = ConvertOldPlayerFile(path, target, counts);
        EXPECT_EQ(conversion.result, c.result) << c.name;
        EXPECT_EQ(conversion.levels, 0) << c.name;
    }
    EXPECT_TRUE(target.Levels().IsEmpty());
}

// Records that point into themselves or past the end of the file end the walk without harm.
TEST_F(PlrConversionTest, LoopsAndCutRecordsAreSkipped) {
    c_OldFileBuilder old;
    // The header is 1280 bytes, so the first Add returns 1280. Giving that offset as the record's
    // own left link makes the record point to itself.
    const uint32_t self = 1280;
    old.SetRoot(0, old.Add(5, 2, 0, Pack({0, 1, 0, 2, 4, 7, 1, 4}, 3), Pack({13, 0}, 4), self));
    // Root 1 points far past the end of the file.
    old.SetRoot(1, 999999);
    std::string bytes = old.Bytes();
    // Thirty extra bytes follow the last record, yet the walk still converts only the one level.
    const std::string path = folder.WriteFile("loop.plr", bytes + std::string(30, '\x07'));
    const r_PlrConversion conversion = ConvertOldPlayerFile(path, target, counts);
    EXPECT_EQ(conversion.result, PLR_CONVERTED);
    EXPECT_EQ(conversion.levels, 1);
    EXPECT_TRUE(HasSolutions(kShelf));
}

} // namespace
