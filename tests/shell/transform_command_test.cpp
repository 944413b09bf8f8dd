/*
 * Tests of the transform command, which turns or mirrors the board, and of the transformation
 * dialog. Each fixture test starts on the test collection with the level size in the title, so the
 * title shows whether rows and columns are swapped. The tests drive the controller with Execute
 * and RunAction, then read the level's orientation, the move history and the title. The dialog
 * tests accept an r_TransformationChoice and check which player settings are stored and how
 * Shift+Up is bound. The last test calls the dialog's key helpers directly, without a controller.
 */
#include "input/key_codes.h"
#include "shell/transformation_dialog.h"
#include "shell_test_support.h"

namespace {

using enum E_COMMAND;
using E_FIELD = c_Platform::E_FIELD;

class TransformCommand : public ShellTest {
protected:
    void SetUp() override {
        // Turning on ShowLevelSize puts the size suffix in the title, which the first test
        // compares after each step.
        SetInt("ShowLevelSize", 1);
        StartOnTestCollection();
        RunAction();
    }
    uint8_t Orientation() const { return controller->Play().Level()->orientation; }
};

TEST_F(TransformCommand, ParametersChooseAnOrientationOrTurnTheBoardAsShown) {
    EXPECT_EQ(platform.title, "Corridor - Ann [7x3]");
    const struct {
        int16_t parameter;
        uint8_t orientation;
    } steps[] = {
        {6, 6},  // right rotated
        {6, 6},  // already there
        {9, 3},  // turned right once more: 180 degrees
        {11, 2}, // horizontal mirror ("H") of 3
        {10, 0}, // vertical mirror ("V") of 2
        {8, 5},  // turned left
        {0, 0},  // the original
        {12, 0}, // no such parameter
        {-1, 0},
    };
    // Parameters apply in sequence, so the relative ones act on the orientation the previous step
    // left: 9 takes 6 to 3, 11 mirrors 3 to 2, and 10 mirrors 2 to 0. Parameter 0 resets to 0, and
    // 12 and -1 leave the orientation unchanged.
    for (const auto& [parameter, orientation] : steps) {
        Execute(transform, parameter);
        EXPECT_EQ(Orientation(), orientation) << parameter;
        // Orientations 4 to 7 swap rows and columns, so the 7x3 corridor is titled 3x7.
        const bool transposed = orientation >= 4;
        EXPECT_EQ(platform.title, transposed ? "Corridor - Ann [3x7]" : "Corridor - Ann [7x3]");
    }
}

// Moves played on a turned board are kept for the level as stored: the autosave of the next
// start replays them on the board as it is read.
TEST_F(TransformCommand, MovesOfATurnedBoardAreAutoSavedForTheLevelAsStored) {
    Execute(move, 2); // right
    RunAction();
    Execute(transform, 6);
    // The step taken right on the stored board is shown as a down step once the board is turned
    // right.
    EXPECT_EQ(History(), "d");
    Execute(move, 4); // down: pushes the box, which lies below the man now
    RunAction();
    EXPECT_EQ(History(), "dD");
    EXPECT_EQ(Field(E_FIELD::pushes), "Pushes 1");
    // A restart reads the level in its stored orientation, so the autosaved "dD" comes back as
    // "rR".
    Restart(TEST_COLLECTION_FILE);
    RunAction();
    EXPECT_EQ(Orientation(), 0);
    EXPECT_EQ(History(), "rR");
}

TEST_F(TransformCommand, ATurnedGameIsSolvedAndReloadKeepsTheOrientationAndTheMoves) {
    Execute(transform, 5); // left rotated: the corridor runs upwards
    Execute(move, 3);
    Execute(move, 3);
    RunAction();
    EXPECT_EQ(History(), "uU");
    Execute(reloadLevel);
    RunAction();
    EXPECT_EQ(Orientation(), 5);
    // Reload empties the history but keeps orientation 5, and the moves it dropped can still be
    // redone.
    EXPECT_EQ(History(), "");
    Execute(redo, 1);
    RunAction();
    EXPECT_EQ(History(), "uU");
    Execute(move, 3);
    RunAction();
    // A third push up completes the level, so the action state becomes ACTION_FINISH.
    EXPECT_EQ(controller->ActionState(), ACTION_FINISH);
}

TEST_F(TransformCommand, ANewLevelKeepsTheOrientationOnlyWithKeepTransformation) {
    Execute(transform, 7);
    // Without KeepTransformation, loading another level resets the orientation to 0. With it set,
    // orientation 7 survives the load and the title shows the transposed size.
    ASSERT_TRUE(controller->LoadLevel(1));
    EXPECT_EQ(Orientation(), 0);
    SetInt("KeepTransformation", 1);
    Execute(transform, 7);
    ASSERT_TRUE(controller->LoadLevel(0));
    EXPECT_EQ(Orientation(), 7);
    EXPECT_EQ(platform.title, "Corridor - Ann [3x7]");
}

TEST_F(TransformCommand, TheDialogStoresTheSettingsThatChangedAndAppliesTheOrientation) {
    SetInt("ShrinkAfterXform", 1);
    Execute(transform, 3);
    r_TransformationChoice choice = controller->TransformationChoice();
    // With ShrinkAfterXform on, the choice read back holds the current orientation 3 and exactly
    // one true flag.
    EXPECT_EQ(choice, (r_TransformationChoice{3, false, false, true, false}));

    choice.orientation = 4;
    choice.keepTransformation = true;
    choice.useForExport = true;
    // Accepting applies orientation 4 and writes only the flags that changed to the player
    // settings. Reading the choice back afterwards gives exactly what was accepted.
    controller->AcceptTransformationChoice(choice);
    EXPECT_EQ(Orientation(), 4);
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioKeepTransformation), 1);
    EXPECT_EQ(PlayerInt(TrovaskOptions::ioUse4Export), 1);
    EXPECT_FALSE(PlayerInt(TrovaskOptions::ioUseUpArrowAsVmirror)) << "unchanged, not stored";
    EXPECT_EQ(controller->TransformationChoice(), choice);
}

