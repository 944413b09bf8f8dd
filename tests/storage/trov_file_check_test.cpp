// The check of a whole player file finds each kind of damage.

#include "core/level_test_support.h"
#include "core/packed_moves.h"
#include "core/solution_store.h"
#include "storage/trov_file_check.h"
#include "storage/trov_solutions.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// A small closed room holding the player, one box and one goal, used to build the level that both
// stored solutions belong to.
const std::vector<std::string> kRows = {"#######", "#@    #", "# $   #", "#    .#", "#######"};

// Each error is followed by "; " so that one substring search can look through all the errors a
// check returns.
std::string Joined(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& error : errors) {
        text += error + "; ";
    }
    return text;
}

class TrovFileCheckTest : public ::testing::Test {
protected:
    // Builds a player file that holds one level and two solutions, one that solves it and one that
    // does not. It records where each solution and the level tree root are stored, then keeps the
    // file's bytes in sound as the undamaged copy.
    void SetUp() override {
        path = folder.File("checked.TrovInfo");
        c_TrovFile file;
        ASSERT_EQ(file.Create(path), TROV_OPEN_OK);
        r_RetentionCounts counts;
        counts.preserved.fill(10);
        auto level = level_test::BuiltLevel(kRows);
        auto solution = std::make_shared<c_TrovaskSolution>();
        ASSERT_TRUE(StoreMovesIntoSolution(*level, *solution, "dRRRurD", nullptr, true, {}));
        ASSERT_TRUE(AddSolution(file, *level, counts, solution));
        // This is the block offset the check reports a bad checksum at, so the expected error
        // message is built from it.
        solutionOffset = solution->databasePosition;
        // A record whose moves do not solve the level, as a faulty writer could leave it.
        auto wrong = std::make_shared<c_TrovaskSolution>(*solution);
        wrong->packedMoves = std::make_shared<const std::vector<uint8_t>>(PackMoves("rrrrdL"));
        ASSERT_TRUE(AddSolution(file, *level, counts, wrong));
        wrongOffset = wrong->databasePosition;
        ASSERT_TRUE(file.Levels().ReadHeader());
        levelRoot = file.Levels().Root();
        // The bytes are read only after the level tree header, so sound matches what the file
        // holds at that point.
        sound = ReadBytes(path);
    }

    // Writes the bytes to a separate file, so sound stays untouched. Each call overwrites the same
    // damaged file. The check runs on a file opened for reading, and afterwards the file must be
    // byte-for-byte unchanged.
    std::vector<std::string> CheckOf(const std::string& bytes) {
        const std::string damaged = folder.WriteFile("damaged.TrovInfo", bytes);
        c_TrovFile file;
        EXPECT_EQ(file.OpenForReading(damaged), TROV_OPEN_OK);
        std::vector<std::string> errors = CheckTrovFile(file);
        file.Close();
        EXPECT_EQ(ReadBytes(damaged), bytes) << "the check writes nothing";
        return errors;
    }

    // Toggles bit 5 (0x20) of one byte in a copy of sound. This is a single-bit change that each
    // block checksum or field check should notice.
    std::string Flipped(uint32_t offset) {
        std::string bytes = sound;
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0x20);
        return bytes;
    }

    TempFolder folder;
    std::string path;
    std::string sound;
    uint32_t solutionOffset = 0;
    uint32_t wrongOffset = 0;
    uint32_t levelRoot = 0;
};

TEST_F(TrovFileCheckTest, EachKindOfDamageIsFound) {
    const std::string wrongSolution =
        "stored solution does not solve its level at " + std::to_string(wrongOffset);
    // Even the undamaged file reports exactly one error, for the solution that does not solve its
    // level. So every damaged case below also carries that error, which is why those cases search
    // for a substring instead of comparing lists.
    const std::vector<std::string> first = CheckOf(sound);
    ASSERT_EQ(first, std::vector<std::string>{wrongSolution});

    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"solution record", Flipped(solutionOffset + 5),
         "block checksum wrong at " + std::to_string(solutionOffset)},
        {"level tree node", Flipped(levelRoot + 9), "level tree B: node unreadable"},
        {"truncated", sound.substr(0, sound.size() - 5), "no block head or tail"},
        {"free-space slot", Flipped(trov_header::kFreeSlot + 1), "free-space tree"},
        {"reserved byte after the version", Flipped(5), "reserved header byte not zero at 5"},
        {"reserved byte behind the slots", Flipped(255), "reserved header byte not zero at 255"},
    };
    // Each case needs only its own message somewhere among the errors. Any other errors it causes
    // are allowed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errors = Joined(CheckOf(c.bytes));
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    }
}

} // namespace
