// drevalon-cli db add, list and check on player files.

#include "cli/cli_commands.h"
#include "cli/cli_test_run.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One level, two solutions that solve it (the second with more moves and inlines, the first
// over two lines) and one that does not.
constexpr std::string_view kCollection = "#######\n"
                                         "#@    #\n"
                                         "# $   #\n"
                                         "#    .#\n"
                                         "#######\n"
                                         "Title: Corner\n"
                                         "Solution: dRRR\n"
                                         "urD\n"
                                         "Solution: dRurDldRR\n"
                                         "Solution: l\n";

// Takes the words by value so that putting "db" in front leaves the caller's list alone; each test
// then names only the subcommand and its arguments.
r_Run Db(std::vector<std::string> words) {
    words.insert(words.begin(), "db");
    return RunTool(words);
}

// Splits on newlines with getline, so a trailing newline adds no empty last entry: the line count
// equals the number of JSON records, and empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each test gets its own temporary folder. Members are set up in the order they are declared, so
// the folder exists before the collection is written into it. The player path is only a name: no
// file is created, and the usage-error test relies on that.
class DbCommandsTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string collection = folder.WriteFile("side.xsb", kCollection);
    std::string player = folder.File("me.TrovInfo");
};

TEST_F(DbCommandsTest, AddStoresTheSolvingSolutionsAndListShowsThem) {
    const r_Run add = Db({"add", player, collection});
    EXPECT_EQ(add.status, CLI_LEVEL_FAILED) << "the last solution does not solve the level";
    const std::vector<std::string> lines = Lines(add.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"level":1,"line":7,"hash":"59gg8a2r","stored":true,"pushes":4,)"
                        R"("moves":7,"inlines":2,"changes":1,"sessions":2})");
    // Only parts of the second record are checked, so the fields the test leaves out can change.
    EXPECT_NE(lines[1].find(R"("line":9,)"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("stored":true,"pushes":4,"moves":9,"inlines":3,)"),
              std::string::npos);
    EXPECT_NE(lines[2].find(R"("line":10,"hash":"59gg8a2r","stored":false)"), std::string::npos);

    // The list prints one line per level. The stored moves are compared as exact listed strings,
    // which differ from the collection's text.
    const r_Run list = Db({"list", player});
    EXPECT_EQ(list.status, CLI_ALL_WELL);
    const std::vector<std::string> levels = Lines(list.out);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0],
              R"({"checksum":6292825,"hash":"59gg8a2r","cols":5,"rows":3,"solutions":[)"
              R"({"measures":{"pushes":4,"moves":7,"inlines":2,"changes":1,"sessions":2},)"
              R"("moves":"rrrrdLLLdlU"},)"
              R"({"measures":{"pushes":4,"moves":9,"inlines":3,"changes":1,"sessions":3},)"
              R"("moves":"rrrrdLdlUruLL"}]})");

    // A file that add has just written must pass check with an empty error list.
    EXPECT_EQ(Db({"check", player}).out, "{\"ok\":true,\"errors\":[]}\n");

    // The size is taken before the second add, so an unchanged size shows that nothing was
    // appended. "--level" is 1-based: "--level 0" is a usage error below.
    const uintmax_t size = std::filesystem::file_size(player);
    const r_Run again = Db({"add", player, collection, "--level", "1"});
    EXPECT_EQ(Lines(again.out).size(), 3u);
    EXPECT_EQ(again.out.find(R"("stored":true)"), std::string::npos)
        << "known solutions are not stored again";
    EXPECT_EQ(std::filesystem::file_size(player), size);
}

// With these five keep counts, the second solution, which has more moves, is reported as not
// stored and is missing from the list. The file still passes check.
TEST_F(DbCommandsTest, KeepCountsDecideWhatStays) {
    const r_Run add = Db({"add", player, collection, "--keep", "0,1,0,0,0"});
    const std::vector<std::string> lines = Lines(add.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(R"("stored":true)"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("stored":false)"), std::string::npos) << "more moves: not kept";
    const std::string list = Db({"list", player}).out;
    EXPECT_NE(list.find(R"("moves":7)"), std::string::npos);
    EXPECT_EQ(list.find(R"("moves":9)"), std::string::npos);
    EXPECT_EQ(Db({"check", player}).status, CLI_ALL_WELL);
}

// Each case must fail as a usage error and write a message to err. None of them, including an add
// whose collection is missing, may create the player file.
TEST_F(DbCommandsTest, BadArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob", player},
        {"add", player},
        {"add", player, collection, "--keep", "1,2,3,4"},
        {"add", player, collection, "--keep", "1,2,3,4,10001"},
        {"add", player, collection, "--level", "0"},
        {"add", player, folder.File("missing.xsb")},
        {"list"},
        {"list", folder.File("missing.TrovInfo")},
        {"check"},
    };
    for (const auto& words : cases) {
        const r_Run run = Db(words);
        // Streams the subcommand so that a failing case can be found; the empty case prints
        // nothing.
        EXPECT_EQ(run.status, CLI_USAGE_ERROR) << (words.empty() ? "" : words[0]);
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(player)) << "nothing was created";
}

// Check finds each kind of damage and writes nothing; add refuses a file that is no player file.
TEST_F(DbCommandsTest, CheckFindsDamageAndNeverWrites) {
    // A sound file is built first. Its status is CLI_LEVEL_FAILED only because of the solution
    // that does not solve the level.
    ASSERT_EQ(Db({"add", player, collection}).status, CLI_LEVEL_FAILED);
    const std::string sound = ReadBytes(player);
    const size_t last = sound.size() - 40; // inside the last solution record or list block
    // Each case holds the complete bytes of a file. Reading the file back after check and after
    // list proves that neither of them wrote to it.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bit flip in a block",
         sound.substr(0, last) + static_cast<char>(sound[last] ^ 4) + sound.substr(last + 1)},
        {"truncated", sound.substr(0, sound.size() - 7)},
        {"bit flip in the header", sound.substr(0, 4) + '\x07' + sound.substr(5)},
        {"reserved header byte set", sound.substr(0, 200) + '\x01' + sound.substr(201)},
        {"empty", ""},
        {"foreign file", std::string(2000, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = folder.WriteFile("damaged.TrovInfo", c.bytes);
        const r_Run check = Db({"check", damaged});
        EXPECT_EQ(check.status, CLI_LEVEL_FAILED);
        EXPECT_EQ(check.out.find(R"({"ok":false,"errors":[")"), 0u) << check.out;
        EXPECT_EQ(ReadBytes(damaged), c.bytes);
        // The status of list is not checked here; only that the file stays unchanged.
        Db({"list", damaged});
        EXPECT_EQ(ReadBytes(damaged), c.bytes) << "list writes nothing";
    }
    // Add must refuse a file of the wrong kind as a usage error and leave its bytes exactly as
    // they were.
    const std::string foreign = folder.WriteFile("foreign.TrovInfo", std::string(2000, 'z'));
    EXPECT_EQ(Db({"add", foreign, collection}).status, CLI_USAGE_ERROR);
    EXPECT_EQ(ReadBytes(foreign), std::string(2000, 'z'));
}

} // namespace
