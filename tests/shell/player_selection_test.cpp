// Choosing the player: the default player, the questions before a file is created, upgraded or
// converted, files that are refused, the recent players, and what the next start opens.

#include "core/level_test_support.h"
#include "shell/player_selection.h"
#include "shell_test_support.h"
#include "storage/plr_test_support.h"
#include "storage/trov_solutions.h"

#include <fstream>

namespace {

using E_ANSWER = c_Platform::E_ANSWER;
using E_COMBO = c_Platform::E_COMBO;
using enum E_COMMAND;

// A one-row level with a man, a box and a goal, so every start has a level to show.
constexpr std::string_view PLAYED_FILE = "played.xsb";

class PlayerSelection : public ShellTest {
protected:
    // The level goes into the program folder before the start; the first start also makes the
    // default player, which the tests below build on.
    void SetUp() override {
        WriteProgramFile(PLAYED_FILE, "#######\r\n#@ $ .#\r\n#######\r\n");
        Start(PLAYED_FILE);
    }

    // Plain concatenation with no separator added, giving the absolute paths that PlayerPath
    // returns for files in the program folder.
    std::string InFolder(std::string_view name) const {
        return ProgramFolder() + std::string(name);
    }
    // Returns an empty string when nothing was reported, so a comparison fails instead of reading
    // past the end.
    std::string LastMessage() const {
        return platform.messages.empty() ? std::string() : platform.messages.back().text;
    }
    // Selects the player, answering the question that comes with it.
    bool SelectAnswering(const std::string& path, E_ANSWER answer) {
        // The answer is queued before the call because the question is asked inside SelectPlayer.
        platform.answers.push_back(answer);
        return controller->SelectPlayer(path);
    }
    // Index 0 of the selection is the first combo entry, which holds the current player; -1 is
    // used when there is no player.
    std::vector<std::string> PlayerCombo() { return platform.combos[E_COMBO::player]; }
    int32_t PlayerComboSelection() { return platform.comboSelection[E_COMBO::player]; }
    // A player file made and closed again, as another session left it.
    std::string MadePlayerFile(std::string_view name) const {
        const std::string path = InFolder(name);
        r_RetentionCounts counts;
        // Default retention counts are enough to create the file; the player closes it when it
        // goes out of scope.
        c_TrovaskPlayer player(counts);
        EXPECT_EQ(player.Create(path), TROV_OPEN_OK);
        return path;
    }
};

// No question is asked: the default player's file is made in the program folder, stored by its
// name relative to the folder, and the user name is the file name without its extension.
TEST_F(PlayerSelection, TheFirstStartMakesTheDefaultPlayerWithoutAsking) {
    EXPECT_TRUE(platform.messages.empty());
    ASSERT_NE(controller->Player(), nullptr);
    EXPECT_EQ(controller->PlayerPath(), InFolder("default.TrovInfo"));
    EXPECT_TRUE(std::filesystem::exists(folder / "default.TrovInfo"));
    EXPECT_EQ(StoredString("userFname"), "default.TrovInfo");
    EXPECT_EQ(StoredString("user"), "default");
    EXPECT_EQ(PlayerCombo(),
              (std::vector<std::string>{"default.TrovInfo", "*** select ***", "*** validate ***"}));
    EXPECT_EQ(PlayerComboSelection(), 0);
}

// A missing file leads to a yes/no question; a no leaves the file uncreated and keeps the current
// player and stored name, and a yes creates the file and puts it at the front of the recent list.
TEST_F(PlayerSelection, AMissingPlayerFileIsCreatedOnlyWhenThePlayerAgrees) {
    c_TrovaskPlayer* before = controller->Player();
    EXPECT_FALSE(SelectAnswering("ann.TrovInfo", E_ANSWER::no));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(LastMessage(), "Can not open file <" + InFolder("ann.TrovInfo") + ">!\nCreate new?");
    EXPECT_EQ(platform.messages.back().buttons, c_Platform::E_BUTTONS::yesNo);
    EXPECT_FALSE(std::filesystem::exists(folder / "ann.TrovInfo"));
    EXPECT_EQ(controller->Player(), before) << "declined: the current player stays";
    EXPECT_EQ(StoredString("userFname"), "default.TrovInfo");
    EXPECT_EQ(PlayerComboSelection(), 0);

    EXPECT_TRUE(SelectAnswering("ann.TrovInfo", E_ANSWER::yes));
    EXPECT_TRUE(std::filesystem::exists(folder / "ann.TrovInfo"));
    EXPECT_EQ(controller->PlayerPath(), InFolder("ann.TrovInfo"));
    EXPECT_EQ(StoredString("userFname"), "ann.TrovInfo");
    EXPECT_EQ(StoredString("user"), "ann");
    EXPECT_EQ(controller->RecentPlayers(),
              (std::vector<std::string>{"ann.TrovInfo", "default.TrovInfo"}));
    EXPECT_EQ(PlayerComboSelection(), 0);

    // Only the default player's file is recreated without a question.
    std::filesystem::remove(folder / "default.TrovInfo");
    const size_t asked = platform.messages.size();
    EXPECT_TRUE(controller->SelectPlayer("default.TrovInfo"));
    EXPECT_EQ(platform.messages.size(), asked) << "the default player is made without asking";
    EXPECT_TRUE(std::filesystem::exists(folder / "default.TrovInfo"));
}

// An empty path opens the file dialog in the program folder; a chosen name without an extension
// gets ".TrovInfo" added, and with no file queued the dialog is cancelled and the current player
// stays.
TEST_F(PlayerSelection, WithoutAPathTheFileDialogAsksForThePlayer) {
    platform.chosenFiles.push_back(InFolder("bob"));
    EXPECT_TRUE(SelectAnswering("", E_ANSWER::yes));
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    const c_Platform::r_FileDialog& dialog = platform.fileDialogs.back();
    EXPECT_EQ(dialog.title, "Select player");
    EXPECT_EQ(dialog.filter,
              "Solution info file (*.TrovInfo)|*.TrovInfo|Old version PLR files (*.plr)|*.plr||");
    EXPECT_EQ(dialog.defaultExtension, ".TrovInfo");
    EXPECT_EQ(dialog.folder, ProgramFolder());
    EXPECT_TRUE(dialog.newFileAllowed);
    EXPECT_EQ(controller->PlayerPath(), InFolder("bob.TrovInfo")) << "the extension is added";
    EXPECT_TRUE(std::filesystem::exists(folder / "bob.TrovInfo"));

    EXPECT_FALSE(controller->SelectPlayer("")) << "cancelled";
    EXPECT_EQ(controller->PlayerPath(), InFolder("bob.TrovInfo"));
    EXPECT_EQ(PlayerComboSelection(), 0) << "the combo shows the current player again";
}

TEST_F(PlayerSelection, AVersion2FileIsUpgradedWhenThePlayerAgrees) {
    const std::string path = MadePlayerFile("old3.TrovInfo");
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites the header's version byte so the file looks like a version 2 file.
        file.seekp(trov_header::kVersion);
        file.put(2);
    }
    // The lambda reads the file again on each call, so each check sees the bytes as they are at
    // that point.
    const auto version = [&path] { return ReadBytes(path).at(trov_header::kVersion); };
    EXPECT_FALSE(SelectAnswering(path, E_ANSWER::no));
    EXPECT_EQ(LastMessage(), "File <" + path + "> is older version!\n Convert it?");
    EXPECT_EQ(version(), 2) << "declined: nothing written";
    EXPECT_EQ(controller->PlayerPath(), InFolder("default.TrovInfo"));

