// The Keyboard shortcuts dialog's rules on the fake window: the list, the buttons that change
// it, export and import, and where OK puts the bindings.

#include "input/key_codes.h"
#include "input/options.h"
#include "shell/keyboard_dialog.h"
#include "shell_test_support.h"

#include <filesystem>

namespace {

using namespace TrovaskOptions;
using E_ANSWER = c_Platform::E_ANSWER;
using E_BUTTONS = c_Platform::E_BUTTONS;
using E_ICON = c_Platform::E_ICON;

// Three keys built by OR-ing a modifier flag with a letter's code. In the default list Ctrl+S is
// taken (the tests see "save current state 0") while Ctrl+Q is unbound (RowOf gives -1), so they
// serve as a taken key and as free keys.
constexpr uint32_t CTRL_Q = KEY_CTRL | 'Q';
constexpr uint32_t ALT_Q = KEY_ALT | 'Q';
constexpr uint32_t CTRL_S = KEY_CTRL | 'S';

// Each test starts on the test collection and builds dialogs over the fixture's controller and
// fake platform. The tests script the platform's answers and chosen files in advance and read back
// the messages and file dialogs it recorded.
class KeyboardDialogTest : public ShellTest {
protected:
    // The test collection's level without a man is reported at the start; the dialog's
    // messages are counted from then on.
    void SetUp() override {
        StartOnTestCollection();
        platform.messages.clear();
    }

    // Opens a player file in the program folder (created when new) and makes it current.
    c_TrovaskPlayer& OpenPlayer(std::string_view name = "ann.TrovInfo") {
        // The name is joined to the fixture's program folder, so every player file of a test lives
        // there and can be reopened by name.
        const std::string path = (folder / name).string();
        auto player = std::make_unique<c_TrovaskPlayer>(controller->RetentionCounts());
        // Open when the file exists and Create otherwise, so a second call with the same name
        // reopens what the first one wrote; this is how the tests check what reached the disk.
        const int opened =
            std::filesystem::exists(path) ? player->Open(path, TROV_OPEN) : player->Create(path);
        EXPECT_EQ(opened, TROV_OPEN_OK);
        // Ownership moves to the controller, so the returned reference is the controller's player,
        // not the moved-from local.
        controller->SetPlayer(std::move(player));
        return *controller->Player();
    }

    // Every call builds a new dialog from the controller's state at that moment, so a dialog made
    // after OK or after a player change reads the bindings as they then are.
    c_KeyboardDialog Dialog() { return c_KeyboardDialog(*controller, platform); }

    // Returns the full path of the written file, ready to hand to platform.chosenFiles.
    std::string WrittenKeyFile(std::string_view name, std::string_view text) {
        WriteProgramFile(name, text);
        return (folder / name).string();
    }

    // Looks the key up in the map the controller actually uses, which is not always its own map,
    // and gives null when the key is unbound.
    const r_KeyMapping* ActiveBinding(uint32_t key) { return controller->ActiveKeyMap().find(key); }
};

// Strictly ascending keys also prove that no key is listed twice.
TEST_F(KeyboardDialogTest, TheListShowsTheModifiersTheKeyAndTheCommandInKeyOrder) {
    c_KeyboardDialog dialog = Dialog();
    EXPECT_TRUE(dialog.TranslateCommands()) << "translated names are the default";
    EXPECT_FALSE(dialog.UseGlobalKeys());
    const std::vector<r_KeyboardRow> rows = dialog.Rows();
    // The list has exactly one row per binding of the controller's own key map.
    ASSERT_EQ(rows.size(), controller->OwnKeyMap().size());
    for (size_t index = 1; index < rows.size(); ++index) {
        EXPECT_LT(rows[index - 1].key, rows[index].key);
    }
    // The modifiers are ORed in any order, yet the row shows them in the fixed column order Ctrl,
    // Alt, Shift, then the quoted key and the command with its parameter.
    const uint32_t shiftCtrlAltP = KEY_SHIFT | KEY_CTRL | KEY_ALT | 'P';
    const r_KeyboardRow& row = rows.at(static_cast<size_t>(dialog.RowOf(shiftCtrlAltP)));
    EXPECT_EQ(row.columns, (std::array<std::string, 6>{"", "Ctrl", "Alt", "Shift", "'P'",
                                                       "set copy moves format 7"}));
    // A plain character key carries the KEY_CHAR flag and is shown quoted like a letter.
    const r_KeyboardRow& slash = rows.at(static_cast<size_t>(dialog.RowOf(KEY_CHAR | '/')));
    EXPECT_EQ(slash.columns[4], "'/'");
    EXPECT_EQ(slash.columns[5], "transform 7");

    // Without translation the command column shows the internal command name instead of the
    // translated words.
    dialog.SetTranslateCommands(false);
    EXPECT_EQ(dialog.Rows().at(static_cast<size_t>(dialog.RowOf(shiftCtrlAltP))).columns[5],
              "copyMovesFormat 7");
    EXPECT_EQ(dialog.RowOf(CTRL_Q), -1);
}

// The binding count is taken first because one key is added and later deleted, so the count must
// come back to the same number.
TEST_F(KeyboardDialogTest, NewChangeCommandChangeKeyAndDeleteKeepEveryKeyOnce) {
    c_KeyboardDialog dialog = Dialog();
    const size_t listed = dialog.Bindings().size();

    // A taken key is refused with an error box naming the command that holds it, and the list
    // keeps its size.
    EXPECT_FALSE(dialog.NewKey(CTRL_S));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "This key is already used for");
    EXPECT_EQ(platform.messages[0].text, "save current state 0");
    EXPECT_EQ(platform.messages[0].icon, E_ICON::error);
    EXPECT_EQ(dialog.Bindings().size(), listed);

