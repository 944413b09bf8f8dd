/*
 * Drives the controller through the shell test harness to check how the action timer's period
 * follows the speed settings, the modifier speed-up and the action state. It also checks how undo,
 * redo, replay and key steps treat the redo part of the history. Each test writes registry values
 * with SetInt or SetString before Start or NewControllerWithNewPlayer. It then steps the
 * controller with Execute, RunAction and Tick. Periods, clock reads, registry reads and board
 * invalidations are read back from what platform recorded.
 */
#include "shell_test_support.h"

#include <functional>

namespace {

using enum E_COMMAND;

class ActionTimer : public ShellTest {
protected:
    // Starts on the test collection at a level with a replay of the moves waiting.
    void StartReplaying(std::string_view moves, int32_t levelNumber = 1) {
        SetString("AutoSaved", std::string(moves));
        SetInt("levelNo", levelNumber);
        SetString("collectionFname", std::string(TEST_COLLECTION_FILE));
        WriteProgramFile(TEST_COLLECTION_FILE, TEST_COLLECTION);
        Start();
    }
};

// Builds unit repeated times times: Repeated("rl", 3) gives "rlrlrl", and a count of zero gives an
// empty string.
std::string Repeated(std::string_view unit, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) {
        text += unit;
    }
    return text;
}

TEST_F(ActionTimer, PeriodsFollowTheSpeedSettings) {
    struct r_Case {
        int32_t timerScale;
        int32_t timerScalePlay;
        int32_t speedIndex;
        int32_t period;
    };
    // Index 1 takes its period from TimerScale and the others from timerScalePlay. So {50, 0, 3}
    // gives 1050 although TimerScale is 50, and index 9, which has no speed of its own, gives the
    // 1000 of index 0.
    const r_Case cases[] = {
        {50, 50, 1, 100}, {100, 50, 1, 1}, {0, 50, 1, 1100},  {75, 50, 1, 50},   {50, 50, 3, 50},
        {50, 0, 3, 1050}, {50, 100, 4, 1}, {50, 50, 0, 1000}, {50, 50, 9, 1000},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(testing::Message()
                     << item.timerScale << " " << item.timerScalePlay << " " << item.speedIndex);
        SetInt("TimerScale", item.timerScale);
        SetInt("timerScalePlay", item.timerScalePlay);
        // A new controller for each case, after the two settings are written, because the expected
        // period depends on the values just stored.
        NewControllerWithNewPlayer();
        Start();
        // The true forces a restart even when the index is unchanged, so the period checked is
        // always the one computed for this case.
        controller->SetSpeedIndex(item.speedIndex, true);
        EXPECT_EQ(platform.CurrentPeriod(), item.period);
        EXPECT_EQ(controller->RunningSpeedIndex(), item.speedIndex);
    }
}

// Asking again for the index already running adds no entry to platform.timerPeriods; a forced call
// adds exactly one.
TEST_F(ActionTimer, SameSpeedIndexDoesNotRestartTheTimerUnlessForced) {
    Start();
    controller->SetSpeedIndex(4, true);
    const size_t starts = platform.timerPeriods.size();
    controller->SetSpeedIndex(4);
    EXPECT_EQ(platform.timerPeriods.size(), starts);
    controller->SetSpeedIndex(4, true);
    EXPECT_EQ(platform.timerPeriods.size(), starts + 1);
}