    EXPECT_TRUE(SelectAnswering(path, E_ANSWER::yes));
    EXPECT_EQ(version(), 3);
    EXPECT_EQ(controller->PlayerPath(), path);
}

// A file in the old format is converted into a new file with the same base name in the same
// folder; the old file is never written, and its solution can be loaded for the matching level.
TEST_F(PlayerSelection, AnOldPlayerFileIsConvertedBesideItAndKeepsItsSolutions) {
    const std::vector<std::string> shelf = {"#######", "#@$ .##", "#    ##", "#######"};
    c_OldFileBuilder old;
    old.SetRoot(3, old.Add(5, 2, 0, Pack({0, 1, 0, 2, 4, 7, 1, 4}, 3), Pack({13, 0}, 4)));
    const std::string oldPath = folder.WriteFile("carl.plr", old.Bytes());

    EXPECT_FALSE(SelectAnswering(oldPath, E_ANSWER::no));
    EXPECT_EQ(LastMessage(), "File <" + oldPath + "> is older version!\n Convert it?");
    EXPECT_FALSE(std::filesystem::exists(folder / "carl.TrovInfo"));

    EXPECT_TRUE(SelectAnswering(oldPath, E_ANSWER::yes));
    EXPECT_EQ(controller->PlayerPath(), InFolder("carl.TrovInfo"));
    EXPECT_EQ(StoredString("userFname"), "carl.TrovInfo");
    EXPECT_EQ(StoredString("user"), "carl");
    EXPECT_EQ(ReadBytes(oldPath), old.Bytes()) << "the old file is only read";
    auto level = level_test::BuiltLevel(shelf);
    EXPECT_TRUE(LoadSolutions(*controller->Player()->File(), *level, controller->RetentionCounts()))
        << "the converted player has the old solution";
}

