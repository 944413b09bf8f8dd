/*
 * Tests c_SettingsStore, which keeps named integer and string values in one of two places. If a
 * settings file exists in the program folder at Open, the store runs in file mode; otherwise it
 * uses a registry backend. In file mode the values live in memory, writes only mark the store
 * dirty, and Close rewrites the file, leaving the old content as a .bak file. Close must also
 * never leave a .tmp file behind. In registry mode each write goes to the backend at once. If a
 * settings file appears before Close, the values move into it. The failure tests block the rewrite
 * in several ways and check that the file is untouched and the next Close succeeds.
 */
#include "input/settings_store.h"
#include "input/settings_test_support.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using Registry = MemorySettingsBackend::Registry;

// A negative integer and a path-like string, so the round trips below cover both kinds.
r_IniValues SomeValues() {
    r_IniValues values;
    values.ints = {{"levelNo", 12}, {"dialogL", -4}};
    values.strings = {{"user", "Ann"}, {"collection_00", "levels/first.xsb"}};
    return values;
}

struct StoreFixture : ::testing::Test {
    std::filesystem::path iniPath() const { return folder / "Drevalon.ini"; }
    bool open() { return store.Open(MakeBackend(registry), folder.path()); }

    TempFolder folder;
    std::shared_ptr<Registry> registry = std::make_shared<Registry>();
    c_SettingsStore store;
};

using SettingsStoreMode = StoreFixture;

// Only a regular file selects file mode. An empty one is enough, while a folder with that name
// leaves the store in registry mode.
TEST_F(SettingsStoreMode, FileModeOnlyWhenTheSettingsFileExists) {
    struct Case {
        const char* label;
        std::function<void(const std::filesystem::path&)> prepare;
        c_SettingsStore::Mode mode;
    };
    const Case cases[] = {
        {"no file", [](const auto&) {}, c_SettingsStore::Mode::Registry},
        {"empty file", [](const auto& path) { WriteBytes(path, ""); }, c_SettingsStore::Mode::File},
        {"a folder of that name", [](const auto& path) { std::filesystem::create_directory(path); },
         c_SettingsStore::Mode::Registry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder here;
        c.prepare(here / "Drevalon.ini");
        c_SettingsStore local;
        EXPECT_TRUE(local.Open(MakeBackend(registry), here.path()));
        EXPECT_EQ(local.mode(), c.mode);
        EXPECT_TRUE(local.Close());
    }
}

// The file's 12 wins over the registry's 99, and no write, even on Close, reaches the backend.
TEST_F(SettingsStoreMode, FileModeLeavesTheRegistryAlone) {
    ASSERT_TRUE(WriteIniFile(iniPath(), SomeValues()));
    registry->ints["levelNo"] = 99;
    ASSERT_TRUE(open());
    EXPECT_EQ(store.readInt("levelNo"), 12);
    EXPECT_TRUE(store.writeInt("zoom", 1));
    EXPECT_TRUE(store.writeString("language", "de"));
    EXPECT_TRUE(store.Close());
    EXPECT_EQ(registry->writes, 0);
    EXPECT_EQ(registry->ints, (std::map<std::string, int32_t, std::less<>>{{"levelNo", 99}}));
}

// Files the program writes stay beside a portable program's settings file; with the settings in
// the user's store they go to the user's data folder, so an installed program's folder stays
// untouched.
TEST_F(SettingsStoreMode, WrittenFilesGoBesideTheSettingsFileOrIntoTheUsersDataFolder) {
    TempFolder dataFolder;
    const struct {
        const char* what;
        bool settingsFile;
        bool userDataFolder;
        bool inDataFolder;
    } CASES[] = {
        {"registry mode with a data folder", false, true, true},
        {"registry mode on a platform without one", false, false, false},
        {"file mode", true, true, false},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.what);
        TempFolder programFolder;
        if (test.settingsFile) {
            WriteBytes(programFolder / "Drevalon.ini", "");
        }
        // With an empty dataFolder, FilesFolder falls back to the program folder. In file mode the
        // program folder is used even when a data folder exists.
        registry->dataFolder = test.userDataFolder ? dataFolder.path() : std::filesystem::path();
        c_SettingsStore local;
        ASSERT_TRUE(local.Open(MakeBackend(registry), programFolder.path()));
        EXPECT_EQ(local.FilesFolder(),
                  test.inDataFolder ? dataFolder.path() : programFolder.path());
        EXPECT_TRUE(local.Close());
    }
}