    ASSERT_TRUE(dialog.NewKey(CTRL_Q));
    EXPECT_EQ(dialog.Rows().at(static_cast<size_t>(dialog.RowOf(CTRL_Q))).columns[5], "")
        << "a new key waits for its command";
    dialog.ChangeCommand(CTRL_Q, E_COMMAND::undo, 1);
    EXPECT_EQ(dialog.Bindings().at(CTRL_Q), (r_KeyMapping{E_COMMAND::undo, 1}));

    // Moving a binding onto a taken key gives the same report. Moving it onto its own key fails
    // without a message, which is why the count stays at two.
    EXPECT_FALSE(dialog.ChangeKey(CTRL_Q, CTRL_S));
    EXPECT_EQ(platform.messages.back().text, "save current state 0");
    EXPECT_FALSE(dialog.ChangeKey(CTRL_Q, CTRL_Q)) << "the same key is no change";
    EXPECT_EQ(platform.messages.size(), 2u);
    // A successful change moves command and parameter to the new key and removes the old key.
    ASSERT_TRUE(dialog.ChangeKey(CTRL_Q, ALT_Q));
    EXPECT_FALSE(dialog.Bindings().contains(CTRL_Q));
    EXPECT_EQ(dialog.Bindings().at(ALT_Q), (r_KeyMapping{E_COMMAND::undo, 1}));

    // Answers are used in order: the first Delete gets No and keeps the key, the second gets Yes
    // and removes it.
    platform.answers = {E_ANSWER::no, E_ANSWER::yes};
    EXPECT_FALSE(dialog.Delete(ALT_Q));
    EXPECT_TRUE(dialog.Bindings().contains(ALT_Q));
    EXPECT_TRUE(dialog.Delete(ALT_Q));
    EXPECT_FALSE(dialog.Bindings().contains(ALT_Q));
    EXPECT_EQ(platform.messages.back().caption, "Delete command");
    EXPECT_EQ(platform.messages.back().text, "undo 1");
    EXPECT_EQ(platform.messages.back().buttons, E_BUTTONS::yesNo);
    EXPECT_EQ(dialog.Bindings().size(), listed);
}

TEST_F(KeyboardDialogTest, WithoutAPlayerOkMakesTheBindingsTheWindowKeyMap) {
    c_KeyboardDialog dialog = Dialog();
    ASSERT_TRUE(dialog.NewKey(CTRL_Q));
    dialog.ChangeCommand(CTRL_Q, E_COMMAND::redo, 2);
    ASSERT_TRUE(dialog.NewKey(ALT_Q)); // left without a command
    platform.answers = {E_ANSWER::yes};
    // Delete returns true only after the Yes, so Ctrl+Home must be in the list.
    ASSERT_TRUE(dialog.Delete(KEY_CTRL | VK_HOME));
    EXPECT_EQ(ActiveBinding(CTRL_Q), nullptr) << "nothing changes before OK";

    // Accept copies the list into the active map. The key never given a command is dropped rather
    // than bound to an empty command, and no shared store file is created.
    EXPECT_TRUE(dialog.Accept());
    ASSERT_NE(ActiveBinding(CTRL_Q), nullptr);
    EXPECT_EQ(*ActiveBinding(CTRL_Q), (r_KeyMapping{E_COMMAND::redo, 2}));
    EXPECT_EQ(ActiveBinding(ALT_Q), nullptr);
    EXPECT_EQ(ActiveBinding(KEY_CTRL | VK_HOME), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "globalKeys"));
}