TEST_F(PlayerSelection, FilesThatAreNoPlayerFilesAreRefusedAndLeftAsTheyAre) {
    // The cases are built from a sound player file: one byte of the magic changed, the kind byte
    // changed, or the header cut short, besides an empty file and a text file.
    const std::string sound = ReadBytes(MadePlayerFile("sound.TrovInfo"));
    std::string badMagic = sound;
    badMagic[1] = 'Y';
    std::string badKind = sound;
    badKind[trov_header::kKind] = 'X';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a text file renamed", "Title: not a player\r\n#####\r\n"},
        {"the header cut short", sound.substr(0, 100)},
        {"another magic", badMagic},
        {"another kind", badKind},
    };
    // Every case writes to the same path; each refusal must leave the file's bytes, the player,
    // the stored name, the recent list and the combo as they were before that case.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const std::string path = folder.WriteFile("bad.TrovInfo", item.bytes);
        c_TrovaskPlayer* before = controller->Player();
        const std::vector<std::string> recent = controller->RecentPlayers();
        EXPECT_FALSE(controller->SelectPlayer(path));
        EXPECT_EQ(LastMessage(), "Can not open file <" + path + ">");
        EXPECT_EQ(ReadBytes(path), item.bytes) << "nothing overwritten";
        EXPECT_EQ(controller->Player(), before);
        EXPECT_EQ(controller->PlayerPath(), InFolder("default.TrovInfo"));
        EXPECT_EQ(StoredString("userFname"), "default.TrovInfo");
        EXPECT_EQ(controller->RecentPlayers(), recent);
        EXPECT_EQ(PlayerComboSelection(), 0);
    }
}

