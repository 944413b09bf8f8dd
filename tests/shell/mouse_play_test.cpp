/*
 * Tests mouse play on a three-level collection. Left clicks walk a path or select a box and push
 * it to a clicked cell; the right button marks boxes that can reach a cell; the middle button and
 * the wheel undo and redo. Autofill and a cancellable progress report are covered as well. Clicks
 * only queue an action, which Tick advances one step at a time and RunAction drives to its end, so
 * tests tick once to look at a walk halfway through. The fixture writes and starts the collection
 * and runs the first idle tick before any click.
 */
#include "core/cell.h"
#include "core/level.h"
#include "shell_test_support.h"

namespace {

using enum E_COMMAND;

// Level 1 is a room with one box and one target. Level 2 needs a single push to the right. Level 3
// has two boxes, each two pushes from a target.
constexpr std::string_view MOUSE_COLLECTION = "Title: Room\r\n"
                                              "\r\n"
                                              "#######\r\n"
                                              "#@    #\r\n"
                                              "#  $  #\r\n"
                                              "#   . #\r\n"
                                              "#     #\r\n"
                                              "#######\r\n"
                                              "Title: Step\r\n"
                                              "\r\n"
                                              "#####\r\n"
                                              "#@$.#\r\n"
                                              "#####\r\n"
                                              "Title: Two boxes\r\n"
                                              "\r\n"
                                              "########\r\n"
                                              "#@     #\r\n"
                                              "# $  $ #\r\n"
                                              "#  ..  #\r\n"
                                              "#      #\r\n"
                                              "########\r\n";

class MousePlay : public ShellTest {
protected:
    void SetUp() override {
        WriteProgramFile("mouse.xsb", MOUSE_COLLECTION);
        Start("mouse.xsb");
        RunAction(); // the first idle tick looks the level up
    }

    const c_SqrTrovaskLevel& Board() const { return *controller->Play().Level(); }
    // Cell of a row and column of the level text; the grid adds a frame.
    int32_t Cell(int32_t row, int32_t column) const {
        // The grid adds one cell of frame on each side, so text row 0, column 0 is grid index
        // width + 1. For example, Cell(2, 1) = 3 * width + 2.
        return (row + 1) * Board().width + column + 1;
    }
    // A click is a button-down followed by a button-up with the same button, cell and modifiers.
    void Click(E_MOUSE_BUTTON button, int32_t cell, c_Platform::r_Modifiers modifiers = {}) {
        controller->BoardMouseDown(button, cell, modifiers);
        controller->BoardMouseUp(button, cell, modifiers);
    }
    std::vector<uint8_t> Cells() const { return Board().cells; }
    void ShowLevel(int32_t number) {
        ASSERT_TRUE(controller->LoadLevel(number - 1));
        RunAction();
    }
};

TEST_F(MousePlay, ALeftClickWalksTheShortestPathStepByStep) {
    // From text (1,1) to (4,5) is three steps down and four right, seven steps in all. One Tick
    // takes the first and RunAction the other six.
    const int32_t target = Cell(4, 5);
    Click(E_MOUSE_BUTTON::left, target);
    EXPECT_EQ(controller->ActionState(), ACTION_WALK_PATH);
    EXPECT_EQ(controller->MousePath(), "dddrrrr");
    controller->Tick();
    EXPECT_EQ(Board().man, Cell(2, 1)) << "one step per tick";
    EXPECT_EQ(controller->RunningSpeedIndex(), SPEED_PATH);
    EXPECT_EQ(RunAction(), 6);
    EXPECT_EQ(Board().man, target);
    EXPECT_EQ(History(), "dddrrrr");
    EXPECT_EQ(controller->RunningSpeedIndex(), SPEED_IDLE);
}

TEST_F(MousePlay, InstantMovePlaysThePathInOneTick) {
    // With instant move the whole path is played in one tick.
    controller->SwitchInstantMove(1);
    Click(E_MOUSE_BUTTON::left, Cell(4, 5));
    EXPECT_EQ(RunAction(), 1);
    EXPECT_EQ(Board().man, Cell(4, 5));
}

TEST_F(MousePlay, OddClicksChangeNothing) {
    const std::vector<uint8_t> before = Cells();
    const int32_t man = Board().man;
    // The last entry is Cell(6,6) shifted by the offset of Cell(2,3), which lands in the frame
    // below the level.
    const int32_t odd[] = {Cell(0, 0),                                    // a wall
                           -1,                                            // off the board
                           Cell(2, 3) - 1 - Board().width * 10,           // far outside the grid
                           100000, Cell(2, 3) - Cell(0, 0) + Cell(6, 6)}; // the frame below
    for (const int32_t cell : odd) {
        Click(E_MOUSE_BUTTON::left, cell);
        EXPECT_EQ(controller->ActionState(), ACTION_IDLE) << cell;
    }
    // A clicked box is selected, and a click on a cell it cannot reach drops the selection.
    Click(E_MOUSE_BUTTON::left, Cell(2, 3));
    EXPECT_EQ(controller->SelectedBox(), Cell(2, 3));
    // Row 0 is the top wall, which no push can reach.
    Click(E_MOUSE_BUTTON::left, Cell(0, 3));
    EXPECT_EQ(controller->SelectedBox(), -1);
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(Board().man, man);
    EXPECT_TRUE(History().empty());
}

TEST_F(MousePlay, UnreachableCellsAndMouseSupportOffChangeNothing) {
    ShowLevel(3); // two boxes
    SetInt("MouseSupport", 0);
    Click(E_MOUSE_BUTTON::left, Cell(4, 6));
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    SetInt("MouseSupport", 1);
    // Walled in by the frame of the level: a cell beyond the right wall is no floor.
    Click(E_MOUSE_BUTTON::left, Cell(2, 7));
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    EXPECT_TRUE(History().empty());
}

TEST_F(MousePlay, ABoxClickedThenACellIsPushedThereWithTheFewestPushes) {
    // The box at (2,3) is selected; its hints mark it with -1. Reaching the target at (3,4) takes
    // one push down and one right.
    Click(E_MOUSE_BUTTON::left, Cell(2, 3));
    ASSERT_EQ(controller->SelectedBox(), Cell(2, 3));
    const std::vector<int32_t> hints = controller->BoardHints();
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints[static_cast<size_t>(Cell(2, 3))], -1) << "the selected box";
    Click(E_MOUSE_BUTTON::left, Cell(3, 4));
    EXPECT_EQ(controller->ActionState(), ACTION_PUSH_PATH);
    RunAction();
    EXPECT_TRUE(HasBox(Board().cells[static_cast<size_t>(Cell(3, 4))]));
    EXPECT_EQ(controller->Play().Counters().pushes, 2u);
    // The only box stands on the only target, so the play moves on to finishing and the selection
    // is cleared.
    EXPECT_EQ(controller->ActionState(), ACTION_FINISH) << "the box stands on the target";
    EXPECT_EQ(controller->SelectedBox(), -1);
}