TEST_F(ActionTimer, ModifierKeysSpeedUpOnlyARunningAction) {
    StartReplaying("rlrlrl");
    RunAction();
    controller->SetSpeedUp({true, false});
    // While idle, holding Ctrl changes nothing: the divisor stays 1 and the slow 1000 ms period
    // stays.
    EXPECT_EQ(controller->SpeedUpDivisor(), 1) << "idle";
    EXPECT_EQ(platform.CurrentPeriod(), 1000);

    // Reloading puts the moves on the redo side and redo 2 replays them. One Tick without
    // modifiers shows the replay's own 50 ms period.
    Execute(reloadLevel);
    Execute(redo, 2);
    controller->SetSpeedUp({});
    controller->Tick();
    ASSERT_EQ(controller->ActionState(), ACTION_REPLAY);
    EXPECT_EQ(platform.CurrentPeriod(), 50);

    struct r_Case {
        bool ctrl;
        bool shift;
        int32_t divisor;
        int32_t period;
    };
    // Ctrl halves the period and Shift quarters it with integer division, so 50 / 4 = 12. Both
    // together divide by 255, which gives 0 and is raised to the 1 ms floor.
    const r_Case cases[] = {
        {true, false, 2, 25}, {false, true, 4, 12}, {true, true, 255, 1}, {false, false, 1, 50}};
    for (const r_Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.ctrl << item.shift);
        controller->SetSpeedUp({item.ctrl, item.shift});
        EXPECT_EQ(controller->SpeedUpDivisor(), item.divisor);
        EXPECT_EQ(platform.CurrentPeriod(), item.period) << "the new period applies at once";
    }

    // The speed-up still held is dropped when the replay ends, so the idle period is 1000 and not
    // 1000 / 255.
    controller->SetSpeedUp({true, true});
    RunAction();
    EXPECT_EQ(controller->SpeedUpDivisor(), 1) << "the speed-up ends with the action";
    EXPECT_EQ(platform.CurrentPeriod(), 1000);
}

TEST_F(ActionTimer, ActionsStartWithAnImmediateTickAndIdleReturnsToTheSlowPeriod) {
    StartOnTestCollection();
    RunAction();
    Execute(move, 2);
    // A period of 0 asks for the next tick at once, which each move does when it starts.
    EXPECT_EQ(platform.CurrentPeriod(), 0);
    Execute(move, 1);
    RunAction();
    Execute(undo, 1);
    // The undo's own period of 10 ms shows only after the tick that follows its immediate first
    // one.
    EXPECT_EQ(controller->ActionSpeedIndex(), SPEED_UNDO);
    controller->Tick();
    EXPECT_EQ(platform.CurrentPeriod(), 10) << "undo runs at speed index 2";
    RunAction();
    EXPECT_EQ(platform.CurrentPeriod(), 1000);
}

// An idle level must leave the processor alone: one tick asked for at once, then the slow period
// again, and no tick reads the settings.
TEST_F(ActionTimer, AnImmediateTickIsOneTickAndIdleTicksReadNoSettings) {
    StartOnTestCollection();
    RunAction();
    ASSERT_EQ(controller->ActionState(), ACTION_IDLE);
    const struct {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"level load", [&] { Execute(loadLevel, 1); }},
        {"a move", [&] { Execute(move, 1); }},
        {"an undo", [&] { Execute(undo, 1); }},
        {"a redo", [&] { Execute(redo, 2); }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        item.action();
        RunAction();
        // Three ticks let the immediate tick and any follow-up settle before the period is
        // checked.
        for (int tick = 0; tick < 3; ++tick) {
            controller->Tick();
        }
        EXPECT_EQ(platform.CurrentPeriod(), 1000);
        // The read count is taken only after settling, so the ten idle ticks that follow must add
        // no registry read at all.
        const int reads = platform.registry->reads;
        for (int tick = 0; tick < 10; ++tick) {
            controller->Tick();
        }
        EXPECT_EQ(platform.CurrentPeriod(), 1000);
        EXPECT_EQ(platform.registry->reads, reads);
    }
}

TEST_F(ActionTimer, InstantReplayEndsALongTickAfterItsBudgetAndAsksForTheNextAtOnce) {
    // 20000 moves, far more than one tick can redo within its time budget.
    const std::string moves = Repeated("rl", 10000);
    StartReplaying(moves);
    Execute(jumpEnd, 0);
    ASSERT_EQ(controller->ActionState(), ACTION_REDO_INSTANT);

    // Each reading of the clock moves it on by 600 ms: the check after 1000 steps finds 600 ms,
    // the next one, 7777 steps later, 1200 ms.
    platform.clockStepPerRead = 600;
    // With the clock jumping 600 ms per read, the tick stops at the second check with 8777 moves
    // done. The state stays instant redo, and the period of 0 asks for the next tick at once.
    controller->Tick();
    EXPECT_EQ(controller->Play().History().size(), 1000u + 7777u);
    EXPECT_EQ(controller->ActionState(), ACTION_REDO_INSTANT);
    EXPECT_EQ(platform.CurrentPeriod(), 0);

    // With the clock stopped, the next tick finishes all 20000 moves and the state drops to idle.
    platform.clockStepPerRead = 0;
    controller->Tick();
    EXPECT_EQ(controller->Play().History().size(), moves.size());
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    EXPECT_EQ(Field(c_Platform::E_FIELD::moves), "Moves 20000");
}

