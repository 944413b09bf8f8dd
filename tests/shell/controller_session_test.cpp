/*
 * Drives a main controller over the test collection through the shell test fixture, and checks the
 * results. Commands are queued with Execute and carried out by RunAction. After each step the
 * tests compare the history, the counter fields written to the fake platform, the action state and
 * the settings left by Shutdown or Restart. The first tests walk tables of steps over the corridor
 * level and over a level with two boxes. The later ones cover the autosaved moves, which are kept
 * per collection and level and replayed once, and how often the counter fields are written.
 */
#include "shell_test_support.h"
#include "storage/collection.h"

namespace {

using enum E_COMMAND;
using E_FIELD = c_Platform::E_FIELD;

// One row of the session table: the command and parameter given to Execute, then what the
// controller must show after RunAction has run.
struct r_SessionStep {
    const char* what;
    E_COMMAND command;
    int16_t parameter;
    std::string_view history; // plain letters, separators kept
    uint32_t pushes;
    uint32_t moves; // as shown: pushes count as moves too
    // Compared with ActionState: ACTION_IDLE while playing, ACTION_FINISH once the level is
    // solved.
    int32_t state;
    std::string_view solutionField;
};

// The default player is open from the start.
constexpr std::string_view NOT_SOLVED = " Not solved";
// The solution field after a solve in this session; FinishResult still reports FINISH_NOT_STORED
// at the end of the test.
constexpr std::string_view SOLVED = " Congratulations (but not saved)";

// The corridor: the man walks one step right, then pushes the box twice onto the target. Undo
// and redo with a parameter go from push to push.
constexpr r_SessionStep SESSION[] = {
    {"walk right", move, 2, "r", 0, 1, ACTION_IDLE, NOT_SOLVED},
    {"push right", move, 'k', "rR", 1, 2, ACTION_IDLE, NOT_SOLVED},
    {"single-step undo", undo, 0, "r", 0, 1, ACTION_IDLE, NOT_SOLVED},
    {"undo without a push before goes back to the start", undo, 1, "", 0, 0, ACTION_IDLE,
     NOT_SOLVED},
    {"single-step redo", redo, 0, "r", 0, 1, ACTION_IDLE, NOT_SOLVED},
    {"redo plays through the next push", redo, 1, "rR", 1, 2, ACTION_IDLE, NOT_SOLVED},
    {"undo takes the push back", undo, 1, "r", 0, 1, ACTION_IDLE, NOT_SOLVED},
    {"redo plays the push again", redo, 1, "rR", 1, 2, ACTION_IDLE, NOT_SOLVED},
    {"push onto the target solves", move, 2, "rRR", 2, 3, ACTION_FINISH, SOLVED},
    {"no moves after the solve", move, 2, "rRR", 2, 3, ACTION_FINISH, SOLVED},
    {"reload keeps the moves for redo", reloadLevel, 0, "", 0, 0, ACTION_IDLE, NOT_SOLVED},
    {"replay of the whole buffer solves again", redo, 2, "rRR", 2, 3, ACTION_FINISH, SOLVED},
    {"undo after the solve takes back the last push", undo, 1, "rR", 1, 2, ACTION_IDLE, NOT_SOLVED},
};

// Adds nothing to the fixture; it only names the suite.
class ControllerSession : public ShellTest {};

// Each row runs on the state the row before left, so the table is one session, and the undo, redo
// and reload rows work on the buffer of moves that the first rows built. With parameter 0 undo and
// redo take a single step. With 1 they go to the neighbouring push. Redo with 2 replays the whole
// buffer, as the row after the reload shows.
TEST_F(ControllerSession, PlaysUndoesRedoesReloadsReplaysSolvesAndShutsDown) {
    StartOnTestCollection();
    // Runs what the start queued, so the first field checks see a settled controller.
    RunAction();
    EXPECT_EQ(platform.title, "Corridor - Ann");
    EXPECT_EQ(Field(E_FIELD::levelNumber), "1");
    EXPECT_EQ(Field(E_FIELD::levelCount), "of 5");
    EXPECT_EQ(Field(E_FIELD::sessions), "Sessions 0");
    EXPECT_EQ(Field(E_FIELD::solution), NOT_SOLVED);

    // SCOPED_TRACE tags any failure with the row's text; the title must stay the same on every
    // row.
    for (const r_SessionStep& step : SESSION) {
        SCOPED_TRACE(step.what);
        Execute(step.command, step.parameter);
        RunAction();
        EXPECT_EQ(History(), step.history);
        EXPECT_EQ(Field(E_FIELD::pushes), "Pushes " + std::to_string(step.pushes));
        EXPECT_EQ(Field(E_FIELD::moves), "Moves " + std::to_string(step.moves));
        EXPECT_EQ(controller->ActionState(), step.state);
        EXPECT_EQ(Field(E_FIELD::solution), step.solutionField);
        EXPECT_EQ(platform.title, "Corridor - Ann");
    }
    EXPECT_EQ(Field(E_FIELD::inlines), "Inlines 1");
    EXPECT_EQ(controller->FinishResult(), FINISH_NOT_STORED);

    // Shutdown writes this placement to dialogL through dialogB; its flag is false, and the test
    // expects the stored zoom to test false.
    platform.placement = {{20, 30, 700, 500}, false};
    controller->Shutdown();
    // The level is stored counted from one, so the first level gives 1. AutoSaved holds rRR
    // although the history reads rR after the last undo.
    EXPECT_EQ(StoredInt("levelNo"), 1);
    // Every move of the level, the undone ones included, in plain letters without separators.
    EXPECT_EQ(StoredString("AutoSaved"), "rRR");
    EXPECT_EQ(StoredInt("dialogL"), 20);
    EXPECT_EQ(StoredInt("dialogT"), 30);
    EXPECT_EQ(StoredInt("dialogR"), 700);
    EXPECT_EQ(StoredInt("dialogB"), 500);
    // Slot 6 is the skin slot a start chooses when nothing is stored, as the startup tests show.
    EXPECT_EQ(StoredInt("skin"), 6);
    EXPECT_FALSE(StoredInt("zoom"));
    // Shutdown must leave the timer stopped.
    EXPECT_FALSE(platform.timerRunning);
}

// On the level with two boxes: a walk, a push, a walk, a push and a walk after it.
TEST_F(ControllerSession, BackspaceAndSpaceGoFromPushToPushAndShiftStepsSingly) {
    StartOnTestCollection();
    // LoadLevel takes an index from zero, so 1 is the second level, the one with two boxes.
    controller->LoadLevel(1);
    // Each letter is queued as a separate move command, and the single RunAction below plays them
    // all, giving the history asserted next.
    for (const char letter : std::string_view("jimkik")) {
        Execute(move, letter);
    }
    RunAction();
    // ASSERT stops the test here, so the table never runs on a wrong starting history.
    ASSERT_EQ(History(), "lUdrUr");
    const struct {
        const char* what;
        E_COMMAND command;
        int16_t parameter;
        std::string_view history;
    } steps[] = {
        {"the last push with the walk after it", undo, 1, "lUdr"},
        {"the walk before it and the push before", undo, 1, "l"},
        {"a walk without a push before goes to the start", undo, 1, ""},
        {"the walk and the first push", redo, 1, "lU"},
        {"the walk to the next push and that push", redo, 1, "lUdrU"},
        {"the walk after the last push", redo, 1, "lUdrUr"},
        {"nothing left to redo", redo, 1, "lUdrUr"},
        {"Shift+Backspace takes back one step", undo, 0, "lUdrU"},
        {"one more single step is the push", undo, 0, "lUdr"},
        {"Shift+Space plays one step", redo, 0, "lUdrU"},
    };
    // The rows run in order. Three undos with parameter 1 reach the start, and three redos come
    // back one push at a time. A fourth redo finds nothing left. The last three rows use parameter
    // 0 to step singly.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Execute(step.command, step.parameter);
        RunAction();
        EXPECT_EQ(History(), step.history);
        EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    }
}

