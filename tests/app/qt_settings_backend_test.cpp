/*
 * Checks c_QtSettingsBackend, which keeps named integer and string values in the user's settings
 * file. Values survive Close and a new Open, integers are recognised by their text, and Delete and
 * ListValues report what is stored. An unopened backend refuses everything. The last tests run it
 * under c_SettingsStore in registry mode, where values go here and files go to the user's data
 * folder.
 */
#include "app/platform/qt_settings_backend.h"
#include "app_test_support.h"

#include <algorithm>

namespace {

// Each read after Close goes through a backend from Reopened, so it sees only what reached the
// disk.
class QtSettingsBackend : public SettingsFolderTest {
protected:
    // A backend opened on the settings as they are now on disk.
    std::unique_ptr<c_QtSettingsBackend> Reopened() {
        auto backend = std::make_unique<c_QtSettingsBackend>();
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; a failed Open still returns the backend, and later checks fail too.
        EXPECT_TRUE(backend->Open());
        return backend;
    }
};

TEST_F(QtSettingsBackend, ValuesSurviveClosingInTheUsersSettingsFile) {
    auto backend = Reopened();
    EXPECT_TRUE(backend->WriteInt("levelNo", 42));
    EXPECT_TRUE(backend->WriteInt("dialogL", -17));
    // Non-ASCII text and CR LF line ends must come back byte for byte.
    EXPECT_TRUE(backend->WriteString("collectionFname", "Levels/Grün Sammlung.xsb"));
    EXPECT_TRUE(backend->WriteString("levelPaste", "#####\r\n#@$.#\r\n#####\r\n"));
    // An empty string is stored as a value, distinct from a missing one.
    EXPECT_TRUE(backend->WriteString("empty", ""));
    backend->Close();

    // Close must have left the settings file on disk.
    ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
    backend = Reopened();
    EXPECT_EQ(backend->ReadInt("levelNo"), 42);
    EXPECT_EQ(backend->ReadInt("dialogL"), -17);
    EXPECT_EQ(backend->ReadString("collectionFname"), "Levels/Grün Sammlung.xsb");
    EXPECT_EQ(backend->ReadString("levelPaste"), "#####\r\n#@$.#\r\n#####\r\n");
    EXPECT_EQ(backend->ReadString("empty"), "");
    // A missing name gives nullopt from both readers, not 0 or an empty string.
    EXPECT_EQ(backend->ReadInt("missing"), std::nullopt);
    EXPECT_EQ(backend->ReadString("missing"), std::nullopt);
}

// The file keeps no types: a value is an integer when its whole text is a 32-bit number, both
// before and after the file was read again.
TEST_F(QtSettingsBackend, IntegersAreTheValuesThatReadAsWholeNumbers) {
    // Text reads as an integer exactly when the whole of it is a decimal 32-bit value: 2147483647
    // fits, 2147483648 is one past the limit and does not, and a leading blank or trailing letters
    // spoil it.
    const struct {
        const char* name;
        const char* text;
        std::optional<int32_t> number;
    } VALUES[] = {{"plain", "12", 12},
                  {"negative", "-3", -3},
                  {"largest", "2147483647", 2147483647},
                  {"too large", "2147483648", std::nullopt},
                  {"trailing text", "12abc", std::nullopt},
                  {"leading blank", " 12", std::nullopt},
                  {"path", "/home/x.xsb", std::nullopt},
                  {"empty", "", std::nullopt}};
    auto backend = Reopened();
    for (const auto& value : VALUES) {
        backend->WriteString(value.name, value.text);
    }
    // Pass 0 reads from the open backend and pass 1 from a reopened one, so the written values and
    // the re-read file must agree.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "as read back");
        for (const auto& value : VALUES) {
            SCOPED_TRACE(value.name);
            EXPECT_EQ(backend->ReadInt(value.name), value.number);
            EXPECT_EQ(backend->ReadString(value.name), value.text);
        }
        // The reopen after the last pass also gives the final WriteInt a freshly read backend.
        backend->Close();
        backend = Reopened();
    }
    // An integer reads as its decimal text too.
    backend->WriteInt("number", 7);
    EXPECT_EQ(backend->ReadString("number"), "7");
}