TEST_F(TransformCommand, TheUpArrowChoiceRebindsShiftUpOfThePlayerAtOnce) {
    ASSERT_NE(controller->Player(), nullptr);
    const auto shiftUpTurn = [&] {
        const r_KeyMapping* mapping = controller->ActiveKeyMap().find(KEY_SHIFT | VK_UP);
        // Returns -1 when Shift+Up is unbound or bound to another command, so a missing binding
        // fails the comparison.
        return mapping != nullptr && mapping->command == transform ? mapping->parameter : -1;
    };
    EXPECT_EQ(shiftUpTurn(), 11);
    r_TransformationChoice choice = controller->TransformationChoice();
    for (const bool mirror : {true, false}) {
        choice.upArrowAsVerticalMirror = mirror;
        controller->AcceptTransformationChoice(choice);
        // By default Shift+Up sends transform 11. Accepting the choice rebinds it at once: to 10
        // with the up-arrow flag set, and back to 11 with it cleared.
        EXPECT_EQ(shiftUpTurn(), mirror ? 10 : 11);
    }
}

TEST(TransformationDialog, ShiftedLettersAndTheDiagonalsSelectOrientations) {
    const struct {
        char key;
        bool shift;
        std::optional<uint8_t> orientation;
    } cases[] = {
        {'O', true, 0},   {'h', true, 1},  {'V', true, 2},   {'U', true, 3},
        {'\\', false, 4}, {'L', true, 5},  {'R', true, 6},   {'/', true, 7},
        {'H', false, {}}, {'X', true, {}}, {'\0', true, {}},
    };
    // Shifted O, h, V, U, L and R, shifted '/' and an unshifted backslash give orientations 0 to
    // 7. Unshifted 'H', an unknown 'X' and '\0' give no orientation.
    for (const auto& [key, shift, orientation] : cases) {
        EXPECT_EQ(OrientationOfDialogKey(key, shift), orientation) << key;
    }
    EXPECT_TRUE(DialogHelpKeyOpensHelp(true, true, false));
    // Setting the third argument turns the same call from true to false.
    EXPECT_FALSE(DialogHelpKeyOpensHelp(true, true, true));
}

} // namespace
