/*
 * Tests how the controller stores, lists, replays and deletes solutions in a player's file, and
 * how solved state steers level navigation and the finish messages. SolvedLevels starts on a
 * five-slot collection written into the program folder and attaches a player file through
 * UsePlayer. That file's options, such as how many solutions to keep per measure, decide what a
 * finish stores. Solve loads a level, plays key queue letters and requires the finish state; the
 * idle ticks in RunAction then look the level up and fill the solution field or list that Shown
 * reads from the fake window. Some checks read the player file back through the command-line
 * tool's "db list" output.
 */
#include "../cli/cli_test_run.h"
#include "input/options.h"
#include "shell/history_text.h"
#include "shell_test_support.h"
#include "solved_room.h"
#include "storage/trovask_player.h"

#include <algorithm>
#include <map>

using enum E_COMMAND;
using namespace TrovaskOptions;

namespace {

// The solved room; two small rooms solved by pushing right; a level whose wall has a gap
// (it fails validation and stays an empty slot) and a room with more targets than boxes.
const std::string SOLVE_COLLECTION = std::string(SOLVED_ROOM) + "\n"
                                                                "######\n"
                                                                "#    #\n"
                                                                "#@$ .#\n"
                                                                "#    #\n"
                                                                "######\n"
                                                                "Title: Two steps\n"
                                                                "\n"
                                                                "#####\n"
                                                                "#   #\n"
                                                                "#@$.#\n"
                                                                "#   #\n"
                                                                "#####\n"
                                                                "Title: One step\n"
                                                                "\n"
                                                                "######\n"
                                                                "#    #\n"
                                                                "#@$ . \n"
                                                                "#    #\n"
                                                                "######\n"
                                                                "Title: Gap\n"
                                                                "\n"
                                                                "######\n"
                                                                "#    #\n"
                                                                "#@$..#\n"
                                                                "#    #\n"
                                                                "######\n"
                                                                "Title: Spare target\n";

// The room turned a quarter to the right, in a collection of its own.
constexpr std::string_view TURNED_COLLECTION = "#######\n"
                                               "#   @ #\n"
                                               "#   $ #\n"
                                               "#     #\n"
                                               "# .   #\n"
                                               "#     #\n"
                                               "#     #\n"
                                               "#######\n"
                                               "Title: Room turned\n";

constexpr std::string_view SOLVE_FILE = "solve.xsb";
constexpr std::string_view TURNED_FILE = "turned.xsb";

// Key queue letters: j left, k right, i up, m down. In the room: pushes right, then down.
constexpr std::string_view FEWEST_MOVES = "kkikmm";
// One push right, down to the target row, then right: two walking steps more, and one push line
// and one session more.
constexpr std::string_view MORE_MOVES = "kikmmjmk";
// One push at a time with a walk between: worse than both by moves, push lines and sessions.
constexpr std::string_view WORSE_IN_EVERYTHING = "kikmjmkikm";
// The window's list lines for the two room solves, held as strings so that marker letters can be
// appended to them.
const std::string FEWEST_LINE = FEWEST_MOVES_LINE;
const std::string MORE_LINE = MORE_MOVES_LINE;

// Slot indexes in SOLVE_COLLECTION, in the order the collection's comment lists its levels.
constexpr int32_t ROOM = 0;
constexpr int32_t TWO_STEPS = 1;
constexpr int32_t ONE_STEP = 2;
constexpr int32_t GAP = 3;
constexpr int32_t SPARE_TARGET = 4;

class SolvedLevels : public ShellTest {
protected:
    void StartOnSolveCollection() {
        WriteProgramFile(SOLVE_FILE, SOLVE_COLLECTION);
        Start(SOLVE_FILE);
    }
    // The player file lies in the temporary program folder, so each test starts without one.
    std::string PlayerPath() const { return (folder / "player.TrovInfo").string(); }

