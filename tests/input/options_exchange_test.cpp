/*
 * Tests the text exchange of options. FormatOptionsExport builds the text from a player's option
 * tree, or from the global c_SettingsStore when the player is null. ImportOptions parses such text
 * and stores it only into a player. The fixture opens the store over an in-memory registry in a
 * temporary folder, so the tests can see that import never writes to the global store.
 * ExportOptions and ImportOptionsFile add a file path around the same steps, and the round-trip
 * test checks that every named option survives.
 */
#include "input/option_reader.h"
#include "input/options_exchange.h"
#include "input/settings_store.h"
#include "input/settings_test_support.h"
#include "storage/stream.h"

#include <gtest/gtest.h>

using namespace TrovaskOptions;

namespace {

// Fixed so the export's header line is predictable; the six fields appear as 2024-03-05 07:08:09.
const r_LocalTime kWhen{2024, 3, 5, 7, 8, 9};

struct ExchangeFixture : ::testing::Test {
    // Failing here stops the test before any export or import runs against an unopened store.
    void SetUp() override { ASSERT_TRUE(store.Open(MakeBackend(registry), folder.path())); }

    TempFolder folder;
    std::shared_ptr<MemorySettingsBackend::Registry> registry =
        std::make_shared<MemorySettingsBackend::Registry>();
    c_SettingsStore store;
};

using OptionsExport = ExchangeFixture;

TEST_F(OptionsExport, WithoutAPlayerWritesOnlyTheOptionsInTheGlobalStore) {
    // Only option names are exported. "levelNo" is not an option, and the lowercase "wheelundo"
    // does not match because names are case-sensitive, so just two of the four integers are
    // written.
    registry->ints = {{"WheelUndo", 0}, {"AutoSave", 1}, {"levelNo", 3}, {"wheelundo", 9}};
    // "user" is not an option and is dropped. In bgFname each backslash and quote gains a
    // backslash, and the string line has no closing ";" as integer lines do.
    registry->strings = {{"bgFname", "C:\\sky \"blue\".png"}, {"user", "Ann"}};
    // The header is "#", the time, two spaces and the last argument (empty here), followed by a
    // blank line.
    EXPECT_EQ(FormatOptionsExport(nullptr, store, kWhen, ""), "\xEF\xBB\xBF"
                                                              "# 2024-03-05 07:08:09  \r\n"
                                                              "\r\n"
                                                              "AutoSave = 1;\r\n"
                                                              "WheelUndo = 0;\r\n"
                                                              "bgFname = \"C:\\\\sky "
                                                              "\\\"blue\\\".png\"\r\n");
}

TEST_F(OptionsExport, WithAPlayerWritesThePlayersNamedOptions) {
    registry->ints = {{"ShowPushHints", 1}};
    c_MemoryPlayerOptions player;
    // ioNoAnimMoves and ioReserved68 have no name, so they never appear. The store's ShowPushHints
    // is ignored because a player is given.
    player.ints = {{ioTranslateCmd, 0}, {ioShowUserTB, -1}, {ioNoAnimMoves, 1}, {ioReserved68, 2}};
    // The tab is written as the escape \t, and the unnamed soReserved8 is left out.
    player.strings = {{soLevelSizeString, " [%cx%r]\t%s"}, {soReserved8, "hidden"}};
    EXPECT_EQ(FormatOptionsExport(&player, store, {1999, 12, 31, 23, 59, 58}, "Ann (ann.TrovInfo)"),
              "\xEF\xBB\xBF"
              "# 1999-12-31 23:59:58  Ann (ann.TrovInfo)\r\n"
              "\r\n"
              "showUserTB = -1;\r\n"
              "translateCmd = 0;\r\n"
              "LevelSizeString = \" [%cx%r]\\t%s\"\r\n");
}

using OptionsImport = ExchangeFixture;

TEST_F(OptionsImport, StoresKnownNamesByKindIntoThePlayer) {
    // Only two integer and two string lines qualify. "timerscale" has the wrong case, "levelNo"
    // and "user" are not options, skinFname1 is a string option given a number, "off" is not a
    // number, and "garbage" has no "=". The unterminated string is still taken up to the line end.
    const std::string text = "\xEF\xBB\xBF# 2024-03-05 07:08:09  Ann\r\n"
                             "\r\n"
                             "TimerScale = 80;\r\n"
                             "AutoSave = -1;\r\n"
                             "timerscale = 1;\r\n"
                             "levelNo = 4;\r\n"
                             "skinFname1 = 5;\r\n"
                             "WheelUndo = off\r\n"
                             "garbage\r\n"
                             "bgFname = \"C:\\\\sky.png\"\r\n"
                             "LevelSizeString = \"unterminated\r\n"
                             "user = \"Ann\"\r\n";
    c_MemoryFile file(text);
    c_MemoryPlayerOptions player;
    const r_OptionsImport imported = ImportOptions(file, &player);
    EXPECT_EQ(player.ints, (std::map<int32_t, int32_t>{{ioTimerScale, 80}, {ioAutoSave, -1}}));
    EXPECT_EQ(player.strings,
              (std::map<int32_t, std::string>{{soBgFname, "C:\\sky.png"},
                                              {soLevelSizeString, "unterminated"}}));
    // The counts report what was stored in the player, not how many lines were read.
    EXPECT_EQ(imported.intOptions, 2);
    EXPECT_EQ(imported.strOptions, 2);
    EXPECT_TRUE(registry->ints.empty());
}

// Even valid lines are not counted or stored without a player, and the backend records no write.
TEST_F(OptionsImport, WithoutAPlayerNothingIsStored) {
    c_MemoryFile file(std::string_view("TimerScale = 80;\r\nbgFname = \"a\"\r\n"));
    const r_OptionsImport imported = ImportOptions(file, nullptr);
    EXPECT_EQ(imported.intOptions, 0);
    EXPECT_EQ(imported.strOptions, 0);
    EXPECT_EQ(registry->writes, 0);
}

TEST_F(OptionsImport, ExportedFileImportsIntoAnotherPlayer) {
    c_MemoryPlayerOptions source;
    // ioNoAnimMoves has no name, so it cannot travel through the file and is erased from the
    // expectation below.
    source.ints = {{ioWeightMove, 7}, {ioShowUserTB, -3}, {ioBoxHint, 6}, {ioNoAnimMoves, 1}};
    source.strings = {
        {soSkinFname3, "s\xC3\xBC\xC3\x9F.png"}, {soLevelSizeString, "\"%r\"\\n"}, {soBgFname, ""}};
    const auto path = folder / "options.ini";
    ASSERT_TRUE(ExportOptions(path, &source, store, kWhen, "source"));

    c_MemoryPlayerOptions target;
    const auto imported = ImportOptionsFile(path, &target);
    ASSERT_TRUE(imported.has_value());
    auto expectedInts = source.ints;
    expectedInts.erase(ioNoAnimMoves);
    EXPECT_EQ(target.ints, expectedInts);
    EXPECT_EQ(target.strings, source.strings);
}

// A missing file gives an empty optional and leaves the player untouched.
TEST_F(OptionsImport, MissingFileIsReported) {
    c_MemoryPlayerOptions player;
    EXPECT_FALSE(ImportOptionsFile(folder / "absent.ini", &player).has_value());
    EXPECT_TRUE(player.ints.empty());
}

} // namespace