using SettingsStoreFile = StoreFixture;

TEST_F(SettingsStoreFile, ReadsTheFileAndWritesChangesOnClose) {
    ASSERT_TRUE(WriteIniFile(iniPath(), SomeValues()));
    ASSERT_TRUE(open());
    EXPECT_EQ(store.readInt("levelNo"), 12);
    // A name holding only a string reads as no integer, because the two kinds are looked up
    // separately.
    EXPECT_EQ(store.readInt("user"), std::nullopt);
    EXPECT_EQ(store.readString("user", "default"), "Ann");
    EXPECT_EQ(store.readString("missing", "default"), "default");
    EXPECT_FALSE(store.isDirty());

    EXPECT_TRUE(store.writeInt("levelNo", 13));
    // A quote and a line break must survive the rewrite and the reading back.
    EXPECT_TRUE(store.writeString("user", "Bob \"B\"\n"));
    EXPECT_TRUE(store.deleteString("collection_00"));
    EXPECT_TRUE(store.isDirty());
    ASSERT_TRUE(store.Close());
    EXPECT_FALSE(store.isDirty());

    r_IniValues expected = SomeValues();
    expected.ints["levelNo"] = 13;
    expected.strings["user"] = "Bob \"B\"\n";
    expected.strings.erase("collection_00");
    EXPECT_EQ(ReadIniFile(iniPath()), expected);
    // The backup holds the content from before this Close.
    EXPECT_EQ(ReadIniFile(folder / "Drevalon.ini.bak"), SomeValues());
}