    // Opens the player file (created when it does not exist yet) with the options given, and
    // makes it the controller's player.
    void UsePlayer(const std::map<IntOptions, int32_t>& options = {{ioNo1BoxSave, 0}}) {
        // The player is built on the controller's retention counts. An existing file is reopened,
        // so solutions stored earlier in the same test are kept; a missing file is created.
        auto player = std::make_unique<c_TrovaskPlayer>(controller->RetentionCounts());
        const int opened = std::filesystem::exists(PlayerPath())
                               ? player->Open(PlayerPath(), TROV_OPEN)
                               : player->Create(PlayerPath());
        ASSERT_EQ(opened, TROV_OPEN_OK);
        // The options are written after opening, so they override whatever the file held. The
        // default sets ioNo1BoxSave to 0, since a value of 1 keeps one-box solves from being
        // stored.
        for (const auto& [option, value] : options) {
            player->File()->IntOptions().WriteInt(option, value);
        }
        // The controller takes ownership of the player.
        controller->SetPlayer(std::move(player));
    }
    void KeepPerMeasure(int32_t count) { UsePlayer(KeptPerMeasure(count)); }
    // Sets the same keep count on all five measure options. A count of 0 turns solution saving
    // off, as the "no solutions kept" and "nothing kept" cases show.
    static std::map<IntOptions, int32_t> KeptPerMeasure(int32_t count) {
        std::map<IntOptions, int32_t> options = {{ioNo1BoxSave, 0}};
        for (const IntOptions option :
             {ioBestPushN, ioBestMoveN, ioBestInlnN, ioBestChngN, ioBestStepN}) {
            options[option] = count;
        }
        return options;
    }
    // A new session on the collection with a new player file, when options are given, else
    // without a player.
    void StartAfresh(const std::optional<std::map<IntOptions, int32_t>>& playerOptions) {
        // Removing the file means each case starts with no stored solutions. Unlike Restart, the
        // old controller is dropped without a Shutdown call.
        std::filesystem::remove(PlayerPath());
        controller = std::make_unique<c_MainController>(platform);
        StartOnSolveCollection();
        if (playerOptions) {
            UsePlayer(*playerOptions);
        } else {
            // With no player at all, nothing can be stored or looked up; the "no player" cases
            // rely on this.
            controller->SetPlayer(nullptr);
        }
    }

    // Plays the key queue letters on the level and lets the idle ticks find it solved.
    void Play(std::string_view letters) {
        for (const char letter : letters) {
            // Each key queue letter is passed as the move command's parameter.
            Execute(move, letter);
        }
        // One RunAction after all the letters plays the queued moves and gives the idle ticks
        // their chance to find the level solved.
        RunAction();
    }
    void Solve(int32_t index, std::string_view letters) {
        controller->LoadLevel(index);
        // Lets the freshly loaded level settle before the moves are queued.
        RunAction();
        Play(letters);
        // The letters are streamed with the failure, so a failed solve shows which sequence it
        // was.
        ASSERT_EQ(controller->ActionState(), ACTION_FINISH) << letters;
    }
    std::string SolutionField() const { return Field(c_Platform::E_FIELD::solution); }
    // What the status row shows: the list's entries, or the single field.
    std::vector<std::string> Shown() const {
        if (platform.solutionListShown) {
            return platform.solutionList;
        }
        return {SolutionField()};
    }
};

TEST_F(SolvedLevels, ASolveIsStoredAndShownAgainAfterARestartWithTheNextUnsolvedLevelOneStepAway) {
    StartOnSolveCollection();
    UsePlayer();
    Solve(ROOM, FEWEST_MOVES);
    EXPECT_EQ(controller->FinishResult(), FINISH_STORED);
    EXPECT_EQ(SolutionField(), " Congratulations");

    // The same collection is reopened, and UsePlayer reopens the existing file, so the stored
    // solution is there to find.
    Restart(SOLVE_FILE);
    UsePlayer();
    EXPECT_EQ(SolutionField(), "?") << "before the first idle tick looked the level up";
    // Here the controller is idle, so RunAction only runs the idle ticks, and these look the level
    // up.
    RunAction();
    // The only solution heads every list, so it has no letters.
    EXPECT_EQ(Shown(), std::vector<std::string>{FEWEST_LINE});
    EXPECT_EQ(controller->SolutionFieldState(), 2);

    // From the room, the search skips nothing: the next level is unsolved, and loading it looks it
    // up at once.
    Execute(loadUnsolvedLevel, 1);
    EXPECT_EQ(controller->LoadedLevelIndex(), TWO_STEPS);
    EXPECT_EQ(SolutionField(), " Not solved") << "the search looked the level up";
    EXPECT_EQ(controller->SolutionFieldState(), 0);

    // Runs the command-line tool on the player file. Its JSON output must carry the stored
    // solution's five measures.
    const r_Run list = RunTool({"db", "list", PlayerPath()});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("\"measures\":{\"pushes\":4,\"moves\":3,\"inlines\":2,"
                            "\"changes\":1,\"sessions\":2}"),
              std::string::npos)
        << list.out;
}