// Two moves, a walk and a push, are played, then Restart stops and starts again on the same
// collection and level, so the autosaved rR is found. The stored value is already gone while the
// replay is only queued, before RunAction plays it back.
TEST_F(ControllerSession, AutoSavedMovesAreReplayedAtTheNextStart) {
    StartOnTestCollection();
    Execute(move, 2);
    Execute(move, 2);
    RunAction();
    Restart(TEST_COLLECTION_FILE);
    EXPECT_EQ(controller->ActionState(), ACTION_REPLAY);
    EXPECT_FALSE(StoredString("AutoSaved")) << "the value is used once";
    RunAction();
    EXPECT_EQ(History(), "rR");
    EXPECT_EQ(Field(E_FIELD::pushes), "Pushes 1");
}

// Moves are autosaved with their collection and level: a start on another level or another
// collection leaves them stored until a start comes back to that level.
TEST_F(ControllerSession, AutoSavedMovesWaitForTheLevelTheyWereMadeOn) {
    StartOnTestCollection();
    controller->LoadLevel(1);
    Execute(move, 'j');
    RunAction();
    ASSERT_EQ(History(), "l");
    // Checks one start that must not replay: the level index loaded, no replay state, an empty
    // history after RunAction, and the moves still stored as l.
    const auto expectNothingReplayed = [&](int32_t loadedIndex) {
        EXPECT_EQ(controller->LoadedLevelIndex(), loadedIndex);
        EXPECT_NE(controller->ActionState(), ACTION_REPLAY);
        RunAction();
        EXPECT_EQ(History(), "");
        EXPECT_EQ(StoredString("AutoSaved"), "l");
    };

    // The next start is expected to take the level from this unconfirmed field text, so it loads
    // index 3.
    platform.fields[E_FIELD::levelNumber] = "4"; // typed, not confirmed
    Restart();
    {
        SCOPED_TRACE("the typed level");
        expectNothingReplayed(3);
    }
    // A collection other than the test one, written to the program folder and named on the command
    // line.
    WriteProgramFile("other.xsb", "#####\r\n#@$.#\r\n#####\r\n");
    Restart("other.xsb");
    {
        SCOPED_TRACE("another collection from the command line");
        expectNothingReplayed(0);
    }
    // Back on the test collection the start lands on index 0, not on index 1 where the moves were
    // made, so they keep waiting.
    Restart(TEST_COLLECTION_FILE);
    {
        SCOPED_TRACE("the same collection at another level");
        expectNothingReplayed(0);
    }
    // Only after index 1 is loaded does the next start land on the level of the moves; they are
    // then replayed and removed.
    controller->LoadLevel(1);
    Restart();
    EXPECT_EQ(controller->ActionState(), ACTION_REPLAY) << "back on the level of the moves";
    RunAction();
    EXPECT_EQ(History(), "l");
    EXPECT_FALSE(StoredString("AutoSaved"));
}

