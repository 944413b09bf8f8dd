// Solutions kept in the player file under the retention rules, read back into levels, deleted,
// and damaged player files that lose nothing more.

#include "core/level_forms.h"
#include "core/level_test_support.h"
#include "core/normalised_level.h"
#include "core/packed_moves.h"
#include "input/options.h"
#include "storage/little_endian.h"
#include "storage/trov_solutions.h"
#include "storage/trovask_player.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The board every fixture test builds its levels from; the turned levels in
// ATurnedLevelSharesTheLevelRecord are transformations of these same rows.
const std::vector<std::string> kRows = {
    "#######", "#     #", "# $$  #", "#@ ..##", "######",
};

// Builds a solution with the given pushes and moves, fixed values for the other counters and moves
// packed from the letters. The last argument changes the fifth counter, so two records made with
// equal arguments are the duplicates that TheSameSolutionTwiceIsStoredOnce expects to be stored
// once.
std::shared_ptr<c_TrovaskSolution> Record(uint32_t pushes, uint32_t moves, std::string_view letters,
                                          uint32_t inlines = 1) {
    auto record = std::make_shared<c_TrovaskSolution>();
    record->counters = {1, 0, pushes, moves, inlines, 1, 1};
    record->packedMoves = std::make_shared<const std::vector<uint8_t>>(PackMoves(letters));
    return record;
}

// Sets every retention count to one number. The tests use 10 to keep all they add, 1 to keep one
// per count, and 0 to keep none.
r_RetentionCounts Counts(int32_t each) {
    r_RetentionCounts counts;
    counts.preserved.fill(each);
    return counts;
}

// A solution reduced to its counters and a copy of its packed move bytes, so solutions held by two
// different levels compare by value.
struct r_Stored {
    r_SolutionCounters counters;
    std::vector<uint8_t> moves;
    bool operator==(const r_Stored&) const = default;
    // Orders by pushes, then by move bytes, only so that StoredOf can sort. Two stores holding the
    // same solutions in another order then still compare equal.
    bool operator<(const r_Stored& other) const {
        return counters.pushes != other.counters.pushes ? counters.pushes < other.counters.pushes
                                                        : moves < other.moves;
    }
};

std::vector<r_Stored> StoredOf(const c_TrovaskLevel& level) {
    std::vector<r_Stored> stored;
    for (const auto& solution : level.SolutionStore().All()) {
        // The span points into the solution, so its bytes are copied into the vector.
        const std::span<const uint8_t> bytes = solution->PackedBytes();
        stored.push_back({solution->counters, {bytes.begin(), bytes.end()}});
    }
    std::sort(stored.begin(), stored.end());
    return stored;
}

class PlayerFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.File("player.TrovInfo");
        // Each test starts from a newly created player file in its own temp folder.
        ASSERT_EQ(player.Create(path), TROV_OPEN_OK);
        // The level lookups in ListOf and in the tests key on this packed board, so the fixture
        // stops here if it is empty.
        ASSERT_FALSE(NormalisedForm(*level).packedBoard.empty());
    }

    // The entries of the level's list as the file holds them now.
    t_TrovListEntries ListOf(c_TrovaskLevel& of) {
        c_TrovFile& file = *player.File();
        // A level is found by its checksum together with its normalised board; 0 means the file
        // holds no record for it.
        const uint32_t offset =
            file.Levels().FindLevel(LevelChecksum(of), NormalisedForm(of).packedBoard);
        const std::optional<t_TrovListEntries> entries =
            offset ? file.ReadList(file.ListHeadOffset(offset)) : std::nullopt;
        // A missing level or an unreadable list gives the one-entry list 0xDEAD rather than an
        // empty one. This lets WithEveryCountOffOnlyTheLevelIsWritten tell an empty list from no
        // list.
        return entries.value_or(t_TrovListEntries{0xDEAD});
    }

    // Read from disk each time; the tests compare sizes before and after an add to tell whether
    // anything was written.
    uintmax_t FileSize() { return std::filesystem::file_size(path); }

    TempFolder folder;
    std::string path;
    // Declared before player, so it is initialised first. Tests assign a new value after
    // construction and expect later adds to follow it.
    r_RetentionCounts counts = Counts(10);
    c_TrovaskPlayer player{counts};
    std::unique_ptr<c_SqrTrovaskLevel> level = level_test::BuiltLevel(kRows);
};