// Files inside the program folder are stored relative to it and files elsewhere as given; a path
// that normalizes to an existing entry moves that entry to the front instead of adding it twice.
TEST_F(PlayerSelection, RecentPlayersListTheChosenFirstAndEachFileOnce) {
    const TempFolder elsewhere;
    const std::string far = elsewhere.File("far.TrovInfo");
    EXPECT_TRUE(SelectAnswering("sub/ann.TrovInfo", E_ANSWER::yes));
    EXPECT_EQ(StoredString("userFname"), "sub/ann.TrovInfo") << "inside the folder: relative";
    EXPECT_EQ(StoredString("user"), "ann");
    EXPECT_TRUE(SelectAnswering(far, E_ANSWER::yes));
    EXPECT_EQ(StoredString("userFname"), far) << "elsewhere: as it is";
    EXPECT_EQ(StoredString("user"), "far");
    EXPECT_TRUE(controller->SelectPlayer(InFolder("sub/../sub/ann.TrovInfo")));
    EXPECT_EQ(controller->RecentPlayers(),
              (std::vector<std::string>{"sub/ann.TrovInfo", far, "default.TrovInfo"}));
    EXPECT_EQ(PlayerCombo(), (std::vector<std::string>{"sub/ann.TrovInfo", far, "default.TrovInfo",
                                                       "*** select ***", "*** validate ***"}));
    EXPECT_EQ(PlayerComboSelection(), 0);

    // At shutdown the list is stored as numbered values in order, with no value after the last
    // entry.
    controller->Shutdown();
    EXPECT_EQ(StoredString("player_00"), "sub/ann.TrovInfo");
    EXPECT_EQ(StoredString("player_01"), far);
    EXPECT_EQ(StoredString("player_02"), "default.TrovInfo");
    EXPECT_FALSE(StoredString("player_03"));
}

// The stored list is full, and one entry names the same file as an earlier one, so loading must
// drop the duplicate and the default player is added at the front.
TEST_F(PlayerSelection, TheRecentPlayersKeepTheFiftyMostRecent) {
    controller->Shutdown();
    for (size_t i = 0; i < MAX_RECENT_PLAYERS; ++i) {
        SetString(NumberedValueName("player_", i), "p" + std::to_string(i) + ".TrovInfo");
    }
    // The "./" prefix makes this entry differ in text only; it still names the file of the earlier
    // entry.
    SetString("player_07", "./p3.TrovInfo"); // the file of an earlier entry
    // A new controller reads the stored list during its start.
    controller = std::make_unique<c_MainController>(platform);
    Start(PLAYED_FILE);
    const std::vector<std::string>& recent = controller->RecentPlayers();
    ASSERT_EQ(recent.size(), MAX_RECENT_PLAYERS);
    // Traced: default at index 0, then p0 to p3 at 1 to 4, p4 to p6 at 5 to 7; the duplicate is
    // dropped, so p8 moves up to index 8, and p49 ends the list at fifty entries.
    EXPECT_EQ(recent.front(), "default.TrovInfo");
    EXPECT_EQ(recent[4], "p3.TrovInfo");
    EXPECT_EQ(recent[8], "p8.TrovInfo") << "the second entry of p3 is merged";
    EXPECT_EQ(recent.back(), "p49.TrovInfo");

    ASSERT_TRUE(SelectAnswering("q.TrovInfo", E_ANSWER::yes));
    // recent is a reference to the controller's list, so it shows the list after the selection; q
    // is added at the front and p49, the last entry, is dropped to stay at fifty.
    ASSERT_EQ(recent.size(), MAX_RECENT_PLAYERS);
    EXPECT_EQ(recent.front(), "q.TrovInfo");
    EXPECT_EQ(recent.back(), "p48.TrovInfo") << "the oldest drops out";
}

// With loadPlayer set, the stored player is opened again without a question; with it at 0, the
// default player opens, the stored name is kept, and the combo selects the default entry, second
// in the recent list.
TEST_F(PlayerSelection, TheChosenPlayerIsOpenedAgainAtTheNextStart) {
    ASSERT_TRUE(SelectAnswering("ann.TrovInfo", E_ANSWER::yes));
    platform.messages.clear();
    Restart(PLAYED_FILE);
    EXPECT_EQ(controller->PlayerPath(), InFolder("ann.TrovInfo"));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(PlayerComboSelection(), 0);

    SetInt("loadPlayer", 0);
    Restart(PLAYED_FILE);
    EXPECT_EQ(controller->PlayerPath(), InFolder("default.TrovInfo"));
    EXPECT_EQ(StoredString("userFname"), "ann.TrovInfo") << "the default player has no name";
    EXPECT_EQ(PlayerComboSelection(), 1);

    // A player file gone missing: asked about, declined, and the default player is used.
    SetInt("loadPlayer", 1);
    controller->Shutdown();
    std::filesystem::remove(folder / "ann.TrovInfo");
    controller = std::make_unique<c_MainController>(platform);
    Start(PLAYED_FILE);
    EXPECT_EQ(LastMessage(), "Can not open file <" + InFolder("ann.TrovInfo") + ">!\nCreate new?");
    EXPECT_EQ(controller->PlayerPath(), InFolder("default.TrovInfo"));
    EXPECT_NE(controller->Play().Level(), nullptr) << "the start goes on";
    EXPECT_EQ(StoredString("userFname"), "ann.TrovInfo") << "tried again next time";
}