TEST_F(ActionTimer, InstantMoveShowsEachRunOfOneBoxAsOneJump) {
    // Level 2: push the right box up, walk round, push the left box up.
    for (const int32_t instantMove : {0, 1}) {
        SCOPED_TRACE(instantMove);
        SetInt("IMstate", instantMove);
        NewControllerWithNewPlayer();
        StartReplaying("udlu", 2);
        // RunAction gives 2 with instant move on, one for each run of pushes of one box, and 4
        // without it, one for each move. The history is the same either way.
        EXPECT_EQ(RunAction(), instantMove ? 2 : 4);
        EXPECT_EQ(History(), "UdlU");
    }
}

TEST_F(ActionTimer, PlayToTargetStopsTheUndoOrRedo) {
    struct r_Case {
        const char* what;
        E_COMMAND command;
        int16_t parameter;
        r_PlayToTarget target;
        uint32_t moves;
    };
    // The history holds 10 moves. An action stops on reaching its target, and one moving away from
    // its target stops after a single move: replay from 0 with target 0 ends at 1, and undo from
    // 10 with target 12 ends at 9.
    const r_Case cases[] = {
        {"replay reaches the target", redo, 2, {E_COUNTER::moves, 4}, 4},
        {"segment redo reaches the target", redo, 1, {E_COUNTER::moves, 7}, 7},
        {"replay away from a target behind it", redo, 2, {E_COUNTER::moves, 0}, 1},
        {"undo reaches the target", undo, 1, {E_COUNTER::moves, 6}, 6},
        {"undo away from a target ahead", undo, 1, {E_COUNTER::moves, 12}, 9},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        NewControllerWithNewPlayer();
        StartReplaying(Repeated("rl", 5));
        RunAction();
        // Redo cases reload first, so the 10 moves wait on the redo side and the count starts at
        // 0. Undo cases start from the full history.
        if (item.command == redo) {
            Execute(reloadLevel);
        }
        controller->SetPlayToTarget(item.target);
        Execute(item.command, item.parameter);
        RunAction();
        EXPECT_EQ(controller->Play().Counters().moves, item.moves);
        EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    }
}

TEST_F(ActionTimer, RedoOfMovesLeftOnAnotherLevelDropsThem) {
    StartOnTestCollection();
    Execute(move, 2);
    RunAction();
    Execute(loadLevel, 1);
    ASSERT_EQ(controller->LoadedLevelIndex(), 1);
    // The waiting moves carry tag 1 while a different level index is loaded.
    EXPECT_EQ(controller->ReplayLevelTag(), 1);
    EXPECT_EQ(ShownHistory(controller->Play().RedoStack()), "r") << "the moves of level 1 wait";

    // A redo on this other level clears the tag to -1 and empties the stack, so it replays
    // nothing.
    Execute(redo, 1);
    EXPECT_EQ(controller->ReplayLevelTag(), -1);
    EXPECT_TRUE(controller->Play().RedoStack().empty());
    RunAction();
    EXPECT_EQ(History(), "");
}

// Levels looked at on the way, without moves of their own, do not lose the moves of the level
// the player comes back to.
TEST_F(ActionTimer, MovesOfALevelLeftWaitForTheReturnToIt) {
    StartOnTestCollection();
    Execute(loadLevel, 1);
    // The letters are key steps, as in the move command, and they give three moves on level index
    // 1.
    for (const char letter : std::string_view("jim")) {
        Execute(move, letter);
    }
    RunAction();
    ASSERT_EQ(History(), "lUd");
    // Two steps forward and two back visit levels without moves and end on index 1 again, where
    // the waiting moves must survive with their tag.
    for (const int16_t step : {1, 1, -1, -1}) {
        Execute(loadLevel, step);
        RunAction();
    }
    ASSERT_EQ(controller->LoadedLevelIndex(), 1);
    EXPECT_EQ(controller->ReplayLevelTag(), 2);
    Execute(redo, 2);
    RunAction();
    EXPECT_EQ(History(), "lUd");
}

