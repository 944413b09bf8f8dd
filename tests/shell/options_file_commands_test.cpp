// The menu's export and import of the options: what the file holds, what an import changes in
// the player's file and in the window, and what happens when the user cancels or the file is of
// no use.

#include "shell_test_support.h"

namespace {

using namespace TrovaskOptions;

// Substring check; callers put CRLF on both sides of a key so that it cannot match inside a longer
// line of the exported text.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The fake platform's clock during every test here; its fields appear zero-padded in the header
// line that an export writes.
constexpr c_Platform::r_LocalTime EXPORT_TIME = {2026, 12, 13, 8, 5, 9};

class OptionsFileCommands : public ShellTest {
protected:
    // The clock is set before the start so that the export header is predictable, and every test
    // here relies on a player being open unless it removes the player itself.
    void SetUp() override {
        platform.localTime = EXPORT_TIME;
        StartOnTestCollection();
        platform.messages.clear(); // the level without a man is reported at the start
        ASSERT_NE(controller->Options().player(), nullptr) << "the default player is open";
    }

    std::string OptionsFile() const { return folder.File("options.ini"); }

    // Queues the path that the fake save dialog returns; with nothing queued the dialog counts as
    // cancelled, as the cancel test shows.
    bool Export() {
        platform.chosenFiles.push_back(OptionsFile());
        return controller->ExportOptionsToFile();
    }
    // The path is queued before the call because the open dialog is shown inside
    // ImportOptionsFromFile and takes the next queued file.
    bool Import(const std::string& path) {
        platform.chosenFiles.push_back(path);
        return controller->ImportOptionsFromFile();
    }
    // The best solutions kept by pushes, the first retention count.
    int32_t KeptByPushes() const { return controller->RetentionCounts().preserved[0]; }
    // Goes through the accept path of the choice dialog so the count reaches both the retention
    // counts and the player's file, which the tests compare.
    void KeepByPushes(int32_t count) {
        r_PreservedSolutionsChoice choice = controller->PreservedSolutionsChoice();
        choice.counts[0] = count;
        controller->AcceptPreservedSolutionsChoice(choice);
    }
};

// With a player open, the export holds the player's options, so a value set only in the global
// store is left out.
TEST_F(OptionsFileCommands, ExportWritesThePlayersOptionsWithTheWindowStates) {
    KeepByPushes(4);
    controller->SwitchInstantMove(1);
    SetInt("WheelUndo", 0); // the global store's own value, not the player's

    ASSERT_TRUE(Export());
    ASSERT_EQ(platform.fileDialogs.size(), 1U);
    const c_Platform::r_FileDialog& dialog = platform.fileDialogs.front();
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "Select options file to export to");
    EXPECT_EQ(dialog.filter, "Text file to export (*.ini)|*.ini|All Files (*.*)|*.*||");
    EXPECT_EQ(dialog.defaultExtension, ".ini");

    const std::string text = ReadBytes(OptionsFile());
    // The file starts with a UTF-8 byte order mark, then a '#' line with the export time, two
    // spaces and the player's name, then a blank line; every line ends in CRLF.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF# 2026-12-13 08:05:09  default\r\n\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\nBestPushN = 4;\r\n")) << text;
    // Switching instant move on changes only the window state, yet the export carries it, so the
    // state is written out and not just the stored option.
    EXPECT_TRUE(Contains(text, "\r\nIMstate = 1;\r\n")) << "the state the window shows";
    EXPECT_FALSE(Contains(text, "WheelUndo"));
    EXPECT_TRUE(platform.messages.empty());
}

// Without a player the header's name is empty and the global store's own options are written,
// while the player's options and settings that are no options are left out.
TEST_F(OptionsFileCommands, ExportWithoutAPlayerWritesOnlyTheGlobalStoresOptions) {
    KeepByPushes(4);
    controller->SetPlayer(nullptr);
    SetInt("TimerScale", 80);

    ASSERT_TRUE(Export());
    const std::string text = ReadBytes(OptionsFile());
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF# 2026-12-13 08:05:09  \r\n\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\nTimerScale = 80;\r\n")) << text;
    EXPECT_FALSE(Contains(text, "BestPushN")) << "the player's own option";
    EXPECT_FALSE(Contains(text, "levelNo")) << "a setting that is no option";
}

