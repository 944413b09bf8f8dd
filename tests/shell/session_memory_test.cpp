/*
 * Tests what the controller keeps between steps and between sessions: the instant move switch, the
 * skin choice and the list of recently opened collections. Each test drives a controller on the
 * fake platform through ShellTest, with Execute and ticks, and checks the controller, the fake
 * registry and the fake window's combo. Restart shuts the controller down and starts a new one on
 * the same registry and folder, so a value that survives it was written to storage.
 * RecentCollections seeds three registry entries before each start, so its tests see that list
 * merged with the opened test collection.
 */
#include "shell_test_support.h"

namespace {

using enum E_COMMAND;

class SessionMemory : public ShellTest {
protected:
    // The first level after a walk, a push and a walk back: one undo takes back the walk and
    // the push.
    void WalkPushAndWalkBack() {
        // On the first test level, parameter 2 gives a step right and 1 a step left, as the
        // asserted history "rRl" shows: a walk, a push of the box and a walk back.
        Execute(move, 2);
        Execute(move, 2);
        Execute(move, 1);
        // The moves only complete while the controller ticks, so the history is read after
        // RunAction has ticked the action to its end.
        RunAction();
        ASSERT_EQ(History(), "rRl");
    }
};

TEST_F(SessionMemory, InstantMoveSwitchesByTheSignOfTheParameter) {
    StartOnTestCollection();
    struct r_Case {
        int16_t parameter;
        bool on;
        bool changed;
    };
    // The cases run in order on one controller, each starting from the state the one before left.
    // 0 toggles, a positive parameter switches on and a negative one off, and the result is true
    // only when the flag changed. Example: after 0 turns it on, 1 finds it on and returns false;
    // after -1 left it off, 5 turns it on and returns true.
    constexpr r_Case cases[] = {
        {0, true, true},    {1, true, false}, {0, false, true},
        {-1, false, false}, {5, true, true},  {-3, false, true},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.parameter);
        EXPECT_EQ(controller->SwitchInstantMove(item.parameter), item.changed);
        EXPECT_EQ(controller->Flags().instantMove, item.on);
    }
}

TEST_F(SessionMemory, InstantMoveUndoesASegmentInOneTickAndSurvivesARestart) {
    StartOnTestCollection();
    RunAction();
    WalkPushAndWalkBack();
    // Without instant move the one undo plays the walk back and the push as separate ticks, which
    // is why two ticks are expected.
    Execute(undo, 1);
    EXPECT_EQ(RunAction(), 2) << "without instant move the undo shows each step";
    EXPECT_EQ(History(), "r");
    // The redo brings back both undone steps, as the "rRl" check confirms, so the instant-move
    // undo below starts from the same history.
    Execute(redo, 2);
    RunAction();
    ASSERT_EQ(History(), "rRl");

    // Toggling with 0 returns true here, which shows instant move was off until now.
    ASSERT_TRUE(controller->SwitchInstantMove(0));
    Execute(undo, 1);
    // The same undo now takes back both steps in a single tick.
    EXPECT_EQ(RunAction(), 1);
    EXPECT_EQ(History(), "r");

    // The switch is stored as ioIMstate in the player's file, and the new controller reads it back
    // from there.
    Restart();
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioIMstate), 1) << "kept among the player's options";
    EXPECT_TRUE(controller->Flags().instantMove);
    // -1 turns it off whatever its state; the second restart shows that the off state is stored
    // too.
    controller->SwitchInstantMove(-1);
    Restart();
    EXPECT_FALSE(controller->Flags().instantMove);
}

TEST_F(SessionMemory, SkinChoicesOfTheWindowAreWhatTheNextStartUses) {
    struct r_Case {
        const char* what;
        int32_t slot; // as the window reports it
        int32_t skinIndex;
        std::string_view slot7File; // relative to the program folder
        int32_t storedSlot;
    };
    // The cases run in order, and each restart keeps the registry, so a case sees what the case
    // before stored. An index of -1 leaves no "skinNdx" value in the registry, although the case
    // before stored 2, so the controller removes it rather than leaving the old one.
    constexpr r_Case cases[] = {
        {"next skin into slot 7", 7, 1, "skins/b.png", 7},
        {"a skin that failed to load keeps the slot and file shown", 0, 2, "skins/c.png", 7},
        {"a slot of F3..F8", 2, -1, "skins/b.png", 2},
    };
    StartOnTestCollection();
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        const t_SkinSlotFiles before = controller->SkinFiles();
        t_SkinSlotFiles files = before;
        // Only the last slot's file is changed, to a full path in the program folder; after the
        // restart the controller must give that same full path back.
        files[SKIN_SLOT_COUNT - 1] = ProgramFolder() + std::string(item.slot7File);
        controller->SetSkinState(item.slot, item.skinIndex, files);
        // Slot 0 is how the window reports a skin that failed to load. The files passed in are
        // then not what the next start shows, so the expectation falls back to the files from
        // before the call, and the stored slot stays at 7.
        if (item.slot == 0) {
            files = before;
        }
        Restart();
        // The restart proves the slot went to the registry value "skin", not just into the running
        // controller.
        EXPECT_EQ(StoredInt("skin"), item.storedSlot);
        EXPECT_EQ(StoredInt("skinNdx"),
                  item.skinIndex == -1 ? std::nullopt : std::optional(item.skinIndex));
        EXPECT_EQ(controller->SkinSlot(), item.storedSlot);
        EXPECT_EQ(controller->SkinIndex(), item.skinIndex);
        EXPECT_EQ(controller->SkinFiles(), files);
    }
}