TEST_F(PlayerFileTest, SolutionsReadBackWithTheirMeasuresAfterReopening) {
    // Set before the adds so the reopened file can show the man position was stored along with the
    // solutions.
    level->manPositions = {2};
    const std::vector<std::shared_ptr<c_TrovaskSolution>> added = {
        Record(100, 300, "rrRRuuLL"), Record(90, 400, "uurrDD"), Record(95, 280, "lluuRR", 7)};
    for (const auto& solution : added) {
        EXPECT_TRUE(player.AddSolution(*level, solution));
        // A nonzero position shows each record was given a place in the file.
        EXPECT_NE(solution->databasePosition, 0u);
    }
    // Taken from the level the solutions were added to, which already holds all three.
    const std::vector<r_Stored> expected = StoredOf(*level);
    ASSERT_EQ(expected.size(), 3u);

    player.Close();
    // Closing and reopening makes the read-back go through a freshly opened file.
    ASSERT_EQ(player.Open(path, TROV_OPEN), TROV_OPEN_OK);
    auto fresh = level_test::BuiltLevel(kRows);
    ASSERT_TRUE(player.LoadSolutions(*fresh));
    EXPECT_EQ(StoredOf(*fresh), expected);
    EXPECT_EQ(fresh->manPositions, std::vector<int32_t>{2}) << "the man position is remembered";
    EXPECT_EQ(fresh->SolutionStore().ManPositionLists(), 1u);

    // A board never added to the file has no level record, so loading reports false.
    auto unknown = level_test::BuiltLevel({"#####", "#@$.#", "#####"});
    EXPECT_FALSE(player.LoadSolutions(*unknown));
}

TEST_F(PlayerFileTest, TheSameSolutionTwiceIsStoredOnce) {
    ASSERT_TRUE(player.AddSolution(*level, Record(10, 30, "rrRR")));
    const uintmax_t size = FileSize();
    // An equal record is refused before anything is written, so neither the file nor the list
    // grows.
    EXPECT_FALSE(player.AddSolution(*level, Record(10, 30, "rrRR")));
    EXPECT_EQ(FileSize(), size);
    EXPECT_EQ(ListOf(*level).size(), 1u);
}

TEST_F(PlayerFileTest, OneOfEachKeepsTheBestPushesAndTheBestMovesOnly) {
    // From here one solution is kept per count. The first two each win a measure (100 pushes, 250
    // moves), so both stay.
    counts = Counts(1);
    ASSERT_TRUE(player.AddSolution(*level, Record(100, 300, "rrRR")));
    ASSERT_TRUE(player.AddSolution(*level, Record(120, 250, "uuUU")));
    EXPECT_EQ(ListOf(*level).size(), 2u);
    const uintmax_t size = FileSize();
    // 130 pushes and 350 moves lose to both kept records, and its fifth counter of 2 loses to
    // their 1.
    EXPECT_FALSE(player.AddSolution(*level, Record(130, 350, "llLL", 2)));
    EXPECT_EQ(FileSize(), size) << "a solution worse in every measure is not written";
    EXPECT_EQ(ListOf(*level).size(), 2u);
}

TEST_F(PlayerFileTest, WithEveryCountOffOnlyTheLevelIsWritten) {
    // With nothing to keep, the add reports false, yet the level still gets a record.
    counts = Counts(0);
    EXPECT_FALSE(player.AddSolution(*level, Record(10, 30, "rrRR")));
    EXPECT_TRUE(ListOf(*level).empty()) << "the level record and its empty list exist";
    EXPECT_LT(FileSize(), 1000u);
}

