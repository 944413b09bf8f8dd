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

TEST_F(SessionMemory, SkinChoicesOfTheWindowAreWhatTheNextStartUses) {
    struct r_Case {
        const char* what;
        int32_t slot; // as the window reports it
        int32_t skinIndex;
        std::string_view slot7File; // relative to the program folder
        int32_t storedSlot;
    };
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
        files[SKIN_SLOT_COUNT - 1] = ProgramFolder() + std::string(item.slot7File);
        controller->SetSkinState(item.slot, item.skinIndex, files);
        if (item.slot == 0) {
            files = before;
        }
        Restart();
        EXPECT_EQ(StoredInt("skin"), item.storedSlot);
        EXPECT_EQ(StoredInt("skinNdx"),
                  item.skinIndex == -1 ? std::nullopt : std::optional(item.skinIndex));
        EXPECT_EQ(controller->SkinSlot(), item.storedSlot);
        EXPECT_EQ(controller->SkinIndex(), item.skinIndex);
        EXPECT_EQ(controller->SkinFiles(), files);
    }
}