constexpr std::string_view OTHER_FILE = "other.xsb";
// A one-level collection titled "Other", so the title checks tell which collection is open.
constexpr std::string_view OTHER_COLLECTION = "#####\r\n"
                                              "#@$.#\r\n"
                                              "#####\r\n"
                                              "Title: Other\r\n";

class RecentCollections : public SessionMemory {
protected:
    // Writes other.xsb and seeds the stored list before any start. Entry 00 is other.xsb, 01 the
    // test collection and 02 a file that is never written, so the list also holds a name that
    // cannot be opened.
    void SetUp() override {
        WriteProgramFile(OTHER_FILE, OTHER_COLLECTION);
        SetString("collection_00", "other.xsb");
        SetString("collection_01", "set.xsb");
        SetString("collection_02", "gone.xsb");
    }

    // The list, the combo filled with it and the special entries, and the combo's choice.
    void ExpectRecent(const std::vector<std::string>& recent, int32_t chosen = 0) {
        EXPECT_EQ(controller->RecentCollections(), recent);
        std::vector<std::string> combo = recent;
        combo.insert(combo.end(), {"*** select ***", "*** validate ***", "*** sort ***"});
        EXPECT_EQ(platform.combos[c_Platform::E_COMBO::collection], combo);
        EXPECT_EQ(platform.comboSelection[c_Platform::E_COMBO::collection], chosen);
    }
};

TEST_F(RecentCollections, EachOpenedFileHeadsTheListOnceAndIsTheCombosChoice) {
    StartOnTestCollection();
    // Starting on set.xsb moves it from second place to the head with no second copy. gone.xsb
    // stays in the list although no such file exists.
    ExpectRecent({"set.xsb", "other.xsb", "gone.xsb"});

    // The open is given a full path, yet the list holds the bare name "other.xsb", since the file
    // lies in the program folder.
    ASSERT_TRUE(controller->OpenCollectionFile(ProgramFolder() + std::string(OTHER_FILE)));
    ExpectRecent({"other.xsb", "set.xsb", "gone.xsb"});
    EXPECT_EQ(platform.title, "Other");

    // The window opens the combo's entries by their text.
    ASSERT_TRUE(controller->OpenCollectionFile(controller->RecentCollections()[1]));
    ExpectRecent({"set.xsb", "other.xsb", "gone.xsb"});
    EXPECT_EQ(controller->LoadedLevelIndex(), 0);

    // A failed open returns false and changes neither the list nor the combo's choice.
    EXPECT_FALSE(controller->OpenCollectionFile("missing.xsb"));
    ExpectRecent({"set.xsb", "other.xsb", "gone.xsb"});

    // An empty name makes the controller ask the window for a file; the fake platform hands out
    // the path queued here.
    platform.chosenFiles.push_back(ProgramFolder() + std::string(OTHER_FILE));
    ASSERT_TRUE(controller->OpenCollectionFile({}));
    ExpectRecent({"other.xsb", "set.xsb", "gone.xsb"});
}

TEST_F(RecentCollections, ABookmarkIntoAnotherCollectionBringsItToTheTop) {
    StartOnTestCollection();
    // Bookmark 3 is set on level 1 of set.xsb. Going to it from other.xsb must reopen set.xsb at
    // that level and move it back to the head of the list.
    Execute(loadLevel, 1);
    Execute(setBookmark, 3);
    ASSERT_TRUE(controller->OpenCollectionFile(std::string(OTHER_FILE)));
    Execute(gotoBookmark, 3);
    EXPECT_EQ(controller->LoadedLevelIndex(), 1);
    ExpectRecent({"set.xsb", "other.xsb", "gone.xsb"});
}

TEST_F(RecentCollections, TheListKeeps500AndTheNextStartShowsIt) {
    // This seeds the full list under names from NumberedValueName and replaces the three SetUp
    // entries, whose names are among them.
    for (size_t i = 0; i < MAX_RECENT_COLLECTIONS; ++i) {
        SetString(NumberedValueName("collection_", i), "c" + std::to_string(i) + ".xsb");
    }
    StartOnTestCollection();
    ASSERT_EQ(controller->RecentCollections().size(), MAX_RECENT_COLLECTIONS);
    // Opening set.xsb puts it in front, and the list stays at MAX_RECENT_COLLECTIONS, so the last
    // seeded entry, c499.xsb, drops off and c498.xsb ends the list.
    EXPECT_EQ(controller->RecentCollections().front(), "set.xsb");
    EXPECT_EQ(controller->RecentCollections().back(), "c498.xsb");

    ASSERT_TRUE(controller->OpenCollectionFile(std::string(OTHER_FILE)));
    std::vector<std::string> recent = controller->RecentCollections();
    // The restart has no command line, yet the title "Other" shows it reopened the head of the
    // stored list. No value past the limit, such as "collection_500", is written.
    Restart();
    EXPECT_EQ(StoredString("collection_00"), "other.xsb");
    EXPECT_FALSE(StoredString("collection_500"));
    ExpectRecent(recent);
    EXPECT_EQ(platform.title, "Other");
}

} // namespace
