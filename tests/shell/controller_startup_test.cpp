/*
 * Checks what c_MainController::Start reads from the fake platform's settings and what it writes
 * back, either at once or at Shutdown. The cases cover the skin slots and their older four-slot
 * layout, and the recent collection and player lists with their combo boxes. They also cover which
 * collection and level open first, the guard around pasted level text, the command line options,
 * the older names of the paste destinations, and the window's placement and states. Cases that
 * change the stored values build a new controller before Start, so no state of an earlier
 * controller is used.
 */
#include "input/ini_file.h"
#include "shell/settings_lists.h"
#include "shell_test_support.h"

#include <optional>

namespace {

using E_COMBO = c_Platform::E_COMBO;
using E_FIELD = c_Platform::E_FIELD;

class ControllerStartup : public ShellTest {};

// Traced through the table: no stored value gives 8, stored 2 and 3 are raised to 4, and 4 and 12
// are kept as they are.
TEST_F(ControllerStartup, MinResizableSkinIsRaisedToFour) {
    const std::optional<int32_t> stored[] = {std::nullopt, 2, 3, 4, 12};
    const int32_t expected[] = {8, 4, 4, 4, 12};
    for (size_t i = 0; i < std::size(stored); ++i) {
        SCOPED_TRACE(i);
        platform.registry->ints.erase("MinResizableSkin");
        if (stored[i]) {
            SetInt("MinResizableSkin", *stored[i]);
        }
        // A new controller for each value, so Start reads the setting again.
        controller = std::make_unique<c_MainController>(platform);
        Start();
        EXPECT_EQ(controller->MinResizableSkin(), expected[i]);
    }
}

// With nothing stored, the seven slots get three default names twice over in the program folder
// and an empty seventh slot. Slot 6 is chosen, and no slot name is written.
TEST_F(ControllerStartup, SkinSlotsTakeTheirDefaultsInTheProgramFolder) {
    Start();
    const std::string folder = ProgramFolder();
    const t_SkinSlotFiles expected = {folder + "decolight.png",
                                      folder + "decorated.png",
                                      folder + "skin.png",
                                      folder + "decolight.png",
                                      folder + "decorated.png",
                                      folder + "skin.png",
                                      ""};
    EXPECT_EQ(controller->SkinFiles(), expected);
    EXPECT_EQ(controller->SkinSlot(), 6);
    EXPECT_FALSE(StoredString("skinFname1")) << "nothing to move, nothing written";
}

// Names stored for slots 1, 2 and 4 only are moved to slots 3 to 6: skinFname1 goes to 3,
// skinFname2 to 4, a default fills 5 and skinFname4 goes to 6. Slots 1, 2 and 7 are left empty. A
// stored skin index moves by two as well, 2 becoming 4, and without one the default 6 is stored.
// In SkinFiles relative names gain the program folder and absolute ones are kept.
TEST_F(ControllerStartup, FourSlotLayoutMovesToSlotsThreeToSix) {
    struct r_Case {
        const char* what;
        std::optional<int32_t> skin;
        int32_t expectedSkin;
    };
    const r_Case cases[] = {{"with a stored skin", 2, 4}, {"without one", std::nullopt, 6}};
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        platform.registry->ints.clear();
        platform.registry->strings.clear();
        SetString("skinFname1", "one.png");
        SetString("skinFname2", "/skins/two.png");
        SetString("skinFname4", "four.png");
        if (item.skin) {
            SetInt("skin", *item.skin);
        }
        controller = std::make_unique<c_MainController>(platform);
        Start();

        const std::string folder = ProgramFolder();
        const t_SkinSlotFiles expected = {
            "", "", folder + "one.png", "/skins/two.png", folder + "skin.png", folder + "four.png",
            ""};
        EXPECT_EQ(controller->SkinFiles(), expected);
        EXPECT_EQ(StoredInt("skin"), item.expectedSkin);
        // The values are written back as they were stored, relative names included.
        EXPECT_EQ(StoredString("skinFname1"), "");
        EXPECT_EQ(StoredString("skinFname3"), "one.png");
        // Slot 5 was filled from the default, so its stored name already carries the folder.
        EXPECT_EQ(StoredString("skinFname5"), folder + "skin.png");
        EXPECT_EQ(StoredString("skinFname6"), "four.png");
        EXPECT_EQ(StoredString("skinFname7"), "");
    }
}