TEST_F(SolvedLevels, TheUnsolvedSearchSkipsSolvedLevelsAndStopsNowhereWithoutAPlayer) {
    StartOnSolveCollection();
    controller->SetPlayer(nullptr);
    Execute(loadUnsolvedLevel, 1);
    // Without a player no level is known to be unsolved, so the search finds nowhere to stop and
    // the room stays loaded.
    EXPECT_EQ(controller->LoadedLevelIndex(), ROOM) << "without a player nothing stops the search";

    UsePlayer();
    Solve(TWO_STEPS, "kk");
    Solve(ONE_STEP, "k");
    controller->LoadLevel(ROOM);
    // From the room, forward: TWO_STEPS and ONE_STEP are solved and GAP failed validation, so
    // SPARE_TARGET is the first stop.
    Execute(loadUnsolvedLevel, 1);
    EXPECT_EQ(controller->LoadedLevelIndex(), SPARE_TARGET)
        << "levels 2 and 3 are solved, level 4 failed validation";
    Execute(loadUnsolvedLevel, -1);
    EXPECT_EQ(controller->LoadedLevelIndex(), ROOM);
    Execute(loadUnsolvedLevel, -1);
    EXPECT_EQ(controller->LoadedLevelIndex(), ROOM) << "no wrap-around";
    // loadOkLevel with 2 lands on ONE_STEP, and loadErrorLevel with 1 on GAP, the only slot that
    // failed validation.
    Execute(loadOkLevel, 2);
    EXPECT_EQ(controller->LoadedLevelIndex(), ONE_STEP);
    Execute(loadErrorLevel, 1);
    EXPECT_EQ(controller->LoadedLevelIndex(), GAP);
}

TEST_F(SolvedLevels, ABetterSolveIsListedBesideTheFirstAndOneWorseInEverythingIsNotStored) {
    StartOnSolveCollection();
    // A keep count of 2 lets both room solves be stored, since each is better than the other in
    // some measure.
    KeepPerMeasure(2);
    Solve(ROOM, MORE_MOVES);
    EXPECT_EQ(controller->FinishResult(), FINISH_STORED);
    Solve(ROOM, FEWEST_MOVES);
    EXPECT_EQ(controller->FinishResult(), FINISH_STORED);
    controller->LoadLevel(ROOM);
    RunAction();
    // The fewest-moves solve comes first, with the letters PMICS after its line; the other line
    // has no letters.
    const std::vector<std::string> both = {FEWEST_LINE + " PMICS", MORE_LINE};
    EXPECT_EQ(Shown(), both);

    Solve(ROOM, WORSE_IN_EVERYTHING);
    // The third solve is not better than a kept one in any measure, so nothing is stored, and the
    // finish message says so.
    EXPECT_EQ(controller->FinishResult(), FINISH_NOT_STORED);
    EXPECT_EQ(SolutionField(), " Congratulations (but not saved)");
    controller->LoadLevel(ROOM);
    RunAction();
    EXPECT_EQ(Shown(), both);
    const r_Run list = RunTool({"db", "list", PlayerPath()});
    // Counts braces in the tool's output: one object for the level and two per solution (its own
    // and its measures object). Five braces mean two solutions are still stored.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '{'), 1 + 2 * 2)
        << "one level, two solutions";
}

TEST_F(SolvedLevels, TheSameLevelTurnedInAnotherCollectionIsKnownAsSolved) {
    StartOnSolveCollection();
    UsePlayer();
    Solve(ROOM, FEWEST_MOVES);
    WriteProgramFile(TURNED_FILE, TURNED_COLLECTION);
    // The turned collection is opened from the same player, and its only level must find the
    // room's stored solution.
    ASSERT_TRUE(controller->OpenCollectionFile(std::string(TURNED_FILE)));
    RunAction();
    EXPECT_EQ(Shown(), std::vector<std::string>{FEWEST_LINE});

    // Its stored solution plays on the turned board.
    Execute(replaySolution, 0);
    // Replay starts at once, without waiting for a tick.
    EXPECT_EQ(controller->ActionState(), ACTION_REPLAY);
    RunAction();
    EXPECT_EQ(controller->ActionState(), ACTION_FINISH);
}