TEST_F(ActionTimer, KeepRedoKeepsMovesOfAnotherLevel) {
    StartOnTestCollection();
    Execute(move, 2);
    RunAction();
    Execute(loadLevel, 1);
    // Entering replay with the second argument true clears the tag but keeps the other level's
    // moves on the redo stack, unlike the redo in the test above.
    controller->SetActionState(ACTION_REPLAY, true);
    EXPECT_EQ(controller->ReplayLevelTag(), -1);
    EXPECT_EQ(ShownHistory(controller->Play().RedoStack()), "r");
}

TEST_F(ActionTimer, MovesLeftOnTheSameLevelCanBeRedone) {
    StartOnTestCollection();
    Execute(move, 2);
    Execute(move, 2);
    RunAction();
    // Going to the first level returns to the level the moves were made on, so the tag stays 1 and
    // both moves replay.
    Execute(firstLevel);
    EXPECT_EQ(controller->ReplayLevelTag(), 1);
    Execute(redo, 2);
    RunAction();
    EXPECT_EQ(History(), "rR");
}

TEST_F(ActionTimer, UndoAndRedoOptionsChooseTheState) {
    struct r_Case {
        const char* what;
        std::vector<std::pair<std::string, int32_t>> options;
        E_COMMAND command;
        int16_t parameter;
        int32_t state;
    };
    // singleStepUndo swaps parameters 1 and 0 for undo, and redo then takes single steps for both.
    // IMtogglesSStep cancels single steps only when singleStepUndo and IMstate are both set.
    const std::vector<r_Case> cases = {
        {"animated undo", {}, undo, 1, ACTION_UNDO},
        {"single-step undo", {}, undo, 0, ACTION_UNDO_SINGLE},
        {"segment redo", {}, redo, 1, ACTION_REDO},
        {"single-step redo", {}, redo, 0, ACTION_REDO_SINGLE},
        {"whole replay", {}, redo, 2, ACTION_REPLAY},
        {"instant undo", {{"instantUndo", 1}}, undo, 1, ACTION_UNDO_INSTANT},
        {"instant redo", {{"instantRedo", 1}}, redo, 1, ACTION_REDO_INSTANT},
        {"single step exchanges undo", {{"singleStepUndo", 1}}, undo, 1, ACTION_UNDO_SINGLE},
        {"single step exchanges undo 0", {{"singleStepUndo", 1}}, undo, 0, ACTION_UNDO},
        {"single step exchanges redo", {{"singleStepUndo", 1}}, redo, 1, ACTION_REDO_SINGLE},
        // The redo step that p = 0 leads to takes single steps itself while they are in effect.
        {"single step redo 0", {{"singleStepUndo", 1}}, redo, 0, ACTION_REDO_SINGLE},
        {"single step redo 0 with instant redo",
         {{"singleStepUndo", 1}, {"instantRedo", 1}},
         redo,
         0,
         ACTION_REDO_SINGLE},
        {"IM toggles single step off",
         {{"singleStepUndo", 1}, {"IMtogglesSStep", 1}, {"IMstate", 1}},
         undo,
         1,
         ACTION_UNDO},
        {"IM toggle needs single step",
         {{"IMtogglesSStep", 1}, {"IMstate", 1}},
         undo,
         1,
         ACTION_UNDO},
        {"IM toggle without IM",
         {{"singleStepUndo", 1}, {"IMtogglesSStep", 1}},
         undo,
         1,
         ACTION_UNDO_SINGLE},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        // Clearing the ints drops the options of the previous case, so each case sees only its
        // own.
        platform.registry->ints.clear();
        for (const auto& [name, value] : item.options) {
            SetInt(name, value);
        }
        NewControllerWithNewPlayer();
        StartOnTestCollection();
        Execute(move, 2);
        Execute(move, 1);
        RunAction();
        // The undo must leave the 'l' move on the redo stack, as the assertion checks, so that
        // both undo and redo have something to act on.
        controller->Execute(undo, 2);
        RunAction();
        ASSERT_NE(ShownHistory(controller->Play().RedoStack()).find('l'), std::string::npos);
        Execute(item.command, item.parameter);
        EXPECT_EQ(controller->ActionState(), item.state);
    }
}

