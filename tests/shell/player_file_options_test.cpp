// The options kept in a player file, read and written through the option reader.

#include "input/settings_test_support.h"
#include "shell/player_file_options.h"
#include "storage/trov_file.h"

#include <gtest/gtest.h>

namespace {

using namespace TrovaskOptions;

// Each test gets a settings store on an in-memory registry in a fresh temp folder and a newly
// created, empty player file.
class PlayerFileOptions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(MakeBackend(registry), folder.path()));
        ASSERT_EQ(file.Create(Path()), TROV_OPEN_OK);
    }

    std::string Path() const { return folder.File("ann.TrovInfo"); }
    // The player's file closed and opened again, as the next start finds it.
    void Reopen() {
        // The file is closed before it is opened again, so values read after this must come from
        // the file and not from the open session.
        file.Close();
        ASSERT_EQ(file.Open(Path(), TROV_OPEN), TROV_OPEN_OK);
    }

    TempFolder folder;
    std::shared_ptr<MemorySettingsBackend::Registry> registry =
        std::make_shared<MemorySettingsBackend::Registry>();
    c_SettingsStore store;
    c_TrovFile file;
};

TEST_F(PlayerFileOptions, WrittenOptionsReadBackAfterTheFileIsOpenedAgain) {
    {
        // Scoped so that this options object is gone before Reopen closes the file.
        c_TrovFileOptions options(file);
        EXPECT_FALSE(options.HasIntOptions());
        EXPECT_FALSE(options.HasStrOptions());
        // Values of 0 and -1 are written as well, so a zero or negative value must read back as a
        // value and not as absent.
        EXPECT_TRUE(options.WriteInt(ioTimerScale, 80));
        EXPECT_TRUE(options.WriteInt(ioShowNet, 0));
        EXPECT_TRUE(options.WriteInt(ioShowUserTB, -1));
        EXPECT_TRUE(options.WriteString(soSkinFname1, "/home/zoë/skins/Ærø.png"));
        EXPECT_TRUE(options.WriteString(soLevelSizeString, " [%cx%r]"));
        // Option numbers are indices, so -1 is refused, as the message says.
        EXPECT_FALSE(options.WriteInt(-1, 3)) << "no negative option numbers";
    }
    Reopen();
    c_TrovFileOptions options(file);
    EXPECT_TRUE(options.HasIntOptions());
    EXPECT_TRUE(options.HasStrOptions());
    EXPECT_EQ(options.ReadInt(ioTimerScale), 80);
    EXPECT_EQ(options.ReadInt(ioShowNet), 0);
    EXPECT_EQ(options.ReadInt(ioShowUserTB), -1);
    EXPECT_FALSE(options.ReadInt(ioSkin).has_value());
    EXPECT_EQ(options.ReadString(soSkinFname1), "/home/zoë/skins/Ærø.png");
    EXPECT_EQ(options.ReadString(soLevelSizeString), " [%cx%r]");
    EXPECT_FALSE(options.ReadString(soBgFname).has_value());

    // Writing an empty text succeeds but leaves the option absent, so an empty string cannot be
    // stored as a value.
    EXPECT_TRUE(options.WriteString(soSkinFname1, ""));
    EXPECT_FALSE(options.ReadString(soSkinFname1).has_value()) << "an empty text is no text";
}

// Through the reader, a player without a value of its own gets the global value and keeps a copy
// of it in its file; a built-in default is returned but not copied, and writes go only to the
// player.
TEST_F(PlayerFileOptions, ANewPlayerTakesTheGlobalValuesIntoItsFile) {
    store.writeInt("TimerScale", 70);
    store.writeString("LevelSizeString", " <%b>");
    {
        c_TrovFileOptions options(file);
        c_OptionReader reader(store);
        reader.SetPlayer(&options);
        EXPECT_EQ(reader.readOption(ioTimerScale), 70);
        EXPECT_EQ(reader.readOption(soLevelSizeString), " <%b>");
        EXPECT_EQ(reader.readOption(ioShowNet), 1) << "not in the global store: the default";
        EXPECT_TRUE(reader.writeOption(ioSkin, 3));
    }
    Reopen();
    // The global value changes after the copy is made, so reading 70 proves the player's copy is
    // used.
    store.writeInt("TimerScale", 20);
    c_TrovFileOptions options(file);
    c_OptionReader reader(store);
    reader.SetPlayer(&options);
    EXPECT_EQ(reader.readOption(ioTimerScale), 70) << "the player's own copy";
    EXPECT_EQ(reader.readOption(soLevelSizeString), " <%b>");
    EXPECT_EQ(reader.readOption(ioSkin), 3);
    EXPECT_FALSE(options.ReadInt(ioShowNet).has_value()) << "defaults are not copied";
    EXPECT_FALSE(store.readInt("skin").has_value()) << "the player's options stay in its file";
}

} // namespace
