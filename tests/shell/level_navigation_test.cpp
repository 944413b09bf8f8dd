/*
 * Tests how navigation commands and direct LoadLevel calls move through the five-level test
 * collection, in which level 3 is an empty slot and level 4 has boxes and targets that differ.
 * They check the level field and window title each load produces, the abandon warning, bookmarks
 * across collections, when reloading keeps moves for redo, and reload-and-mark. LoadLevel takes a
 * 0-based index while the field and ShownLevel are 1-based. The fixture runs the start-up action
 * and clears its report, so each test counts only its own messages.
 */
#include "core/cell.h"
#include "shell_test_support.h"
#include "storage/collection.h"

namespace {

using enum E_COMMAND;
using E_FIELD = c_Platform::E_FIELD;
using E_ANSWER = c_Platform::E_ANSWER;

class LevelNavigation : public ShellTest {
protected:
    void SetUp() override {
        StartOnTestCollection();
        RunAction();
        platform.messages.clear(); // the collection's unusable level was reported
    }
    // The level number shown, with nothing typed into the field.
    int32_t ShownLevel() const { return controller->LoadedLevelIndex() + 1; }
};

TEST_F(LevelNavigation, NavigationCommandsLoadTheLevelTheyName) {
    struct r_Case {
        const char* what;
        int32_t from; // level loaded first
        E_COMMAND command;
        int16_t parameter;
        int32_t expected;
    };
    // loadLevel's parameter is an offset from the current level, and a target outside 1..5 leaves
    // the level unchanged: 5+1 stays 5, 1-1 stays 1, 2+10 stays 2. For loadErrorLevel and
    // loadOkLevel the sign picks the direction, and they skip levels that are usable or unusable
    // respectively: from 2 the next usable level is 4, past the empty 3.
    const r_Case cases[] = {
        {"next", 1, loadLevel, 1, 2},
        {"two back", 4, loadLevel, -2, 2},
        {"next on the last level", 5, loadLevel, 1, 5},
        {"previous on the first level", 1, loadLevel, -1, 1},
        {"beyond the end", 2, loadLevel, 10, 2},
        {"first", 4, firstLevel, 0, 1},
        {"last", 2, lastLevel, 0, 5},
        {"next erroneous level: the empty slot", 1, loadErrorLevel, 0, 3},
        {"next erroneous level after it: boxes and targets differ", 3, loadErrorLevel, 1, 4},
        {"previous erroneous level", 5, loadErrorLevel, -1, 4},
        {"no erroneous level ahead", 4, loadErrorLevel, 1, 4},
        {"next usable level skips the empty slot", 2, loadOkLevel, 1, 4},
        {"previous usable level", 4, loadOkLevel, -1, 2},
        {"every second level", 1, loadOkLevel, 2, 5},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        // from is 1-based and LoadLevel wants an index, hence the -1.
        ASSERT_TRUE(controller->LoadLevel(item.from - 1));
        Execute(item.command, item.parameter);
        EXPECT_EQ(ShownLevel(), item.expected);
        EXPECT_EQ(Field(E_FIELD::levelNumber), std::to_string(item.expected));
    }
}

// The typed text is trimmed and taken as the current level before the offset is added: 3 + 1 loads
// 4.
TEST_F(LevelNavigation, ATypedLevelNumberCountsBeforeItIsConfirmed) {
    platform.fields[E_FIELD::levelNumber] = " 3 ";
    Execute(loadLevel, 1);
    EXPECT_EQ(ShownLevel(), 4);

    // An unreadable entry is ignored: the current number stays 4 with either argument, and the
    // field is rewritten to "4".
    platform.fields[E_FIELD::levelNumber] = "x";
    EXPECT_EQ(controller->CurrentLevelNumber(), 4);
    EXPECT_EQ(controller->CurrentLevelNumber(true), 4);
    EXPECT_EQ(Field(E_FIELD::levelNumber), "4");
}

TEST_F(LevelNavigation, AnEmptySlotLoadsAsNoLevel) {
    // Index 2 is the empty slot: no level object exists and the title falls back to "Drevalon".
    ASSERT_TRUE(controller->LoadLevel(2));
    EXPECT_EQ(controller->Play().Level(), nullptr);
    EXPECT_EQ(platform.title, "Drevalon");
    const std::string history = controller->Play().History();
    // A move with no level is dropped: the key queue is empty, the controller is idle and the
    // history is unchanged.
    Execute(move, 2);
    RunAction();
    EXPECT_EQ(controller->KeyQueue(), "");
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    EXPECT_EQ(controller->Play().History(), history);
}

TEST_F(LevelNavigation, TitleNamesTheLevelOrItsCollection) {
    struct r_Case {
        int32_t level;
        const char* title;
    };
    // Level 4 shows the collection's title, while the other levels show their own.
    const r_Case cases[] = {{1, "Corridor - Ann"}, {2, "Pair"}, {4, "Shell test set"}, {5, "Step"}};
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.level);
        controller->LoadLevel(item.level - 1);
        EXPECT_EQ(platform.title, item.title);
    }
}