TEST_F(KeyboardDialogTest, WithAPlayerOkStoresTheBindingsInThePlayersFile) {
    OpenPlayer();
    c_KeyboardDialog dialog = Dialog();
    ASSERT_TRUE(dialog.NewKey(CTRL_Q));
    dialog.ChangeCommand(CTRL_Q, E_COMMAND::loadLevel, 5);
    // With a player current, OK writes into the player's key map and the player's file.
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(controller->Player()->keyMap.find(CTRL_Q)->parameter, 5);
    // ReadInt returns its -1 default, so nothing was written for the box.
    EXPECT_EQ(controller->Player()->File()->IntOptions().ReadInt(ioTranslateCmd, -1), -1)
        << "unchanged check boxes are not stored";

    // With the player dropped, the window map still equals the defaults, so the edit went only to
    // the player.
    controller->SetPlayer(nullptr);
    EXPECT_EQ(controller->OwnKeyMap(), DefaultKeyMap(true)) << "the window key map is untouched";
    EXPECT_EQ(ActiveBinding(CTRL_Q), nullptr);
    // Reopening the file from disk brings Ctrl+Q back, so OK saved it.
    OpenPlayer();
    ASSERT_NE(ActiveBinding(CTRL_Q), nullptr);
    EXPECT_EQ(*ActiveBinding(CTRL_Q), (r_KeyMapping{E_COMMAND::loadLevel, 5}));
    // The player's list is DefaultKeyMap(false) plus the one added key.
    EXPECT_EQ(Dialog().Rows().size(), DefaultKeyMap(false).size() + 1);
}

TEST_F(KeyboardDialogTest, BindingsThePlayersFileDoesNotTakeAreReportedAndKeptForTheSession) {
    ASSERT_NE(controller->Player(), nullptr) << "the default player";
    const std::string path = controller->PlayerPath();
    // Another copy of the game is in the middle of changing the same key bindings.
    c_TrovFile otherCopy;
    // A second handle on the same player file holds the lock on its key commands, so the dialog's
    // write cannot get in.
    ASSERT_EQ(otherCopy.Open(path, TROV_OPEN), TROV_OPEN_OK);
    ASSERT_TRUE(otherCopy.KeyCommands().LockTree());

    c_KeyboardDialog dialog = Dialog();
    ASSERT_TRUE(dialog.NewKey(CTRL_Q));
    dialog.ChangeCommand(CTRL_Q, E_COMMAND::loadLevel, 5);
    // Accept returns false and reports the file once. The new binding is still applied to the
    // running session.
    EXPECT_FALSE(dialog.Accept());
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].text, "Can not open file <" + path + ">");
    ASSERT_NE(ActiveBinding(CTRL_Q), nullptr) << "the binding works for the session";
    otherCopy.KeyCommands().UnlockTree();
    otherCopy.Close();

    // Reopening after the lock is released shows no Ctrl+Q, so the failed write left nothing in
    // the file.
    controller->SetPlayer(nullptr);
    OpenPlayer(std::filesystem::path(path).filename().string());
    EXPECT_EQ(ActiveBinding(CTRL_Q), nullptr) << "nothing half written";
}