TEST_F(SolvedLevels, EachFinishResultHasItsMessage) {
    struct r_Case {
        const char* what;
        std::map<IntOptions, int32_t> options;
        bool player;
        int32_t level;
        std::string_view moves;
        std::string_view reference; // the pasted solution, in key queue letters
        int32_t result;
        std::string field;
    };
    const std::string played = " Solution played!";
    const std::string stored = " Congratulations";
    const std::string notStored = " Congratulations (but not saved)";
    const std::string savingOff = " Solution saving is off";
    // The result codes run 0 played, 1 stored, 2 not stored and 3 saving off. A solve that matches
    // the pasted reference counts as played and is not stored unless ioSavePasted is set. The
    // "with detours" case plays letters that differ from the reference and still counts as played,
    // so the letters need not be equal for a match.
    const r_Case cases[] = {
        {"the pasted solution", {{ioNo1BoxSave, 0}}, true, ROOM, MORE_MOVES, MORE_MOVES, 0, played},
        {"the pasted solution with detours",
         {{ioNo1BoxSave, 0}},
         true,
         ROOM,
         "kikmmjjkmk",
         MORE_MOVES,
         0,
         played},
        {"the pasted solution with SavePasted",
         {{ioNo1BoxSave, 0}, {ioSavePasted, 1}},
         true,
         ROOM,
         MORE_MOVES,
         MORE_MOVES,
         1,
         stored},
        {"another than the pasted one",
         {{ioNo1BoxSave, 0}},
         true,
         ROOM,
         FEWEST_MOVES,
         MORE_MOVES,
         1,
         stored},
        {"no player", {}, false, ROOM, FEWEST_MOVES, "", 2, notStored},
        {"one box with No1BoxSave", {{ioNo1BoxSave, 1}}, true, TWO_STEPS, "kk", "", 2, notStored},
        {"spare target with NoIncorrectSave",
         {{ioNo1BoxSave, 0}, {ioNoIncorrectSave, 1}},
         true,
         SPARE_TARGET,
         "k",
         "",
         2,
         notStored},
        {"spare target without NoIncorrectSave",
         {{ioNo1BoxSave, 0}, {ioNoIncorrectSave, 0}},
         true,
         SPARE_TARGET,
         "k",
         "",
         1,
         stored},
        {"no solutions kept", KeptPerMeasure(0), true, ROOM, FEWEST_MOVES, "", 3, savingOff},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        StartAfresh(item.player ? std::optional(item.options) : std::nullopt);
        controller->LoadLevel(item.level);
        RunAction();
        if (!item.reference.empty()) {
            std::string reference;
            // The reference is given in key queue letters and converted with PlainMoveLetter into
            // the letters the controller expects.
            for (const char letter : item.reference) {
                reference += PlainMoveLetter(letter);
            }
            controller->SetReferenceSolution(reference);
        }
        Play(item.moves);
        ASSERT_EQ(controller->ActionState(), ACTION_FINISH);
        EXPECT_EQ(controller->FinishResult(), item.result);
        EXPECT_EQ(SolutionField(), item.field);
        // Only a stored solve is listed when the level is seen again.
        controller->LoadLevel(item.level);
        RunAction();
        // The list state 2 appears exactly when the finish stored the solve.
        EXPECT_EQ(controller->SolutionFieldState() == 2, item.result == FINISH_STORED);
    }
}

// The pasted solution turns with the board: pasted in one orientation and played in another, it
// is still the same solution.
TEST_F(SolvedLevels, ThePastedSolutionIsRecognisedOnATurnedBoard) {
    StartOnSolveCollection();
    UsePlayer();
    RunAction();
    // "RdrUUluR" is the MORE_MOVES solution "RurDDldR" with up and down swapped, so it is pasted
    // in the mirrored orientation.
    Execute(transform, 1); // mirrored top to bottom: up and down change places
    controller->SetReferenceSolution("RdrUUluR");
    // Transform 0 is applied before the moves are played, yet the finish still counts as the
    // pasted solution.
    Execute(transform, 0);
    Play(MORE_MOVES);
    ASSERT_EQ(controller->ActionState(), ACTION_FINISH);
    EXPECT_EQ(controller->FinishResult(), FINISH_PLAYED);
}

TEST_F(SolvedLevels, ABoxNeverPushedMarksTheFinishMessage) {
    WriteProgramFile("untouched.xsb", "######\n"
                                      "#    #\n"
                                      "#@$.*#\n"
                                      "#    #\n"
                                      "######\n");
    // Each pass starts on a new player file and a new controller, so the two option values do not
    // share stored solutions.
    for (const int32_t show : {0, 1}) {
        SCOPED_TRACE(show);
        std::filesystem::remove(PlayerPath());
        controller = std::make_unique<c_MainController>(platform);
        Start("untouched.xsb");
        UsePlayer({{ioNo1BoxSave, 0}, {ioAutoShowUntouched, show}});
        RunAction();
        Play("k");
        // The level holds a box already on its target that is never pushed, and that marks the
        // message with stars whatever the option says.
        EXPECT_EQ(SolutionField(), " *** Congratulations ***");
        // ioAutoShowUntouched decides only whether the untouched flag is raised.
        EXPECT_EQ(controller->Flags().untouchedTemporary, show == 1);
    }
}