TEST_F(PlayerFileTest, ATurnedLevelSharesTheLevelRecord) {
    ASSERT_TRUE(player.AddSolution(*level, Record(10, 30, "rrRR")));
    const uintmax_t size = FileSize();
    // Transformations 1 up to TRANSFORMATION_COUNT − 1 must each map to the stored level and load
    // the same solutions.
    for (uint8_t t = 1; t < TRANSFORMATION_COUNT; ++t) {
        auto turned = level_test::BuiltLevel(level_forms::TransformedRows(kRows, t));
        ASSERT_TRUE(player.LoadSolutions(*turned)) << "transformation " << int{t};
        EXPECT_EQ(StoredOf(*turned), StoredOf(*level));
    }
    // Adding through a turned level appends to the original level's list rather than creating a
    // second level.
    auto turned = level_test::BuiltLevel(level_forms::TransformedRows(kRows, 5));
    ASSERT_TRUE(player.AddSolution(*turned, Record(9, 40, "uuUU")));
    EXPECT_EQ(ListOf(*level).size(), 2u);
    EXPECT_LT(FileSize() - size, 100u) << "only a solution record was added";
}

TEST_F(PlayerFileTest, ALongListMovesToAContinuationAndBack) {
    const std::string letters[] = {"rR", "uU", "lL", "dD", "rrR", "uuU", "llL"};
    // Pushes fall from 50 to 44 while moves rise from 100 to 106. With ten kept per count all
    // seven stay, and the list outgrows its head.
    for (uint32_t i = 0; i < std::size(letters); ++i) {
        ASSERT_TRUE(player.AddSolution(*level, Record(50 - i, 100 + i, letters[i])));
    }
    EXPECT_EQ(ListOf(*level).size(), 7u);
    c_TrovFile& file = *player.File();
    const uint32_t head = file.ListHeadOffset(
        file.Levels().FindLevel(LevelChecksum(*level), NormalisedForm(*level).packedBoard));
    // Reads the little-endian word at byte 20 of the head record's data as the continuation's
    // offset; 0 means the list ends in the head.
    auto continuation = [&] { return GetLe32(file.Blocks().ReadRecord(head)->data.data() + 20); };
    const uint32_t old = continuation();
    EXPECT_NE(old, 0u);
    // Kept so the checks below can confirm that every displaced solution record is freed.
    const t_TrovListEntries before = ListOf(*level);

    counts = Counts(1);
    // 1 push and 2 moves beat all seven in pushes and moves, so with one kept per count only this
    // record stays.
    ASSERT_TRUE(player.AddSolution(*level, Record(1, 2, "dddD")));
    EXPECT_EQ(ListOf(*level).size(), 1u) << "the best in every measure displaces every other";
    // The continuation is unlinked from the head, and its block, like every dropped record, is
    // marked free.
    EXPECT_EQ(continuation(), 0u);
    EXPECT_EQ(file.Blocks().ReadBlockHead(old)->type, BLOCK_FREE);
    for (const uint32_t dropped : before) {
        EXPECT_EQ(file.Blocks().ReadBlockHead(dropped)->type, BLOCK_FREE) << dropped;
    }
}

TEST_F(PlayerFileTest, DeletingRemovesTheSolutionFromTheList) {
    // Kept so that the same record, which now carries its place in the file, can be passed to
    // DeleteSolution.
    const auto first = Record(10, 30, "rrRR");
    ASSERT_TRUE(player.AddSolution(*level, first));
    ASSERT_TRUE(player.AddSolution(*level, Record(9, 40, "uuUU")));
    EXPECT_TRUE(player.DeleteSolution(*level, *first));
    EXPECT_FALSE(player.DeleteSolution(*level, *first)) << "nothing left to remove";
    // Reloading shows that the file, and not only the level in memory, lost the deleted record.
    ASSERT_TRUE(player.LoadSolutions(*level));
    ASSERT_EQ(level->SolutionStore().All().size(), 1u);
    EXPECT_EQ(level->SolutionStore().All()[0]->counters.pushes, 9u);
}