// A default file that is not a player file is reported once and left untouched, and the game
// starts without a player, shown by a combo selection of -1.
TEST_F(PlayerSelection, AnUnusableDefaultPlayerDoesNotStopTheStart) {
    controller->Shutdown();
    controller.reset();
    const std::string foreign = folder.WriteFile("default.TrovInfo", "not a player file");
    platform.messages.clear();
    controller = std::make_unique<c_MainController>(platform);
    Start(PLAYED_FILE);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(LastMessage(), "Can not open file <" + foreign + ">");
    EXPECT_EQ(controller->Player(), nullptr);
    EXPECT_EQ(PlayerComboSelection(), -1);
    EXPECT_NE(controller->Play().Level(), nullptr) << "the game goes on without a player";
    EXPECT_EQ(ReadBytes(foreign), "not a player file");
}

// A new player copies the global value of a window state into its file; afterwards the player's
// values win at start and the window states are never written to the global store.
TEST_F(PlayerSelection, WindowStatesAreKeptInThePlayersFile) {
    controller->Shutdown();
    controller.reset();
    std::filesystem::remove(folder / "default.TrovInfo");
    SetInt("IMstate", 1);
    controller = std::make_unique<c_MainController>(platform);
    Start(PLAYED_FILE);
    EXPECT_TRUE(controller->Flags().instantMove) << "a new player starts with the global values";
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioIMstate), 1) << "copied into the player's file";

    controller->SwitchInstantMove(-1);
    controller->SwitchStayOnTop(1);
    Execute(ruler, 2);
    Restart(PLAYED_FILE);
    EXPECT_FALSE(controller->Flags().instantMove) << "the player's value wins over the global one";
    EXPECT_TRUE(controller->Flags().stayOnTop);
    EXPECT_EQ(controller->RulerMode(), 2);
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioIMstate), 0);
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioStayOnTop), 1);
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioShowRuler), 2);
    EXPECT_EQ(StoredInt("IMstate"), 1) << "the global store is left as it was";
    EXPECT_FALSE(StoredInt("StayOnTop"));

    // A player chosen later keeps the states of the player who left in that player's file.
    controller->SwitchStayOnTop(-1);
    ASSERT_TRUE(SelectAnswering("ann.TrovInfo", E_ANSWER::yes));
    // A separate player object opens the file that was just left, to read what was saved there.
    c_TrovaskPlayer left(controller->RetentionCounts());
    ASSERT_EQ(left.Open(InFolder("default.TrovInfo"), TROV_OPEN), TROV_OPEN_OK);
    EXPECT_EQ(c_TrovFileOptions(*left.File()).ReadInt(TrovaskOptions::ioStayOnTop), 0);
}