// With a name stored for slot 6 the names stay in their slots, the relative ones gaining the
// program folder in SkinFiles, and no skin index is written.
TEST_F(ControllerStartup, SevenSlotLayoutIsLeftAsItIs) {
    SetString("skinFname1", "one.png");
    SetString("skinFname6", "six.png");
    Start();
    EXPECT_EQ(controller->SkinFiles()[0], ProgramFolder() + "one.png");
    EXPECT_EQ(controller->SkinFiles()[5], ProgramFolder() + "six.png");
    EXPECT_FALSE(StoredInt("skin"));
}

// Of 501 stored names only the first 500, c0 to c499, are read. The combo holds those 500 plus
// three command entries at 500 to 502, giving 503. At Shutdown the list is written back at indexes
// 0 to 499 and the 501st value is removed. The expected names show that indexes are written with
// at least two digits, as in collection_00.
TEST_F(ControllerStartup, AtMost500RecentCollectionsAreReadAndTheSurplusIsDeletedAtShutdown) {
    for (size_t i = 0; i < 501; ++i) {
        SetString(NumberedValueName("collection_", i), "c" + std::to_string(i) + ".xsb");
    }
    Start();
    ASSERT_EQ(controller->RecentCollections().size(), 500u);
    EXPECT_EQ(controller->RecentCollections().back(), "c499.xsb");
    const std::vector<std::string>& combo = platform.combos[E_COMBO::collection];
    ASSERT_EQ(combo.size(), 503u);
    EXPECT_EQ(combo[0], "c0.xsb");
    EXPECT_EQ(combo[500], "*** select ***");
    EXPECT_EQ(combo[501], "*** validate ***");
    EXPECT_EQ(combo[502], "*** sort ***");

    controller->Shutdown();
    EXPECT_EQ(StoredString("collection_00"), "c0.xsb");
    EXPECT_EQ(StoredString("collection_499"), "c499.xsb");
    EXPECT_FALSE(StoredString("collection_500"));
}

// Empty names are dropped, and so is a name that repeats an earlier one in other letter case, with
// the first spelling kept: ANN after Ann and Bob after bob go, leaving Ann, bob, Cy. The player
// combo adds two command entries, not the sort entry of the collection combo.
TEST_F(ControllerStartup, RecentPlayersDropEmptyAndRepeatedEntries) {
    const char* stored[] = {"Ann", "", "bob", "ANN", "Bob", "Cy"};
    for (size_t i = 0; i < std::size(stored); ++i) {
        SetString(NumberedValueName("player_", i), stored[i]);
    }
    SetInt("loadPlayer", 0); // the default player without a name stays out of the list
    Start();
    EXPECT_EQ(controller->RecentPlayers(), (std::vector<std::string>{"Ann", "bob", "Cy"}));
    EXPECT_EQ(platform.combos[E_COMBO::player],
              (std::vector<std::string>{"Ann", "bob", "Cy", "*** select ***", "*** validate ***"}));

    // The three names are rewritten as player_00 to player_02, and the higher numbers stored
    // before are removed.
    controller->Shutdown();
    EXPECT_EQ(StoredString("player_02"), "Cy");
    EXPECT_FALSE(StoredString("player_03")) << "the list is rewritten without gaps";
    EXPECT_FALSE(StoredString("player_05"));
}

