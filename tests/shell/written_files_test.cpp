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

} // namespace