TEST_F(SolvedLevels, TheSolutionFieldTellsWhyThereIsNothingToList) {
    struct r_Case {
        const char* what;
        std::map<IntOptions, int32_t> options;
        bool player;
        int32_t level;
        std::string field;
        std::string title;
    };
    // With no player the field says saving is off but the title is plain. With a player that keeps
    // nothing, the title is prefixed as well. An empty slot with a player shows an empty field.
    const r_Case cases[] = {
        {"no player", {}, false, ROOM, " Solution saving is off", "Room"},
        {"not solved", {}, true, ROOM, " Not solved", "Room"},
        {"nothing kept", KeptPerMeasure(0), true, ROOM, " Solution saving is off",
         "Solution saving is off Room"},
        {"spare target",
         {},
         true,
         SPARE_TARGET,
         "Number of box (1) != targets (2)!",
         "Spare target"},
        {"an empty slot", {}, true, GAP, "", "Drevalon"},
        {"an empty slot without a player", {}, false, GAP, " Solution saving is off", "Drevalon"},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        StartAfresh(item.player ? std::optional(item.options) : std::nullopt);
        controller->LoadLevel(item.level);
        RunAction();
        EXPECT_EQ(SolutionField(), item.field);
        EXPECT_FALSE(platform.solutionListShown);
        EXPECT_EQ(platform.title, item.title);
    }
}

TEST_F(SolvedLevels, TheSelectedStoredSolutionIsReplayedInTheChosenStateAndCountsAsPlayed) {
    StartOnSolveCollection();
    // Without a player the solve is stored nowhere, so the replay below has nothing to start and
    // the controller stays idle.
    Solve(ROOM, MORE_MOVES); // no player yet: nothing to replay
    controller->LoadLevel(ROOM);
    Execute(replaySolution, 0);
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);

    KeepPerMeasure(2);
    Solve(ROOM, MORE_MOVES);
    Solve(ROOM, FEWEST_MOVES);
    struct r_Case {
        int16_t variant;
        int32_t state;
    };
    // Variants 0, 1 and 2 start a replay, a single-step redo and a redo respectively, all at
    // replay speed.
    for (const r_Case item :
         {r_Case{0, ACTION_REPLAY}, {1, ACTION_REDO_SINGLE}, {2, ACTION_REDO}}) {
        SCOPED_TRACE(item.variant);
        controller->LoadLevel(ROOM);
        RunAction();
        ASSERT_TRUE(platform.solutionListShown);
        // Selection 1 is the second line, the MORE_MOVES solve, because the fewest-moves solve is
        // listed first.
        platform.solutionListSelection = 1; // the solution with more moves
        Execute(replaySolution, item.variant);
        EXPECT_EQ(controller->ActionState(), item.state);
        EXPECT_EQ(controller->ActionSpeedIndex(), SPEED_REPLAY);
        // The redo stack is reversed so the solution's first step comes first. MORE_MOVES
        // "kikmmjmk" reads as "RurDDldR": pushes are capitals, walks lowercase.
        EXPECT_EQ(ShownHistory(Reversed(controller->Play().RedoStack())), "RurDDldR");
    }
    // With moves made the level is loaded again first, keeping the selection.
    controller->LoadLevel(ROOM);
    RunAction();
    platform.solutionListSelection = 1;
    Play("k");
    // With a move made, the replay reloads the level first, which empties the history, and it
    // keeps the list selection.
    Execute(replaySolution, 0);
    EXPECT_EQ(History(), "");
    EXPECT_EQ(platform.solutionListSelection, 1);
    RunAction();
    EXPECT_EQ(controller->ActionState(), ACTION_FINISH);
    EXPECT_EQ(History(), "RurDDldR");
    EXPECT_EQ(controller->FinishResult(), FINISH_PLAYED);
}