// levelNo counts from one, so 5 opens index 4. The stored pasted text is removed when a collection
// file opens, and the file name stays stored as it was.
TEST_F(ControllerStartup, LastCollectionOpensAtTheStoredLevel) {
    WriteProgramFile(TEST_COLLECTION_FILE, TEST_COLLECTION);
    SetString("collectionFname", std::string(TEST_COLLECTION_FILE));
    SetInt("levelNo", 5);
    SetString("levelPaste", "stale");
    Start();
    EXPECT_EQ(controller->LoadedLevelIndex(), 4);
    EXPECT_EQ(platform.title, "Step");
    EXPECT_FALSE(StoredString("levelPaste"));
    EXPECT_EQ(StoredString("collectionFname"), std::string(TEST_COLLECTION_FILE));
}

// With normalLoad 1 or absent, the pasted text is opened and kept for the next start. With 0 it is
// skipped, and the collection dialog is shown, which the empty script cancels. Both the text and
// the collection name are then removed. After Start normalLoad reads 1 in every case.
TEST_F(ControllerStartup, PastedTextIsSkippedOnceAfterAStartThatDidNotFinishLoadingIt) {
    const std::string pasted = "#####\r\n#@$.#\r\n#####\r\n";
    struct r_Case {
        const char* what;
        std::optional<int32_t> normalLoad;
        bool opened;
    };
    const r_Case cases[] = {{"earlier start finished", 1, true},
                            {"never guarded", std::nullopt, true},
                            {"earlier start crashed", 0, false}};
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        platform.registry->ints.clear();
        platform.registry->strings.clear();
        SetString("collectionFname", "");
        SetString("levelPaste", pasted);
        if (item.normalLoad) {
            SetInt("normalLoad", *item.normalLoad);
        }
        // The dialog list is cleared for each case, since the last case counts exactly one dialog.
        platform.fileDialogs.clear();
        controller = std::make_unique<c_MainController>(platform);
        Start();
        EXPECT_EQ(controller->Collection() != nullptr, item.opened);
        EXPECT_EQ(StoredInt("normalLoad"), 1);
        if (item.opened) {
            EXPECT_TRUE(StoredString("levelPaste")) << "the pasted text stays for the next start";
            EXPECT_TRUE(platform.fileDialogs.empty());
        } else {
            EXPECT_EQ(platform.fileDialogs.size(), 1u) << "the user is asked for a collection";
            EXPECT_FALSE(StoredString("levelPaste"));
            EXPECT_FALSE(StoredString("collectionFname"));
        }
    }
}

// A crash cannot run the shutdown, so the guard must be on disk before the pasted text is read.
TEST_F(ControllerStartup, PastedTextGuardReachesTheSettingsFileBeforeTheTextIsRead) {
    // The settings are written to an ini file in the test folder before Start, and the check below
    // reads that file back.
    const std::filesystem::path settingsFile = folder / "Drevalon.ini";
    r_IniValues values;
    values.strings = {{"collectionFname", ""}, {"levelPaste", "#####\r\n#@$.#\r\n#####\r\n"}};
    ASSERT_TRUE(WriteIniFile(settingsFile, values));
    Start();
    ASSERT_NE(controller->Collection(), nullptr);

    // The program dies here, before its shutdown; the next start finds the guard set.
    const std::optional<r_IniValues> onDisk = ReadIniFile(settingsFile);
    ASSERT_TRUE(onDisk);
    const auto guard = onDisk->ints.find("normalLoad");
    ASSERT_NE(guard, onDisk->ints.end()) << "the guard was not written before the text was read";
    // While the first controller is still running, the file already holds the guard at 0.
    EXPECT_EQ(guard->second, 0);
    // A second controller starts with an empty command line while the first was never shut down,
    // and it must open no collection.
    auto next = std::make_unique<c_MainController>(platform);
    next->Start(ProgramFolder(), "");
    EXPECT_EQ(next->Collection(), nullptr) << "the text that may have crashed is skipped once";
}