TEST_F(SettingsStoreFile, UnchangedValuesLeaveTheStoreClean) {
    ASSERT_TRUE(WriteIniFile(iniPath(), SomeValues()));
    // The backup is removed so that its absence after Close proves the file was not rewritten.
    std::filesystem::remove(folder / "Drevalon.ini.bak");
    ASSERT_TRUE(open());
    struct Case {
        const char* label;
        std::function<bool(c_SettingsStore&)> act;
        bool result;
    };
    // Writing an equal value returns true but leaves the store clean. A name that is empty,
    // contains "=" or a line break, starts with "#" or has outer blanks is refused. Deleting a
    // name of the other kind fails.
    const Case cases[] = {
        {"same integer", [](auto& s) { return s.writeInt("levelNo", 12); }, true},
        {"same string", [](auto& s) { return s.writeString("user", "Ann"); }, true},
        {"delete a missing integer", [](auto& s) { return s.deleteInt("nothing"); }, false},
        {"delete a string as integer", [](auto& s) { return s.deleteInt("user"); }, false},
        {"delete a missing string", [](auto& s) { return s.deleteString("levelNo"); }, false},
        {"name with '='", [](auto& s) { return s.writeInt("a=b", 1); }, false},
        {"name with a line break", [](auto& s) { return s.writeString("a\nb=1", "x"); }, false},
        {"empty name", [](auto& s) { return s.writeInt("", 1); }, false},
        {"name like a comment", [](auto& s) { return s.writeInt("#x", 1); }, false},
        {"name with outer blanks", [](auto& s) { return s.writeString(" x", "y"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.act(store), c.result);
        EXPECT_FALSE(store.isDirty());
    }
    EXPECT_TRUE(store.Close());
    EXPECT_FALSE(std::filesystem::exists(folder / "Drevalon.ini.bak")) << "file was rewritten";
    EXPECT_EQ(ReadIniFile(iniPath()), SomeValues());
}

TEST_F(SettingsStoreFile, IntegersAndStringsOfOneNameAreSeparateValues) {
    // Raw file lines are name=value, where a quoted value is a string, so one name can hold both
    // kinds.
    WriteBytes(iniPath(), "skin=3\r\nskin=\"slot\"\r\n");
    ASSERT_TRUE(open());
    EXPECT_EQ(store.readInt("skin"), 3);
    EXPECT_EQ(store.readString("skin", ""), "slot");
    EXPECT_TRUE(store.deleteInt("skin"));
    EXPECT_EQ(store.readInt("skin"), std::nullopt);
    EXPECT_EQ(store.readString("skin", ""), "slot");
}

// A shorter history deletes the numbers beyond its end until a delete finds nothing.
TEST(SettingsStoreHistory, ShrinkDeletesTheTrailingNumbers) {
    for (const bool fileMode : {true, false}) {
        SCOPED_TRACE(fileMode ? "file mode" : "registry mode");
        TempFolder here;
        if (fileMode) {
            WriteBytes(here / "Drevalon.ini", "");
        }
        c_SettingsStore local;
        ASSERT_TRUE(local.Open(MakeBackend(std::make_shared<Registry>()), here.path()));
        auto name = [](int number) {
            char text[32];
            // Two-digit numbers give names such as collection_06.
            std::snprintf(text, sizeof text, "collection_%02d", number);
            return std::string(text);
        };
        // Entries 0 to 7 are written and 8 is left out, so the gap at 8 should end the deletion
        // loop before it reaches 9.
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(local.writeString(name(i), "old" + std::to_string(i)));
        }
        ASSERT_TRUE(local.writeString(name(9), "beyond a gap"));
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(local.writeString(name(i), "new" + std::to_string(i)));
        }
        int number = 6;
        // Entries 6 and 7 are deleted, and deleting 8 finds nothing, so the loop stops with number
        // at 8 and entry 9 survives.
        while (local.deleteString(name(number))) {
            ++number;
        }
        EXPECT_EQ(number, 8);
        EXPECT_EQ(local.readString(name(5)), "new5");
        EXPECT_EQ(local.readString(name(6)), std::nullopt);
        EXPECT_EQ(local.readString(name(7)), std::nullopt);
        EXPECT_EQ(local.readString(name(9)), "beyond a gap");
    }
}

using SettingsStoreRegistry = StoreFixture;