TEST_F(KeyboardDialogTest, GlobalCommandsAreSharedByThePlayersWhoChooseThem) {
    OpenPlayer();
    c_KeyboardDialog dialog = Dialog();
    ASSERT_TRUE(dialog.NewKey(CTRL_Q));
    dialog.ChangeCommand(CTRL_Q, E_COMMAND::undo, 0);
    // Switching to the global keys reloads the list from the shared store, which drops the unsaved
    // Ctrl+Q edit made in the player's own list.
    ASSERT_TRUE(dialog.SetUseGlobalKeys(true));
    EXPECT_FALSE(dialog.Bindings().contains(CTRL_Q)) << "the list comes from the shared store";
    ASSERT_TRUE(dialog.NewKey(ALT_Q));
    dialog.ChangeCommand(ALT_Q, E_COMMAND::redo, 2);
    // Unlike the untouched box in the earlier test, this change is written, so the file holds 0
    // for it after OK.
    dialog.SetTranslateCommands(false);
    EXPECT_TRUE(dialog.Accept());

    // OK creates the globalKeys store in the program folder and records the player's choice as 1.
    EXPECT_TRUE(std::filesystem::exists(folder / "globalKeys"));
    c_TrovFile& file = *controller->Player()->File();
    EXPECT_EQ(file.IntOptions().ReadInt(ioUseGlobalKeys, -1), 1);
    EXPECT_EQ(file.IntOptions().ReadInt(ioTranslateCmd, -1), 0);
    ASSERT_NE(ActiveBinding(ALT_Q), nullptr) << "the shared bindings are in effect";
    EXPECT_EQ(*ActiveBinding(ALT_Q), (r_KeyMapping{E_COMMAND::redo, 2}));
    // The shared binding is in effect, but it is not copied into the player's own map.
    EXPECT_EQ(controller->Player()->keyMap.find(ALT_Q), nullptr);

    // Another player, after a restart, who has not chosen the shared bindings.
    Restart(TEST_COLLECTION_FILE);
    OpenPlayer("bob.TrovInfo");
    // The second player has not opted in, so the shared Alt+Q does not apply until that player's
    // own dialog turns the box on.
    EXPECT_EQ(ActiveBinding(ALT_Q), nullptr);
    c_KeyboardDialog other = Dialog();
    ASSERT_TRUE(other.SetUseGlobalKeys(true));
    EXPECT_EQ(other.Bindings().at(ALT_Q), (r_KeyMapping{E_COMMAND::redo, 2}));
    EXPECT_TRUE(other.Accept());
    EXPECT_NE(ActiveBinding(ALT_Q), nullptr);

    // Back to the own map: the first player's own bindings were kept.
    OpenPlayer("ann.TrovInfo");
    c_KeyboardDialog own = Dialog();
    EXPECT_TRUE(own.UseGlobalKeys());
    // Switching back loads the player's own map, and OK records the choice as 0.
    ASSERT_TRUE(own.SetUseGlobalKeys(false));
    EXPECT_EQ(own.Bindings().size(), DefaultKeyMap(false).size())
        << "the edit made before switching to the shared list was dropped with the list";
    EXPECT_TRUE(own.Accept());
    EXPECT_EQ(controller->Player()->File()->IntOptions().ReadInt(ioUseGlobalKeys, -1), 0);
    EXPECT_EQ(ActiveBinding(ALT_Q), nullptr) << "the player's own bindings are in effect again";
}

TEST_F(KeyboardDialogTest, ASharedStoreThatCannotBeOpenedIsReportedAndTheOwnMapStays) {
    // A directory where the store file should be makes every attempt to open the store fail.
    std::filesystem::create_directory(folder / "globalKeys");
    // With the option set, the first key lookup tries the store, reports the failure once and
    // falls back to the window map. Later lookups stay silent.
    controller->Options().writeOption(ioUseGlobalKeys, 1);
    EXPECT_NE(ActiveBinding(VK_LEFT), nullptr) << "the window key map serves";
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Can not open file <globalKeys>");
    EXPECT_NE(ActiveBinding(VK_RIGHT), nullptr);
    EXPECT_EQ(platform.messages.size(), 1u) << "keys do not ask again";

    c_KeyboardDialog dialog = Dialog();
    EXPECT_FALSE(dialog.UseGlobalKeys());
    EXPECT_FALSE(dialog.SetUseGlobalKeys(true));
    EXPECT_FALSE(dialog.UseGlobalKeys());
    // The dialog tries the store again when it opens and again when the box is set. Each try adds
    // a message, which gives three in all.
    EXPECT_EQ(platform.messages.size(), 3u) << "the dialog tries again, on opening and on the box";
}