// The stored collection file is gone and the dialog is cancelled, so the collection bundled in the
// program folder opens at index 0 even though levelNo is 4. Its name is stored, heads the
// collection combo and is selected there. The autosaved moves of the lost file are not replayed.
TEST_F(ControllerStartup, ACancelledSelectionOfALostCollectionOpensTheBundledOne) {
    WriteProgramFile("OriginalRemixed.xsb", TEST_COLLECTION);
    SetString("collectionFname", "missing.xsb");
    SetInt("levelNo", 4);
    SetString("AutoSaved", "rr");
    Start();
    ASSERT_EQ(platform.fileDialogs.size(), 1u) << "the player is asked first";
    ASSERT_NE(controller->Collection(), nullptr);
    EXPECT_EQ(controller->LoadedLevelIndex(), 0) << "the first level, as on a first start";
    EXPECT_EQ(platform.title, "Corridor - Ann");
    EXPECT_EQ(StoredString("collectionFname"), "OriginalRemixed.xsb");
    EXPECT_EQ(platform.combos[E_COMBO::collection].front(), "OriginalRemixed.xsb");
    EXPECT_EQ(platform.comboSelection[E_COMBO::collection], 0);
    RunAction();
    EXPECT_EQ(History(), "") << "moves of the lost collection are not replayed here";
}

// No bundled file exists here, so after the error message and the cancelled dialog no collection
// is open. The combo selection is cleared with -1, the autosaved moves and the collection name are
// removed, and the title is the program name alone.
TEST_F(ControllerStartup, WithoutACollectionTheFileSelectionIsOfferedAndTheStaleValuesGo) {
    SetString("AutoSaved", "rr");
    SetString("collectionFname", "missing.xsb");
    Start();
    EXPECT_EQ(controller->Collection(), nullptr);
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.front().text, "Can not open file <missing.xsb>");
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    EXPECT_EQ(platform.fileDialogs.front().title, "Select collection");
    EXPECT_EQ(platform.comboSelections.back(), std::make_pair(E_COMBO::collection, -1));
    EXPECT_FALSE(StoredString("AutoSaved"));
    EXPECT_FALSE(StoredString("collectionFname"));
    EXPECT_EQ(platform.title, "Drevalon");
}

TEST_F(ControllerStartup, ACollectionChosenInTheOfferedSelectionIsRemembered) {
    WriteProgramFile(TEST_COLLECTION_FILE, TEST_COLLECTION);
    SetString("collectionFname", "missing.xsb");
    // The scripted answer is a full path in the program folder; the stored name is expected
    // without that folder.
    platform.chosenFiles.push_back(ProgramFolder() + std::string(TEST_COLLECTION_FILE));
    Start();
    ASSERT_NE(controller->Collection(), nullptr);
    EXPECT_EQ(StoredString("collectionFname"), std::string(TEST_COLLECTION_FILE));
}

// Options are matched in either letter case, so -BMP counts as -bmp. The first two lines turn
// record mode on and -norec keeps it off. Only the line with -W turns full mode on. png is the
// format when no option names one. A file name on the line opens a collection; otherwise the
// stored missing name opens nothing. levelPaste is removed on every line.
TEST_F(ControllerStartup, CommandLineOptionsAndCollectionFile) {
    struct r_Case {
        const char* line;
        bool recordMode;
        bool fullMode;
        E_FRAME_FORMAT format;
        bool collection;
    };
    const r_Case cases[] = {
        {"-png -W set.xsb", true, true, E_FRAME_FORMAT::png, true},
        {"-BMP -l", true, false, E_FRAME_FORMAT::bmp, false},
        {"-bmp -norec -x set.xsb", false, false, E_FRAME_FORMAT::bmp, true},
        {"", false, false, E_FRAME_FORMAT::png, false},
    };
    WriteProgramFile(TEST_COLLECTION_FILE, TEST_COLLECTION);
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.line);
        SetString("collectionFname", "missing.xsb");
        SetString("levelPaste", "old");
        controller = std::make_unique<c_MainController>(platform);
        Start(item.line);
        EXPECT_EQ(controller->Flags().recordMode, item.recordMode);
        EXPECT_EQ(controller->Flags().fullMode, item.fullMode);
        EXPECT_EQ(controller->FrameFormat(), item.format);
        EXPECT_EQ(controller->Collection() != nullptr, item.collection);
        EXPECT_FALSE(StoredString("levelPaste"));
    }
}