// Only lines naming known options are applied; each one lands in the player's file and also in the
// window, where stay on top makes the fake window topmost.
TEST_F(OptionsFileCommands, ImportIntoThePlayerChangesItsOptionsAndTheWindowStates) {
    WriteBytes(OptionsFile(), "IMstate = 1;\r\n"
                              "BestPushN = 3;\r\n"
                              "StayOnTop = 1;\r\n"
                              "skin = 2;\r\n"
                              "levelNo = 4;\r\n");
    // Instant move is off first, so the import is what turns it on.
    ASSERT_FALSE(controller->Flags().instantMove);

    ASSERT_TRUE(Import(OptionsFile()));
    const c_Platform::r_FileDialog& dialog = platform.fileDialogs.back();
    EXPECT_FALSE(dialog.save);
    EXPECT_EQ(dialog.title, "Select options file to import");
    EXPECT_EQ(dialog.filter, "Text file to import (*.ini)|*.ini|All Files (*.*)|*.*||");
    EXPECT_EQ(PlayerInt(ioBestPushN), 3);
    EXPECT_EQ(KeptByPushes(), 3);
    EXPECT_TRUE(controller->Flags().instantMove);
    EXPECT_TRUE(controller->Flags().stayOnTop);
    EXPECT_TRUE(platform.topMost);
    EXPECT_EQ(controller->SkinSlot(), 2);
    EXPECT_FALSE(StoredInt("levelNo").has_value()) << "no option: not imported";
    EXPECT_TRUE(platform.messages.empty());

    // Shutdown keeps the window states: they were taken from the file, not left as they were.
    Restart(TEST_COLLECTION_FILE);
    EXPECT_TRUE(controller->Flags().instantMove);
    EXPECT_EQ(controller->SkinSlot(), 2);
    EXPECT_EQ(KeptByPushes(), 3);
}

// The refusal comes before any dialog, so no file is read and neither the flags nor the global
// store change.
TEST_F(OptionsFileCommands, ImportWithoutAPlayerChangesNothingAndSaysWhy) {
    WriteBytes(OptionsFile(), "IMstate = 1;\r\nTimerScale = 80;\r\n");
    controller->SetPlayer(nullptr);

    EXPECT_FALSE(Import(OptionsFile()));
    EXPECT_TRUE(platform.fileDialogs.empty()) << "no file is asked for";
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_TRUE(Contains(platform.messages.front().text, "only into a player's file"));
    EXPECT_FALSE(controller->Flags().instantMove);
    EXPECT_FALSE(StoredInt("TimerScale").has_value());
    EXPECT_FALSE(StoredInt("IMstate").has_value());
}

// No file is queued, so both dialogs are shown and cancelled; nothing is reported, written or
// changed.
TEST_F(OptionsFileCommands, ACancelledDialogChangesNothing) {
    KeepByPushes(4);
    EXPECT_FALSE(controller->ExportOptionsToFile());
    EXPECT_FALSE(controller->ImportOptionsFromFile());
    EXPECT_EQ(platform.fileDialogs.size(), 2U);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(KeptByPushes(), 4);
    EXPECT_FALSE(std::filesystem::exists(OptionsFile()));
}

// A path inside a folder that does not exist cannot be created, and a missing file cannot be read;
// each is reported once, in call order, with the path in angle brackets.
TEST_F(OptionsFileCommands, AFileThatCannotBeUsedIsReportedAndChangesNothing) {
    KeepByPushes(4);
    const std::string unwritable = folder.File("no such folder/options.ini");
    platform.chosenFiles.push_back(unwritable);
    EXPECT_FALSE(controller->ExportOptionsToFile());
    EXPECT_FALSE(Import(folder.File("missing.ini")));

    ASSERT_EQ(platform.messages.size(), 2U);
    EXPECT_EQ(platform.messages[0].text, "Can not open file <" + unwritable + ">");
    EXPECT_EQ(platform.messages[1].text, "Can not open file <" + folder.File("missing.ini") + ">");
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    EXPECT_EQ(KeptByPushes(), 4);
    EXPECT_EQ(PlayerInt(ioBestPushN), 4);
}

// A round trip: values changed after the export return to the exported ones, in the retention
// counts, the player's file and the window flag.
TEST_F(OptionsFileCommands, AnExportedOptionReturnsByImportAfterAChange) {
    KeepByPushes(4);
    controller->SwitchInstantMove(1);
    ASSERT_TRUE(Export());

    KeepByPushes(7);
    controller->SwitchInstantMove(-1);
    ASSERT_TRUE(Import(OptionsFile()));
    EXPECT_EQ(KeptByPushes(), 4);
    EXPECT_EQ(PlayerInt(ioBestPushN), 4);
    EXPECT_TRUE(controller->Flags().instantMove);
}

} // namespace