TEST_F(MousePlay, AClickOnTheSelectedBoxOrTheManDropsTheSelection) {
    Click(E_MOUSE_BUTTON::left, Cell(2, 3));
    Click(E_MOUSE_BUTTON::left, Cell(2, 3));
    EXPECT_EQ(controller->SelectedBox(), -1);
    EXPECT_TRUE(controller->BoardHints().empty());
    // showReachable marks the man's walking area with 1 and leaves the box cell at 0.
    Execute(showReachable, 1);
    const std::vector<int32_t> reach = controller->BoardHints();
    EXPECT_EQ(reach[static_cast<size_t>(Cell(4, 5))], 1) << "the man's walking area";
    EXPECT_EQ(reach[static_cast<size_t>(Cell(2, 3))], 0) << "not the box";
}

TEST_F(MousePlay, TheRightButtonShowsTheBoxesThatCanReachACell) {
    // The clicked cell is marked -1, and the box above it is marked with the two pushes it needs
    // to get there.
    Click(E_MOUSE_BUTTON::right, Cell(4, 3));
    const std::vector<int32_t> hints = controller->BoardHints();
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints[static_cast<size_t>(Cell(4, 3))], -1);
    EXPECT_EQ(hints[static_cast<size_t>(Cell(2, 3))], 2) << "two pushes down";
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE) << "showing moves nothing";
    // The marks go with the next action.
    Click(E_MOUSE_BUTTON::left, Cell(1, 2));
    RunAction();
    EXPECT_TRUE(controller->BoardHints().empty());
}

TEST_F(MousePlay, TheMiddleButtonAndTheWheelUndoAndRedo) {
    // The two steps right of one walk are undone together by a single wheel step back and redone
    // by the middle button or a step forward.
    Click(E_MOUSE_BUTTON::left, Cell(1, 3));
    RunAction();
    ASSERT_EQ(History(), "rr");
    EXPECT_EQ(controller->BoardWheel(-1, {}), E_WHEEL_USE::undoRedo);
    RunAction();
    EXPECT_TRUE(History().empty());
    Click(E_MOUSE_BUTTON::middle, Cell(3, 3));
    RunAction();
    EXPECT_EQ(History(), "rr") << "the middle button redoes";
    controller->BoardWheel(-1, {});
    RunAction();
    EXPECT_EQ(controller->BoardWheel(1, {}), E_WHEEL_USE::undoRedo);
    RunAction();
    EXPECT_EQ(History(), "rr");
    // Shift and Alt hand the wheel to scrolling, Ctrl to zooming.
    EXPECT_EQ(controller->BoardWheel(-1, {false, true, false}), E_WHEEL_USE::scroll);
    EXPECT_EQ(controller->BoardWheel(-1, {false, false, true}), E_WHEEL_USE::scroll);
    EXPECT_EQ(controller->BoardWheel(-1, {true, false, false}), E_WHEEL_USE::zoom);
    RunAction();
    EXPECT_EQ(History(), "rr");
    // With WheelUndo off, a plain wheel step no longer undoes.
    SetInt("WheelUndo", 0);
    controller->BoardWheel(-1, {});
    RunAction();
    EXPECT_EQ(History(), "rr");
}