TEST_F(LevelNavigation, LevelSizeIsShownInTheTitleWhenAsked) {
    // The option takes effect only once ReadTickOptions has reread it.
    SetInt("ShowLevelSize", 1);
    controller->ReadTickOptions();
    controller->LoadLevel(0);
    EXPECT_EQ(platform.title, "Corridor - Ann [7x3]");

    // From the result: %r, %c, %b, %t, %u, %U and %s are filled in ("5/6 b2 t2 u2 U11 skin.png"),
    // and %x is kept literally.
    SetString("LevelSizeString", " %r/%c b%b t%t u%u U%U %s %x");
    controller->LoadLevel(1);
    EXPECT_EQ(platform.title, "Pair 5/6 b2 t2 u2 U11 skin.png %x");
    Execute(move, 3);
    RunAction();
    EXPECT_EQ(platform.title, "Pair 5/6 b2 t2 u1 U10 skin.png %x")
        << "the title follows the untouched boxes and unused cells";
}

TEST_F(LevelNavigation, AbandonWarningAsksOnlyForALevelInProgress) {
    SetInt("WarnLoadLevelProgress", 1);
    Execute(loadLevel, 1);
    EXPECT_TRUE(platform.messages.empty()) << "no moves, no question";

    // One move makes the level in progress, so the next load asks. No keeps level 2 and its
    // history "U".
    Execute(move, 3);
    RunAction();
    platform.answers = {E_ANSWER::no};
    Execute(loadLevel, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Abandon solving of a level?\nAre you sure");
    EXPECT_EQ(platform.messages[0].caption, "Load new level");
    EXPECT_EQ(platform.messages[0].buttons, c_Platform::E_BUTTONS::yesNo);
    EXPECT_EQ(platform.messages[0].icon, c_Platform::E_ICON::exclamation);
    EXPECT_EQ(ShownLevel(), 2) << "No keeps the level";
    EXPECT_EQ(History(), "U");

    platform.answers = {E_ANSWER::yes};
    Execute(lastLevel);
    EXPECT_EQ(ShownLevel(), 5);

    // Three steps right solve level 1. A finishing level is left without a question even with the
    // warning on.
    controller->LoadLevel(0);
    for (int i = 0; i < 3; ++i) {
        Execute(move, 2);
    }
    RunAction();
    ASSERT_TRUE(controller->Finishing());
    const size_t asked = platform.messages.size();
    Execute(loadLevel, 1);
    EXPECT_EQ(platform.messages.size(), asked) << "a solved level is left without a question";
    EXPECT_EQ(ShownLevel(), 2);
}

TEST_F(LevelNavigation, ReloadDoesNotAskAndKeepsTheMovesForRedo) {
    SetInt("WarnLoadLevelProgress", 1);
    Execute(move, 2);
    Execute(move, 2);
    RunAction();
    // Parameter 0 reloads the current level without asking, clears the history and keeps the moves
    // for redo. The redo stack is read from its end, so reversing it gives play order.
    Execute(loadLevel, 0);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(History(), "");
    EXPECT_EQ(ShownHistory(std::string(controller->Play().RedoStack().rbegin(),
                                       controller->Play().RedoStack().rend())),
              "rR");
}

TEST_F(LevelNavigation, BookmarksReturnToTheirLevel) {
    Execute(loadLevel, 3);
    Execute(setBookmark, 2);
    Execute(firstLevel);
    Execute(gotoBookmark, 2);
    EXPECT_EQ(ShownLevel(), 4);

    // Slots -1 and 10 are outside 0..9 and are not stored. Going to them, or to the unset slot 5,
    // leaves level 1 loaded.
    for (const int16_t slot : {-1, 10}) {
        Execute(setBookmark, slot);
    }
    Execute(firstLevel);
    for (const int16_t slot : {-1, 10, 5}) {
        SCOPED_TRACE(slot);
        Execute(gotoBookmark, slot);
        EXPECT_EQ(ShownLevel(), 1) << "outside 0..9 or empty: nothing happens";
    }
}

TEST_F(LevelNavigation, BookmarkOfAnotherCollectionOpensItAgain) {
    Execute(loadLevel, 3);
    Execute(setBookmark, 0);
    WriteProgramFile("other.xsb", "#####\r\n#@$.#\r\n#####\r\nTitle: Other\r\n");
    ASSERT_TRUE(controller->OpenCollectionFile("other.xsb"));
    EXPECT_EQ(platform.title, "Other");
    EXPECT_EQ(Field(E_FIELD::levelCount), "of 1");
    EXPECT_EQ(StoredString("collectionFname"), "other.xsb");

    // The bookmark remembers its collection: going to it reopens the test collection, restores the
    // count of 5 and the stored file name, and the bookmark then points at the reopened
    // collection.
    Execute(gotoBookmark, 0);
    EXPECT_EQ(ShownLevel(), 4);
    EXPECT_EQ(Field(E_FIELD::levelCount), "of 5");
    EXPECT_EQ(StoredString("collectionFname"), std::string(TEST_COLLECTION_FILE));
    EXPECT_EQ(controller->Bookmark(0).collection, controller->Collection());
}

TEST_F(LevelNavigation, MovesOfAnotherCollectionAreNotKeptForRedo) {
    Execute(move, 2);
    RunAction();
    WriteProgramFile("other.xsb", "#######\r\n#@ $ .#\r\n#######\r\n");
    // Opening another collection empties the redo stack and resets ReplayLevelTag to -1, so the
    // old moves cannot be redone on a different level.
    ASSERT_TRUE(controller->OpenCollectionFile("other.xsb"));
    EXPECT_TRUE(controller->Play().RedoStack().empty());
    EXPECT_EQ(controller->ReplayLevelTag(), -1);
}

TEST_F(LevelNavigation, ReloadAndMarkKeepsTheMarksOfWhatThePlayerDidNotUse) {
    // Parameter 0 on an unsolved level does not set the temporary untouched marks.
    Execute(reloadAndMark, 0);
    EXPECT_FALSE(controller->Flags().untouchedTemporary) << "only after a solve or with 1";

    controller->LoadLevel(1);
    Execute(move, 3); // pushes the right box up
    RunAction();
    Execute(reloadAndMark, 1);
    EXPECT_EQ(History(), "");
    EXPECT_EQ(controller->Play().Untouched(), 1) << "the pushed box lost its mark";
    EXPECT_TRUE(controller->Flags().untouchedTemporary);
    const c_SqrTrovaskLevel& level = *controller->Play().Level();
    // Cells are indexed row * width + column of the grid: row 3 holds the pushed box at column 4
    // and the resting box at column 3.
    const int32_t pushedBox = 3 * level.width + 4;
    const int32_t restingBox = 3 * level.width + 3;
    EXPECT_EQ(level.cells[static_cast<size_t>(pushedBox)] & CELL_UNTOUCHED_BOX, 0);
    EXPECT_NE(level.cells[static_cast<size_t>(restingBox)] & CELL_UNTOUCHED_BOX, 0);
    EXPECT_EQ(level.cells[static_cast<size_t>(pushedBox)] & CELL_UNVISITED, 0)
        << "the man stood where the pushed box stood";
    // Nine cells are still unvisited after the push.
    EXPECT_EQ(controller->Play().Unvisited(false), 9)
        << "the cells the man or the pushed box used are no longer unused";
}

TEST_F(LevelNavigation, LastLevelWithoutACollectionDoesNothing) {
    // A fresh controller whose stored collection name points at a missing file starts with no
    // collection.
    controller = std::make_unique<c_MainController>(platform);
    platform.registry->strings["collectionFname"] = "missing.xsb";
    Start();
    ASSERT_EQ(controller->Collection(), nullptr);
    // Every navigation command leaves the loaded index at -1, and the title stays the program
    // name.
    for (const E_COMMAND command : {lastLevel, firstLevel, loadLevel, loadOkLevel, reloadLevel}) {
        Execute(command, 1);
        EXPECT_EQ(controller->LoadedLevelIndex(), -1);
    }
    EXPECT_EQ(platform.title, "Drevalon");
}

} // namespace