// Three moves solve the corridor, as in the session table; one move with AutoSave 0 leaves the
// level unsolved. In both cases Shutdown must write no AutoSaved value.
TEST_F(ControllerSession, SolvedLevelAndAutoSaveOffStoreNoMoves) {
    struct r_Case {
        const char* what;
        int32_t autoSave;
        int16_t steps;
    };
    const r_Case cases[] = {{"solved", 1, 3}, {"autosave off", 0, 1}};
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The registry is cleared and a new controller and player are made for each case, so
        // nothing from the case before carries over.
        platform.registry->strings.clear();
        SetInt("AutoSave", item.autoSave);
        NewControllerWithNewPlayer();
        StartOnTestCollection();
        for (int16_t i = 0; i < item.steps; ++i) {
            Execute(move, 2);
        }
        RunAction();
        controller->Shutdown();
        EXPECT_FALSE(StoredString("AutoSaved"));
    }
}

// After the start has shown every counter, one walk changes only the move count, so the moves
// field is the only counter written. The solution field is left out of the comparison.
// RefreshCounters(true) then writes all COUNTER_COUNT fields whatever their values.
TEST_F(ControllerSession, CounterFieldsAreRewrittenOnlyWhenTheirValueChanges) {
    StartOnTestCollection();
    RunAction();
    platform.fieldWrites.clear();
    Execute(move, 2);
    RunAction();
    std::vector<E_FIELD> written;
    for (const auto& [field, text] : platform.fieldWrites) {
        if (field != E_FIELD::solution) {
            written.push_back(field);
        }
    }
    EXPECT_EQ(written, std::vector<E_FIELD>{E_FIELD::moves});

    platform.fieldWrites.clear();
    controller->RefreshCounters(true);
    EXPECT_EQ(platform.fieldWrites.size(), COUNTER_COUNT);
}

// Two moves on the corridor are a walk and a push. With pushAddsMove 1 the field shows 2 moves,
// with 0 it shows 1. Play().Counters().moves is 1 in both cases, so the setting changes only what
// is shown.
TEST_F(ControllerSession, PushAddsMoveChangesOnlyTheShownMoves) {
    for (const int32_t pushAddsMove : {0, 1}) {
        SCOPED_TRACE(pushAddsMove);
        SetInt("pushAddsMove", pushAddsMove);
        NewControllerWithNewPlayer();
        StartOnTestCollection();
        Execute(move, 2);
        Execute(move, 2);
        RunAction();
        EXPECT_EQ(Field(E_FIELD::moves), pushAddsMove ? "Moves 2" : "Moves 1");
        EXPECT_EQ(controller->Play().Counters().moves, 1u);
    }
}

} // namespace
