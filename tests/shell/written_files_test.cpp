#include "shell_test_support.h"

namespace {

// An installed program: its program folder holds the bundled collection, the settings live in
// the user's store, and the user's data folder takes the files the program writes.
class WrittenFiles : public ShellTest {
protected:
    void SetUp() override { platform.registry->dataFolder = dataFolder.path(); }

    std::string DataFolder() const { return dataFolder.path().string() + "/"; }

    TempFolder dataFolder;
};

TEST_F(WrittenFiles, PasteDestinationsDefaultToTheUsersDataFolder) {
    Start();
    EXPECT_EQ(controller->PastedDir(), DataFolder() + "PastedSolutionsDir");
    EXPECT_EQ(controller->PastedFile(), DataFolder() + "PastedSolutions.txt");
}

TEST_F(WrittenFiles, AnOlderRelativePasteFolderMovesIntoTheUsersDataFolder) {
    platform.registry->strings["PasteDir"] = "pasted";
    Start();
    EXPECT_EQ(controller->PastedDir(), DataFolder() + "pasted");
    EXPECT_EQ(platform.registry->strings["PastedDir"], DataFolder() + "pasted");
}

// The bundled collection is remembered by its name alone, so that a new version installed
// elsewhere still finds it.
TEST_F(WrittenFiles, TheBundledCollectionIsReadFromTheProgramFolder) {
    WriteProgramFile("OriginalRemixed.xsb", TEST_COLLECTION);
    Start();
    ASSERT_NE(controller->Collection(), nullptr);
    controller->Shutdown();
    EXPECT_EQ(platform.registry->strings["collectionFname"], "OriginalRemixed.xsb");
}

TEST_F(WrittenFiles, APortableProgramFolderKeepsItsFilesBesideItsSettingsFile) {
    WriteProgramFile("Drevalon.ini", "");
    Start();
    EXPECT_EQ(controller->PastedDir(), ProgramFolder() + "PastedSolutionsDir");
    EXPECT_EQ(controller->PastedFile(), ProgramFolder() + "PastedSolutions.txt");
}

// Players named without a folder live with the other written files: in the user's data folder
// (made when missing) for an installed program, beside the settings file for a portable one.
TEST_F(WrittenFiles, RelativePlayerFilesLieInTheFolderOfTheWrittenFiles) {
    const std::filesystem::path missing = dataFolder / "not/yet";
    platform.registry->dataFolder = missing;
    Start();
    EXPECT_EQ(controller->PlayerFolder(), missing.string() + "/");
    EXPECT_EQ(controller->PlayerPath(), (missing / "default.TrovInfo").string());
    EXPECT_TRUE(std::filesystem::exists(missing / "default.TrovInfo"));
    EXPECT_FALSE(std::filesystem::exists(folder / "default.TrovInfo"));
    EXPECT_EQ(platform.registry->strings["userFname"], "default.TrovInfo");

    controller->Shutdown();
    WriteProgramFile("Drevalon.ini", "");
    controller = std::make_unique<c_MainController>(platform);
    Start();
    EXPECT_EQ(controller->PlayerPath(), ProgramFolder() + "default.TrovInfo");
    EXPECT_TRUE(std::filesystem::exists(folder / "default.TrovInfo"));
}

} // namespace