// Switching players saves the states of the player who leaves and loads those of the one chosen,
// including the topmost state of the fake window; a new player starts from the defaults.
TEST_F(PlayerSelection, EachPlayerGetsTheirOwnWindowStatesBackWhenChosen) {
    Execute(ruler, 2);
    controller->SwitchInstantMove(1);
    ASSERT_TRUE(SelectAnswering("ann.TrovInfo", E_ANSWER::yes));
    EXPECT_FALSE(controller->Flags().instantMove) << "a new player starts from the defaults";
    EXPECT_EQ(controller->RulerMode(), 0);
    controller->SwitchStayOnTop(1);
    EXPECT_EQ(platform.topMost, true);

    ASSERT_TRUE(controller->SelectPlayer("default.TrovInfo"));
    EXPECT_TRUE(controller->Flags().instantMove);
    EXPECT_EQ(controller->RulerMode(), 2);
    EXPECT_FALSE(controller->Flags().stayOnTop);
    EXPECT_EQ(platform.topMost, false) << "the window follows the player's choice";

    ASSERT_TRUE(controller->SelectPlayer("ann.TrovInfo"));
    EXPECT_FALSE(controller->Flags().instantMove) << "not the states of the player who left";
    EXPECT_TRUE(controller->Flags().stayOnTop);
    // Shutdown saves ann's states, so the file read afterwards must hold ann's values and not
    // those of the default player.
    controller->Shutdown();
    c_TrovaskPlayer ann(controller->RetentionCounts());
    ASSERT_EQ(ann.Open(InFolder("ann.TrovInfo"), TROV_OPEN), TROV_OPEN_OK);
    EXPECT_EQ(c_TrovFileOptions(*ann.File()).ReadInt(TrovaskOptions::ioIMstate), 0);
    EXPECT_EQ(c_TrovFileOptions(*ann.File()).ReadInt(TrovaskOptions::ioShowRuler), 0);
}

// Validation only reads the file: a sound file is reported as sound, and after one byte three from
// the end is overwritten, a message starting with "is damaged:" follows and the bytes stay the
// same.
TEST_F(PlayerSelection, ValidatingShowsWhatTheCheckOfThePlayersFileFound) {
    controller->ValidatePlayer();
    EXPECT_EQ(LastMessage(), "Player file <" + InFolder("default.TrovInfo") + "> is sound.");
    EXPECT_EQ(PlayerComboSelection(), 0);

    ASSERT_TRUE(controller->Options().writeOption(TrovaskOptions::ioShowRuler, 2));
    const std::filesystem::path path = folder / "default.TrovInfo";
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(path));
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(size - 3);
        file.put('\x5a');
    }
    const std::string damaged = ReadBytes(path);
    controller->ValidatePlayer();
    EXPECT_TRUE(LastMessage().starts_with("Player file <" + path.string() + "> is damaged:"))
        << LastMessage();
    EXPECT_EQ(ReadBytes(path), damaged) << "the check writes nothing";
}

// Accepted counts are clamped, 20000 to 10000 and -3 to 0, and stored in the player's file only
// where they differ from the default of 10; they come back at the next start.
TEST_F(PlayerSelection, PreservedSolutionCountsAreThePlayersAndApplyAtOnce) {
    EXPECT_EQ(controller->PreservedSolutionsChoice().counts,
              (std::array<int32_t, MEASURE_COUNT>{10, 10, 10, 10, 10}));
    controller->AcceptPreservedSolutionsChoice({{20000, -3, 5, 10, 10}});
    const std::array<int32_t, MEASURE_COUNT> kept = {10000, 0, 5, 10, 10};
    EXPECT_EQ(controller->RetentionCounts().preserved, kept);
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioBestPushN), 10000);
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioBestMoveN), 0);
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioBestInlnN), 5);
    EXPECT_FALSE(PlayerInt(TrovaskOptions::ioBestChngN)) << "unchanged, not stored";
    EXPECT_FALSE(StoredInt("BestPushN")) << "kept in the player's file";
    Restart(PLAYED_FILE);
    EXPECT_EQ(controller->PreservedSolutionsChoice().counts, kept);

    // An empty choice sets every count to zero, which the window title reports as solution saving
    // being off.
    controller->AcceptPreservedSolutionsChoice({});
    EXPECT_EQ(platform.title.find("Solution saving is off "), 0u) << platform.title;
}

} // namespace