TEST_F(SettingsStoreRegistry, ReadsAndWritesThroughTheBackend) {
    registry->ints["levelNo"] = 5;
    registry->strings["user"] = "Ann";
    ASSERT_TRUE(open());
    EXPECT_EQ(store.mode(), c_SettingsStore::Mode::Registry);
    EXPECT_EQ(store.readInt("levelNo"), 5);
    EXPECT_EQ(store.readString("user", ""), "Ann");

    EXPECT_TRUE(store.writeInt("levelNo", 5));
    // In registry mode writes reach the backend immediately, so the store never becomes dirty, as
    // checked below.
    EXPECT_EQ(registry->writes, 0) << "an equal integer is not written again";
    EXPECT_TRUE(store.writeInt("levelNo", 6));
    EXPECT_TRUE(store.deleteString("user"));
    EXPECT_FALSE(store.deleteString("user"));
    EXPECT_FALSE(store.isDirty());
    EXPECT_TRUE(store.Close());

    EXPECT_EQ(registry->ints.at("levelNo"), 6);
    EXPECT_EQ(registry->strings.count("user"), 0u);
    // Close releases the backend and creates no settings file in registry mode.
    EXPECT_FALSE(registry->open);
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(SettingsStoreRegistry, RegistryErrorsReadAsMissingAndFailWrites) {
    registry->ints["levelNo"] = 5;
    // A failing backend makes Open return false. The store then reads every name as missing and
    // refuses writes, yet Close still succeeds and the backend keeps its values.
    registry->failing = true;
    EXPECT_FALSE(open());
    EXPECT_EQ(store.readInt("levelNo"), std::nullopt);
    EXPECT_EQ(store.readString("user", "default"), "default");
    EXPECT_FALSE(store.writeInt("levelNo", 6));
    EXPECT_FALSE(store.writeString("user", "x"));
    EXPECT_FALSE(store.deleteInt("levelNo"));
    EXPECT_TRUE(store.Close());
    EXPECT_EQ(registry->ints.at("levelNo"), 5);
}

TEST_F(SettingsStoreRegistry, StoreWithoutOpenReadsNothingAndRefusesWrites) {
    EXPECT_EQ(store.readInt("levelNo"), std::nullopt);
    EXPECT_FALSE(store.writeInt("levelNo", 1));
    EXPECT_FALSE(store.writeString("user", "x"));
    EXPECT_TRUE(store.Close());
}

TEST_F(SettingsStoreRegistry, FileAppearingBeforeCloseReceivesEveryValue) {
    ASSERT_TRUE(open());
    const r_IniValues tricky = [] {
        r_IniValues values;
        values.ints = {{"levelNo", 7}, {"dialogL", -20}, {"zoom", 0}};
        values.strings = {
            {"user", "Zo\xC3\xAB \"Z\""}, {"AutoSaved", "lurd\r\nLURD\t\\"}, {"empty", ""}};
        return values;
    }();
    for (const auto& [name, value] : tricky.ints) {
        ASSERT_TRUE(store.writeInt(name, value));
    }
    for (const auto& [name, text] : tricky.strings) {
        ASSERT_TRUE(store.writeString(name, text));
    }
    WriteBytes(iniPath(), "");

    // Close notices the new file, switches to file mode and writes every value into it.
    ASSERT_TRUE(store.Close());
    EXPECT_EQ(store.mode(), c_SettingsStore::Mode::File);
    EXPECT_FALSE(store.isDirty());
    EXPECT_EQ(ReadIniFile(iniPath()), tricky);

    c_SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(MakeBackend(std::make_shared<Registry>()), folder.path()));
    EXPECT_TRUE(reopened.isFileMode());
    EXPECT_EQ(reopened.readString("AutoSaved", ""), "lurd\r\nLURD\t\\");
    EXPECT_EQ(reopened.readInt("dialogL"), -20);
}

TEST_F(SettingsStoreRegistry, FileAppearingKeepsItsOwnValuesUnlessTheRegistryHasThem) {
    registry->ints = {{"levelNo", 7}};
    registry->strings = {{"user", "Ann"}};
    ASSERT_TRUE(open());
    // The registry's levelNo of 7 replaces the file's 1. The file's own "language" stays, and
    // "user" is added from the registry.
    WriteBytes(iniPath(), "levelNo=1\r\nlanguage=\"de\"\r\n");
    ASSERT_TRUE(store.Close());
    r_IniValues expected;
    expected.ints = {{"levelNo", 7}};
    expected.strings = {{"user", "Ann"}, {"language", "de"}};
    EXPECT_EQ(ReadIniFile(iniPath()), expected);
}

// Ways to make the rewrite of the settings file fail. Each returns what undoes it.
using Obstacle = std::function<std::function<void()>(const TempFolder&)>;

std::function<void()> BlockWithFolder(const std::filesystem::path& path) {
    // The folder is filled so it cannot be replaced by a file. The returned undo removes it with
    // everything inside.
    std::filesystem::create_directories(path / "content");
    return [path] { std::filesystem::remove_all(path); };
}

