#include "shell_test_support.h"

namespace {

using enum E_COMMAND;

class SessionMemory : public ShellTest {
protected:
    // The first level after a walk and a push: "rR", one segment for undo.
    void WalkAndPush() {
        Execute(move, 2);
        Execute(move, 2);
        RunAction();
        ASSERT_EQ(History(), "rR");
    }
};

TEST_F(SessionMemory, InstantMoveSwitchesByTheSignOfTheParameter) {
    StartOnTestCollection();
    struct r_Case {
        int16_t parameter;
        bool on;
        bool changed;
    };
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
    WalkAndPush();
    Execute(undo, 1);
    EXPECT_EQ(RunAction(), 2) << "without instant move the undo shows each step";
    Execute(redo, 1);
    RunAction();
    ASSERT_EQ(History(), "rR");

    ASSERT_TRUE(controller->SwitchInstantMove(0));
    Execute(undo, 1);
    EXPECT_EQ(RunAction(), 1);
    EXPECT_EQ(History(), "");

    Restart();
    EXPECT_EQ(StoredInt("IMstate"), 1);
    EXPECT_TRUE(controller->Flags().instantMove);
    controller->SwitchInstantMove(-1);
    Restart();
    EXPECT_FALSE(controller->Flags().instantMove);
}

} // namespace