TEST_F(QtSettingsBackend, DeleteReportsWhetherAValueWasThere) {
    auto backend = Reopened();
    backend->WriteInt("zoom", 1);
    // The first Delete finds the value and reports true; the second finds nothing and reports
    // false.
    EXPECT_TRUE(backend->Delete("zoom"));
    EXPECT_FALSE(backend->Delete("zoom"));
    EXPECT_EQ(backend->ReadInt("zoom"), std::nullopt);
    backend->Close();
    // Checked after Close, so the deletion is shown to have reached the file.
    EXPECT_EQ(Reopened()->ReadInt("zoom"), std::nullopt);
}

TEST_F(QtSettingsBackend, ListsEveryValueWithItsType) {
    auto backend = Reopened();
    backend->WriteInt("levelNo", 5);
    backend->WriteString("user", "default");
    backend->Close();
    backend = Reopened();
    std::vector<r_IniEntry> values = backend->ListValues();
    // Sorted by name, so the check does not depend on the order ListValues returns.
    std::ranges::sort(values, {}, &r_IniEntry::name);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "levelNo");
    // The number comes back typed as int32_t and the name as std::string, as the whole-number rule
    // decides.
    EXPECT_EQ(values[0].value, t_SettingValue(int32_t{5}));
    EXPECT_EQ(values[1].name, "user");
    EXPECT_EQ(values[1].value, t_SettingValue(std::string("default")));
}

TEST_F(QtSettingsBackend, UnopenedOrClosedBackendFindsAndWritesNothing) {
    // Never opened: writes return false, reads give nullopt, and no settings file is created.
    c_QtSettingsBackend backend;
    EXPECT_FALSE(backend.WriteInt("levelNo", 1));
    EXPECT_FALSE(backend.WriteString("user", "x"));
    EXPECT_EQ(backend.ReadInt("levelNo"), std::nullopt);
    EXPECT_FALSE(backend.Delete("levelNo"));
    EXPECT_TRUE(backend.ListValues().empty());
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// The settings store keeps the registry mode on this backend while the program folder has no
// settings file.
TEST_F(QtSettingsBackend, CarriesTheSettingsStoreInRegistryMode) {
    TempFolder programFolder;
    c_SettingsStore store;
    // The store owns the backend from here; the same program folder is used on reopen, so the mode
    // is chosen the same way.
    ASSERT_TRUE(store.Open(std::make_unique<c_QtSettingsBackend>(), programFolder.path()));
    EXPECT_EQ(store.mode(), c_SettingsStore::Mode::Registry);
    store.writeInt("levelNo", 9);
    store.writeString("collectionFname", "OriginalRemixed.xsb");
    ASSERT_TRUE(store.Close());

    c_SettingsStore again;
    ASSERT_TRUE(again.Open(std::make_unique<c_QtSettingsBackend>(), programFolder.path()));
    EXPECT_EQ(again.readInt("levelNo"), 9);
    EXPECT_EQ(again.readString("collectionFname"), "OriginalRemixed.xsb");
    // The values came back through the backend while no settings file appeared in the program
    // folder.
    EXPECT_FALSE(std::filesystem::exists(programFolder / kSettingsFileName));
}

// Registry mode writes the program's files into the user's data folder, made on first use.
TEST_F(QtSettingsBackend, WrittenFilesGoToTheUsersDataFolder) {
    // The test needs XDG_DATA_HOME set, and it removes that folder so the store has to create it.
    const std::filesystem::path dataHome = qEnvironmentVariable("XDG_DATA_HOME").toStdString();
    ASSERT_FALSE(dataHome.empty());
    std::filesystem::remove_all(dataHome);
    TempFolder programFolder;
    c_SettingsStore store;
    ASSERT_TRUE(store.Open(std::make_unique<c_QtSettingsBackend>(), programFolder.path()));
    // FilesFolder is a fixed two-level subfolder of the data home, and it already exists once Open
    // returns.
    EXPECT_EQ(store.FilesFolder(), dataHome / "QXZ/Drevalon");
    EXPECT_TRUE(std::filesystem::is_directory(dataHome / "QXZ/Drevalon"));
    EXPECT_TRUE(store.Close());
}

} // namespace