TEST_F(SolvedLevels, StoredSolutionsAreDeletedOnlyAfterTheQuestionIsAnsweredYes) {
    StartOnSolveCollection();
    KeepPerMeasure(2);
    Solve(ROOM, MORE_MOVES);
    Solve(ROOM, FEWEST_MOVES);
    controller->LoadLevel(ROOM);
    RunAction();
    // Selection 0 is the fewest-moves line, the one the single delete below removes.
    platform.solutionListSelection = 0;

    platform.messages.clear(); // the collection's report of its level with a gap
    // The fake platform answers the question from this queue. With no, the list keeps both lines.
    platform.answers = {c_Platform::E_ANSWER::no};
    controller->DeleteSolutions(false);
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].caption, "Delete solution");
    EXPECT_EQ(platform.messages[0].text, "Delete selected solution?\nAre you sure?");
    EXPECT_EQ(platform.messages[0].buttons, c_Platform::E_BUTTONS::yesNo);
    EXPECT_EQ(platform.messages[0].icon, c_Platform::E_ICON::question);
    EXPECT_EQ(platform.solutionList.size(), 2U);

    platform.answers = {c_Platform::E_ANSWER::yes};
    controller->DeleteSolutions(false);
    EXPECT_EQ(Shown(), std::vector<std::string>{MORE_LINE});

    platform.answers = {c_Platform::E_ANSWER::yes};
    controller->DeleteSolutions(true);
    EXPECT_EQ(platform.messages.back().caption, "Delete ALL solutions");
    EXPECT_EQ(platform.messages.back().text, "Delete all solutions for the level?\nAre you sure?");
    // After deleting all solutions, the level reads as not solved.
    EXPECT_EQ(SolutionField(), " Not solved");
    Restart(SOLVE_FILE);
    UsePlayer();
    controller->LoadLevel(ROOM);
    RunAction();
    EXPECT_EQ(SolutionField(), " Not solved") << "the file lost them too";
}

TEST_F(SolvedLevels, AClickOnASolvedLevelGoesOnByTheButtonAndNextNonSolved) {
    struct r_Case {
        const char* what;
        int32_t nextNonSolved;
        E_MOUSE_BUTTON button;
        int32_t solved; // the level solved first
        int32_t loaded;
    };
    // A click on the man of a solved level moves on. The left button goes to the next unsolved
    // level when ioNextNonSolved is 1, and to the next usable one when it is 0. The right button
    // makes the other choice: from the room with the option at 1 it loads the solved TWO_STEPS. On
    // the last level, the right button with 0 stays where it is.
    const r_Case cases[] = {
        {"left, next unsolved", 1, E_MOUSE_BUTTON::left, ROOM, ONE_STEP},
        {"left, next usable", 0, E_MOUSE_BUTTON::left, ROOM, TWO_STEPS},
        {"right, the other way", 1, E_MOUSE_BUTTON::right, ROOM, TWO_STEPS},
        {"right on the last level", 0, E_MOUSE_BUTTON::right, SPARE_TARGET, SPARE_TARGET},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        StartAfresh(std::map<IntOptions, int32_t>{{ioNo1BoxSave, 0},
                                                  {ioNextNonSolved, item.nextNonSolved}});
        Solve(TWO_STEPS, "kk");
        // Solved last, so it is the level loaded when the click comes.
        Solve(item.solved, item.solved == SPARE_TARGET ? "k" : FEWEST_MOVES);
        // The click lands on the man's own square.
        controller->BoardMouseDown(item.button, controller->Play().Level()->man, {});
        EXPECT_EQ(controller->LoadedLevelIndex(), item.loaded);
    }
}

TEST_F(SolvedLevels, PlayToACounterValueUndoesOrReplaysUntilTheCounterShowsIt) {
    StartOnSolveCollection();
    UsePlayer();
    Solve(ROOM, MORE_MOVES);
    // From the finished MORE_MOVES solve, a moves target of 3 is reached by undoing.
    controller->PlayTo({E_COUNTER::moves, 3});
    RunAction();
    EXPECT_EQ(controller->CounterValue(E_COUNTER::moves), 3U) << "an undo across pushes";
    controller->PlayTo({E_COUNTER::pushes, 3});
    RunAction();
    EXPECT_EQ(controller->CounterValue(E_COUNTER::pushes), 3U);
    // Reaching the target ends the action and leaves the controller idle.
    EXPECT_EQ(controller->ActionState(), ACTION_IDLE);
    // The target belongs to that action only: a later undo goes back one push as always.
    Execute(undo, 1);
    RunAction();
    EXPECT_EQ(controller->CounterValue(E_COUNTER::pushes), 2U);
}

} // namespace