TEST_F(ActionTimer, FinishAnimationRunsOnlyWithAnimateFinish) {
    for (const int32_t animate : {0, 1}) {
        SCOPED_TRACE(animate);
        SetInt("AnimateFinish", animate);
        NewControllerWithNewPlayer();
        StartReplaying("rrr");
        RunAction();
        ASSERT_EQ(controller->ActionState(), ACTION_FINISH);
        const int32_t phase = controller->FinishPhase();
        controller->Tick();
        // With AnimateFinish on, the first finish tick runs at 100 ms and moves the phase. With it
        // off, the tick stays at 1000 ms and the phase does not move.
        EXPECT_EQ(platform.CurrentPeriod(), animate ? 100 : 1000);
        EXPECT_EQ(controller->FinishPhase() != phase, animate == 1);

        // A few rounds, then the solved board rests in its plain picture at the idle period.
        for (int tick = 0; tick < 40; ++tick) {
            controller->Tick();
        }
        EXPECT_EQ(controller->ActionState(), ACTION_FINISH);
        EXPECT_EQ(controller->FinishPhase(), 0);
        EXPECT_EQ(platform.CurrentPeriod(), 1000);
        // Once the board is at rest, a further tick must not invalidate it again.
        const int invalidations = platform.boardInvalidations;
        controller->Tick();
        EXPECT_EQ(platform.boardInvalidations, invalidations);
    }
}

TEST_F(ActionTimer, LevelWithoutAPushIsSolvedOnlyWhenAtLeastOnePushIsOff) {
    // The written level needs no push to be solved. The loop checks that it finishes only when
    // AtLeastOnePush is 0.
    WriteProgramFile("solved.xsb", "####\r\n#@*#\r\n####\r\n");
    for (const int32_t atLeastOnePush : {0, 1}) {
        SCOPED_TRACE(atLeastOnePush);
        SetInt("AtLeastOnePush", atLeastOnePush);
        NewControllerWithNewPlayer();
        Start("solved.xsb");
        RunAction();
        RunAction();
        EXPECT_EQ(controller->Finishing(), atLeastOnePush == 0);
    }
}

} // namespace

namespace {

class KeySteps : public ShellTest {};

// Three moves with direction 2, then two undos, leave one move played and two on the redo side. A
// step the way of the next redo move plays it and keeps the rest; any other direction drops the
// whole redo part.
TEST_F(KeySteps, AKeyStepAlongTheRedoPartKeepsItAndAnyOtherStepDropsIt) {
    struct r_Case {
        const char* what;
        int16_t direction;
        std::string_view history;
        std::string_view redoLeft; // in play order
    };
    const r_Case cases[] = {
        {"the way of the next redo move", 2, "rR", "R"},
        {"another way", 1, "rl", ""},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        NewControllerWithNewPlayer();
        StartOnTestCollection();
        for (int i = 0; i < 3; ++i) {
            Execute(E_COMMAND::move, 2);
        }
        RunAction();
        for (int i = 0; i < 2; ++i) {
            Execute(E_COMMAND::undo, 1);
            RunAction();
        }
        ASSERT_EQ(History(), "r");
        Execute(E_COMMAND::move, item.direction);
        RunAction();
        EXPECT_EQ(History(), item.history);
        const std::string& redo = controller->Play().RedoStack();
        // The redo stack is read back reversed to get play order, and spaces are removed before
        // comparing.
        std::string left = ShownHistory(std::string(redo.rbegin(), redo.rend()));
        std::erase(left, ' ');
        EXPECT_EQ(left, item.redoLeft);
    }
}

} // namespace