TEST_F(MousePlay, AClickOnASolvedLevelLoadsTheNextOne) {
    // On level 2 the first click selects the box and the second pushes it onto the target, which
    // solves the level.
    ShowLevel(2);
    Click(E_MOUSE_BUTTON::left, Cell(1, 2));
    Click(E_MOUSE_BUTTON::left, Cell(1, 3));
    RunAction();
    ASSERT_TRUE(controller->Finishing());
    // On a solved level the press loads the next level, index 2, and the release is not taken as a
    // walk there.
    Click(E_MOUSE_BUTTON::left, Cell(1, 1));
    EXPECT_EQ(controller->LoadedLevelIndex(), 2);
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    EXPECT_TRUE(History().empty()) << "the release of the click does not walk on the new level";
}

TEST_F(MousePlay, AClickDuringAWalkIsIgnoredAndOneDuringAReplayStopsIt) {
    Click(E_MOUSE_BUTTON::left, Cell(4, 5));
    controller->Tick();
    // A click during a walk is ignored, and the walk ends on its first target.
    Click(E_MOUSE_BUTTON::left, Cell(1, 5));
    EXPECT_EQ(controller->ActionState(), ACTION_WALK_PATH);
    RunAction();
    EXPECT_EQ(Board().man, Cell(4, 5));

    controller->BoardWheel(-1, {}); // back to the start...
    RunAction();
    Execute(redo, 2); // ... and replay the walk
    controller->Tick();
    // During a replay a click stops it after the step already taken. The redo stack is listed from
    // its end, so "rrrrdd" is the remaining "ddrrrr".
    Click(E_MOUSE_BUTTON::left, Cell(1, 5));
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    EXPECT_EQ(History(), "d");
    EXPECT_EQ(ShownHistory(controller->Play().RedoStack()), "rrrrdd")
        << "the rest stays to be redone";
}

TEST_F(MousePlay, AutofillPushesTheNearestBoxesOntoTheTargets) {
    ShowLevel(3);
    // In level 3 each box is two pushes from its target. The loop allows at most four planning
    // rounds, so a stalled autofill cannot loop forever.
    Execute(autofill, 1);
    EXPECT_TRUE(controller->Flags().autofill);
    RunAction(); // the idle tick plans the first box
    for (int plan = 0; plan < 4 && controller->ActionState() == ACTION_PLAN; ++plan) {
        RunAction();
    }
    EXPECT_TRUE(controller->Finishing()) << History();
    EXPECT_EQ(controller->Play().Counters().pushes, 4u) << "two pushes for each box";
}

TEST_F(MousePlay, AKeyStepEndsAutofill) {
    Execute(autofill, 1);
    // A key step turns autofill off at once, before any tick.
    Execute(move, 1); // a key step takes the play out of autofill's hands
    EXPECT_FALSE(controller->Flags().autofill);
}

TEST_F(MousePlay, ManyBoxesShowProgressThatCanCancel) {
    WriteProgramFile("many.xsb", "##############\r\n"
                                 "#@           #\r\n"
                                 "# $$$$$$$$$$ #\r\n"
                                 "#            #\r\n"
                                 "##############\r\n");
    controller->OpenCollectionFile("many.xsb");
    RunAction();
    // The fake platform cancels the progress report when it reaches 30, so the ten-box search
    // stops with no hints shown. Without that limit the report runs to 100 and hints appear.
    platform.cancelProgressAt = 30;
    Click(E_MOUSE_BUTTON::right, Cell(3, 6));
    EXPECT_TRUE(controller->BoardHints().empty()) << "cancelled";
    ASSERT_FALSE(platform.progress.empty());
    EXPECT_EQ(platform.progress.back(), 30);
    platform.cancelProgressAt.reset();
    platform.progress.clear();
    Click(E_MOUSE_BUTTON::right, Cell(3, 6));
    EXPECT_FALSE(controller->BoardHints().empty());
    EXPECT_EQ(platform.progress.back(), 100);
}

} // namespace