// A relative PasteDir is stored as PastedDir with the program folder added. An absolute PasteFile
// is kept as it is under its newer name. Both older names are removed. With nothing stored, both
// get default names in the program folder.
TEST_F(ControllerStartup, PasteDestinationsMoveFromTheirOlderNames) {
    SetString("PasteDir", "pasted");
    SetString("PasteFile", "/home/ann/p.txt");
    Start();
    EXPECT_EQ(controller->PastedDir(), ProgramFolder() + "pasted");
    EXPECT_EQ(StoredString("PastedDir"), ProgramFolder() + "pasted");
    EXPECT_FALSE(StoredString("PasteDir"));
    EXPECT_EQ(controller->PastedFile(), "/home/ann/p.txt");
    EXPECT_FALSE(StoredString("PasteFile"));

    controller = std::make_unique<c_MainController>(platform);
    platform.registry->strings.clear();
    Start();
    EXPECT_EQ(controller->PastedDir(), ProgramFolder() + "PastedSolutionsDir");
    EXPECT_EQ(controller->PastedFile(), ProgramFolder() + "PastedSolutions.txt");
}

// A stored rectangle that fits the work area is used as it is, top -2 included. A rectangle from
// 400 to 800, below a work area 300 high, is moved to top 0 and keeps its height of 400, and zoom
// 1 maximises it. Without monitor information the window gets 10, 10, 630, 470 rather than the
// stored values.
TEST_F(ControllerStartup, WindowIsPlacedFromTheSettingsOnTheWorkArea) {
    struct r_Case {
        const char* what;
        std::optional<c_Platform::r_Rect> work;
        std::optional<int32_t> zoom;
        c_Platform::r_Placement expected;
    };
    const r_Case cases[] = {
        {"fits", c_Platform::r_Rect{0, 0, 1920, 1080}, std::nullopt, {{100, -2, 700, 398}, false}},
        {"below the work area", c_Platform::r_Rect{0, 0, 1920, 300}, 1, {{100, 0, 700, 400}, true}},
        {"no monitor information", std::nullopt, 0, {{10, 10, 630, 470}, false}},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        SetInt("dialogL", 100);
        // The short work area gets top 400 and bottom 800; the other cases get -2 and 398.
        SetInt("dialogT", item.work && item.work->bottom == 300 ? 400 : -2);
        SetInt("dialogR", 700);
        SetInt("dialogB", item.work && item.work->bottom == 300 ? 800 : 398);
        platform.registry->ints.erase("zoom");
        if (item.zoom) {
            SetInt("zoom", *item.zoom);
        }
        platform.workArea = item.work;
        controller = std::make_unique<c_MainController>(platform);
        Start();
        EXPECT_EQ(platform.placement, item.expected);
    }
}

// Each stored state reaches the window: StayOnTop 1 makes it top-most, IMstate 1 turns on instant
// moves and showRuler 2 becomes ruler mode 2.
TEST_F(ControllerStartup, StoredWindowStatesAreShown) {
    SetInt("StayOnTop", 1);
    SetInt("IMstate", 1);
    SetInt("showRuler", 2);
    Start();
    EXPECT_TRUE(platform.topMost);
    EXPECT_TRUE(controller->Flags().instantMove);
    EXPECT_EQ(controller->RulerMode(), 2);
    EXPECT_EQ(platform.CurrentPeriod(), 50) << "the timer starts at speed index 3";
}

} // namespace