// chmod does not stop root; then a folder in the place of the temporary file does.
std::function<void()> ReadOnlyFolder(const TempFolder& folder) {
    // Read and execute only, so the folder refuses new files for an ordinary user.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
    const auto probe = folder / "probe";
    // The probe shows whether the permission really blocks writes; if not, the permission is
    // restored and a folder blocks the temporary file instead.
    WriteBytes(probe, "x");
    const bool stillWritable = std::filesystem::exists(probe);
    std::filesystem::remove(probe);
    auto restore = [path = folder.path()] {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    if (!stillWritable) {
        return restore;
    }
    restore();
    return BlockWithFolder(folder / "Drevalon.ini.tmp");
}

// Writes stop a little beyond the size of the current file, as on a full disk: the backup copy
// still fits, the longer new content does not.
std::function<void()> FileSizeLimit(const TempFolder& folder) {
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = std::filesystem::file_size(folder / "Drevalon.ini") + 16;
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process. Both settings are restored by the returned function.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limited);
    return [previous, previousHandler] {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    };
}

TEST(SettingsStoreFailure, FailedRewriteStaysDirtyLosesNothingAndRetries) {
    struct Case {
        const char* label;
        Obstacle obstacle;
    };
    const Case cases[] = {
        {"temporary file cannot be created",
         [](const TempFolder& f) { return BlockWithFolder(f / "Drevalon.ini.tmp"); }},
        {"backup cannot be replaced",
         [](const TempFolder& f) { return BlockWithFolder(f / "Drevalon.ini.bak"); }},
        {"folder cannot be written", ReadOnlyFolder},
        {"writing stops halfway", FileSizeLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const auto path = folder / "Drevalon.ini";
        ASSERT_TRUE(WriteIniFile(path, SomeValues()));
        // The backup is removed first, so the final check sees a .bak made by the retry and not
        // one left over.
        std::filesystem::remove(folder / "Drevalon.ini.bak");
        const std::string before = ReadBytes(path);

        c_SettingsStore store;
        ASSERT_TRUE(store.Open(MakeBackend(std::make_shared<Registry>()), folder.path()));
        ASSERT_TRUE(store.writeInt("levelNo", 13));
        // The 200 characters make the new content far more than 16 bytes longer than the old file,
        // which FileSizeLimit needs.
        ASSERT_TRUE(store.writeString("user", std::string(200, 'n')));

        auto undo = c.obstacle(folder);
        const bool closed = store.Close();
        // The obstacle is removed before the checks so that the retry can succeed. The failed
        // Close must return false, stay dirty, leave the file byte for byte and leave no .tmp
        // file.
        undo();

        EXPECT_FALSE(closed);
        EXPECT_TRUE(store.isDirty());
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_FALSE(std::filesystem::is_regular_file(folder / "Drevalon.ini.tmp"));

        ASSERT_TRUE(store.Close()) << "the next close tries again";
        EXPECT_FALSE(store.isDirty());
        EXPECT_EQ(ReadIniFile(path)->ints.at("levelNo"), 13);
        EXPECT_EQ(ReadBytes(folder / "Drevalon.ini.bak"), before);
    }
}

TEST(SettingsStoreFailure, RegistryMoveThatCannotBeWrittenKeepsEveryValueForTheNextClose) {
    TempFolder folder;
    auto registry = std::make_shared<Registry>();
    registry->ints = {{"levelNo", 7}};
    c_SettingsStore store;
    ASSERT_TRUE(store.Open(MakeBackend(registry), folder.path()));
    // The file appears after Open, so this Close must move the registry values into it, but the
    // blocked temporary file makes that fail.
    WriteBytes(folder / "Drevalon.ini", "");
    auto undo = BlockWithFolder(folder / "Drevalon.ini.tmp");
    EXPECT_FALSE(store.Close());
    undo();
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(ReadBytes(folder / "Drevalon.ini"), "");
    // The value is still readable, so nothing was lost before the next Close writes the file.
    EXPECT_EQ(store.readInt("levelNo"), 7);
    ASSERT_TRUE(store.Close());
    EXPECT_EQ(ReadIniFile(folder / "Drevalon.ini")->ints, (t_IntSettings{{"levelNo", 7}}));
}

} // namespace