// Damage in a list head, a continuation or a solution record: the level reads as having fewer
// or no solutions, and adding a solution does not write over what is left.
TEST_F(PlayerFileTest, DamagedListsAndRecordsAreSkippedAndNotOverwritten) {
    for (int i = 0; i < 6; ++i) {
        // Six records with pushes 50 down to 45 and ever longer move strings, enough for the list
        // to have a continuation.
        ASSERT_TRUE(player.AddSolution(*level, Record(50 - i, 100 + i, std::string(i + 1, 'R'))));
    }
    c_TrovFile& file = *player.File();
    const uint32_t levelOffset =
        file.Levels().FindLevel(LevelChecksum(*level), NormalisedForm(*level).packedBoard);
    const uint32_t head = file.ListHeadOffset(levelOffset);
    const uint32_t continuation = GetLe32(file.Blocks().ReadRecord(head)->data.data() + 20);
    const uint32_t firstRecord = ListOf(*level)[0];
    // Closed first so the bytes copied below are the complete file.
    player.Close();
    const std::string original = ReadBytes(path);

    // Damaging the head or the continuation loses all six solutions; damaging one solution record
    // loses only that one, leaving five.
    const struct {
        const char* name;
        uint32_t offset;
        size_t expected; // solutions read back, and whether adding writes
    } cases[] = {{"list head", head + 4, 0},
                 {"continuation", continuation + 4, 0},
                 {"solution record", firstRecord + 4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh copy of the undamaged bytes, flipping bit 0x10 of the byte
        // four past the start of the chosen record, so the cases do not build on each other.
        std::string damaged = original;
        damaged[c.offset] = static_cast<char>(damaged[c.offset] ^ 0x10);
        const std::string damagedPath = folder.WriteFile("damaged.TrovInfo", damaged);
        c_TrovaskPlayer reader(counts);
        ASSERT_EQ(reader.Open(damagedPath, TROV_OPEN), TROV_OPEN_OK);
        auto fresh = level_test::BuiltLevel(kRows);
        EXPECT_EQ(reader.LoadSolutions(*fresh), c.expected > 0);
        EXPECT_EQ(fresh->SolutionStore().All().size(), c.expected);
        const bool added = reader.AddSolution(*fresh, Record(1, 2, "dD"));
        EXPECT_EQ(added, c.expected > 0);
        reader.Close();
        const std::string after = ReadBytes(damagedPath);
        // A failed add must leave the file identical to the damaged copy. A successful one is
        // checked only on the 16 bytes from the start of the damaged record, since the add writes
        // elsewhere.
        if (!added) {
            EXPECT_EQ(after, damaged) << "nothing written";
        } else {
            EXPECT_EQ(after.substr(c.offset - 4, 16), damaged.substr(c.offset - 4, 16))
                << "the damaged record stays as it was";
        }
    }
}

// Opening builds the key map from the defaults, the player's choice for Shift+Up and the stored
// bindings; a stored command 0 takes a default binding away. Without keys nothing is built.
TEST_F(PlayerFileTest, OpeningBuildsTheKeyMapFromThePlayersBindings) {
    c_KeyMap defaults;
    AddDefaultBindings(defaults, false);
    EXPECT_EQ(player.keyMap, defaults) << "a new player has the default bindings";

    c_KeyMap expected;
    AddDefaultBindings(expected, true);
    // The first key of the defaults is a default binding, so storing command 0 for it shows a
    // removal.
    const uint32_t removedKey = expected.begin()->first;
    const uint32_t addedKey = 0x7F000041;
    expected.add(addedKey, static_cast<E_COMMAND>(5), 3);
    expected.remove(removedKey);
    c_TrovFile& file = *player.File();
    // Setting this option to 1 matches building the expected defaults with true above.
    ASSERT_EQ(file.IntOptions().WriteInt(TrovaskOptions::ioUseUpArrowAsVmirror, 1), 0);
    ASSERT_EQ(file.KeyCommands().WriteMapping(addedKey, 5, 3), 0);
    // Command 0 with second number 0 is what the opening turns into a removal of that key.
    ASSERT_EQ(file.KeyCommands().WriteMapping(removedKey, 0, 0), 0);
    player.Close();

    ASSERT_EQ(player.Open(path, TROV_OPEN), TROV_OPEN_OK);
    EXPECT_EQ(player.keyMap, expected);
    EXPECT_NE(player.keyMap, defaults);

    // A second player opened without keys gets an empty map, not the defaults.
    c_TrovaskPlayer withoutKeys(counts);
    ASSERT_EQ(withoutKeys.Open(path, TROV_OPEN_WITHOUT_KEYS), TROV_OPEN_OK);
    EXPECT_TRUE(withoutKeys.keyMap.empty());
}

} // namespace