TEST_F(KeyboardDialogTest, ExportResetAndImportBringTheBindingsBack) {
    c_KeyboardDialog dialog = Dialog();
    ASSERT_TRUE(dialog.NewKey(CTRL_Q));
    dialog.ChangeCommand(CTRL_Q, E_COMMAND::zoom, -3);
    platform.answers = {E_ANSWER::yes};
    ASSERT_TRUE(dialog.Delete(VK_HOME));
    // Snapshot taken before Alt+Q is added, so comparing with it after import shows the
    // command-less key was not exported.
    const c_KeyMap::Map edited = dialog.Bindings();
    // A key still waiting for its command is not written: the file could not be read back.
    ASSERT_TRUE(dialog.NewKey(ALT_Q));

    const std::string path = (folder / "mine.trovkeys").string();
    platform.chosenFiles = {path};
    // Export asks for a target through a save dialog with this title, filter and default
    // extension, then writes the list there.
    ASSERT_TRUE(dialog.Export());
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    EXPECT_TRUE(platform.fileDialogs[0].save);
    EXPECT_EQ(platform.fileDialogs[0].title, "Select keyboard file to export to");
    EXPECT_EQ(platform.fileDialogs[0].filter,
              "Text file to export (*.trovkeys)|*.trovkeys|All Files (*.*)|*.*||");
    EXPECT_EQ(platform.fileDialogs[0].defaultExtension, ".trovkeys");

    // ResetToDefaults replaces the whole list with DefaultKeyMap(true), so the added Ctrl+Q goes
    // as well.
    dialog.ResetToDefaults();
    EXPECT_EQ(dialog.Bindings().size(), DefaultKeyMap(true).size());
    EXPECT_FALSE(dialog.Bindings().contains(CTRL_Q));

    platform.chosenFiles = {path};
    // Import asks through an open dialog and reads the file back into the list, restoring exactly
    // the exported bindings.
    ASSERT_TRUE(dialog.Import());
    EXPECT_FALSE(platform.fileDialogs.back().save);
    EXPECT_EQ(platform.fileDialogs.back().title, "Select keyboard file to import from");
    EXPECT_EQ(platform.fileDialogs.back().filter,
              "Text file to import (*.trovkeys)|*.trovkeys|All Files (*.*)|*.*||");
    EXPECT_EQ(dialog.Bindings(), edited);
    EXPECT_EQ(platform.messages.size(), 1u) << "only the delete question was asked";
    EXPECT_FALSE(dialog.Bindings().contains(ALT_Q));
}

TEST_F(KeyboardDialogTest, ImportReplacesTheListOnlyWhenItSucceeds) {
    // The first line is accepted. The second puts shift on a lowercase character key, which is
    // rejected and reported with its line number.
    const std::string bad = WrittenKeyFile("bad.trovkeys", "ctrl 'Q' undo 1\r\n"
                                                           "shift 'a' redo 0\r\n");
    c_KeyboardDialog dialog = Dialog();
    const c_KeyMap::Map before = dialog.Bindings();

    platform.chosenFiles = {bad};
    // The error box offers OK and Cancel. Cancel abandons the whole import and leaves the list as
    // it was.
    platform.answers = {E_ANSWER::cancel};
    EXPECT_FALSE(dialog.Import());
    EXPECT_EQ(dialog.Bindings(), before) << "Cancel leaves the list";
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Ctr/Alt/Shift modifiers not allowed (on line 2)");
    EXPECT_EQ(platform.messages[0].buttons, E_BUTTONS::okCancel);
    EXPECT_EQ(platform.messages[0].icon, E_ICON::error);

    platform.chosenFiles = {bad};
    // OK keeps going: the list becomes exactly what was read, the defaults not in the file are
    // gone, and the rejected line is bound as the plain character 'a' without its modifier.
    platform.answers = {E_ANSWER::ok};
    ASSERT_TRUE(dialog.Import());
    const c_KeyMap::Map imported = {{CTRL_Q, {E_COMMAND::undo, 1}},
                                    {KEY_CHAR | 'a', {E_COMMAND::redo, 0}}};
    EXPECT_EQ(dialog.Bindings(), imported) << "keys not in the file lose their bindings";

    // A file that cannot be opened is reported and the list is left unchanged.
    platform.chosenFiles = {(folder / "missing.trovkeys").string()};
    EXPECT_FALSE(dialog.Import());
    EXPECT_EQ(platform.messages.back().text,
              "Can not open file <" + (folder / "missing.trovkeys").string() + ">");
    EXPECT_EQ(dialog.Bindings(), imported);

    // No file chosen in the file dialog: Import fails and the list is left unchanged.
    platform.chosenFiles = {std::nullopt};
    EXPECT_FALSE(dialog.Import());
    EXPECT_EQ(dialog.Bindings(), imported);
}

// Each Dialog() is a new object, so the size read back must come from the two settings values and
// not from the dialog.
TEST_F(KeyboardDialogTest, TheDialogsSizeIsKeptInTheSettings) {
    EXPECT_FALSE(Dialog().StoredSize().has_value());
    Dialog().StoreSize({480, 360});
    EXPECT_EQ(StoredInt("keyboardDlgWidth"), 480);
    EXPECT_EQ(StoredInt("keyboardDlgHeight"), 360);
    const std::optional<r_DialogSize> size = Dialog().StoredSize();
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 480);
    EXPECT_EQ(size->height, 360);
}

} // namespace
