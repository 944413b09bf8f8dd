/*
 * Checks how the play state carries out steps, undo, redo and segment runs on small boards. Game
 * reads a level from text rows and resets a play state on a play copy of it, and the tests drive
 * that state through Step, Undo, Redo and the segment calls. Describe writes every field a step or
 * undo may touch into one string, so comparing two descriptions checks the whole state at once.
 * ExpectCountsMatchBoard recounts from the cells the totals the state keeps as it plays, and
 * several tests call it after their steps.
 */
#include "core/cell.h"
#include "core/level_test_support.h"
#include "core/move_text.h"
#include "core/play_state.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using level_test::BuiltLevel;

// A level as it is read, and a play state started on a fresh play copy of it.
struct Game {
    // source stays a member so the level read from the rows lives beside the state, which is reset
    // on the copy MakePlayCopy returns rather than on source itself.
    explicit Game(const std::vector<std::string>& rows) : source(BuiltLevel(rows)) {
        state.Reset(source->MakePlayCopy(0));
    }

    // Mutable access to the board the state plays on, for tests that set cell bits by hand before
    // calling Undo or Step.
    c_SqrTrovaskLevel& Board() { return *state.Level(); }

    // Cell index of a row and column of the level text (the grid adds a frame).
    int32_t Cell(int32_t row, int32_t column) const {
        // One frame cell above and one to the left shift every index: row 0, column 0 maps to
        // width + 1, and row 2, column 3 maps to 3 * width + 4.
        return (row + 1) * state.Level()->width + column + 1;
    }

    // Plays the letters without exact case; returns the result of the last one.
    E_STEP_RESULT Play(std::string_view letters) {
        // STEP_NOTHING is what an empty letter string returns.
        E_STEP_RESULT result = STEP_NOTHING;
        for (const char c : letters) {
            // Each result overwrites the last, so a blocked letter does not stop the later ones:
            // in ONE_BOX_IN_A_ROW, "rr" pushes once and the second r is blocked.
            result = state.Step(c, false);
        }
        return result;
    }

    std::unique_ptr<c_SqrTrovaskLevel> source;
    c_PlayState state;
};

// The history is taken by value, so PlainMoves rewrites a copy and the state's own history stays
// as it is.
std::string Plain(std::string history) {
    PlainMoves(history);
    return history;
}

// Everything a step or an undo may change, written out so that a difference is readable.
std::string Describe(const c_PlayState& state) {
    const c_SqrTrovaskLevel& level = *state.Level();
    std::ostringstream out;
    out << "man " << level.man << " remaining " << level.remaining << "\ncells";
    for (size_t i = 0; i < level.cells.size(); ++i) {
        // A line break at every multiple of width puts each grid row on its own line.
        if (i % static_cast<size_t>(level.width) == 0) {
            out << "\n";
        }
        // Hex digits keep bit marks readable; std::dec restores the stream for the numbers that
        // follow.
        out << ' ' << std::hex << static_cast<int>(level.cells[i]) << std::dec;
    }
    const r_PlayCounters& c = state.Counters();
    // Counters, both unvisited counts, the last push and the push stack are all described, so a
    // board that is restored while its bookkeeping is not still shows a difference.
    out << "\ncounters " << c.pushes << ' ' << c.moves << ' ' << c.inlines << ' ' << c.changes
        << ' ' << c.sessions << "\nuntouched " << state.Untouched() << " unvisited "
        << state.Unvisited(false) << ' ' << state.Unvisited(true) << "\nlast push "
        << state.LastPush() << " stack";
    for (const int32_t push : state.PushStack()) {
        out << ' ' << push;
    }
    out << "\nhistory";
    for (const char byte : state.History()) {
        // Going through uint8_t keeps bytes with bit 7 set positive, so they print as two hex
        // digits and not as sign-extended negative numbers.
        out << ' ' << std::hex << static_cast<int>(static_cast<uint8_t>(byte)) << std::dec;
    }
    return out.str();
}

// The counts that must always agree with the marks on the board.
void ExpectCountsMatchBoard(const c_PlayState& state) {
    const c_SqrTrovaskLevel& level = *state.Level();
    int32_t untouched = 0;
    int32_t unvisited = 0;
    int32_t unvisitedByBoxes = 0;
    int32_t boxesOff = 0;
    int32_t emptyTargets = 0;
    for (const uint8_t cell : level.cells) {
        // Marks on wall cells count toward none of the totals.
        if (IsWall(cell)) {
            continue;
        }
        // A moved box is one whose untouched mark has been cleared.
        const bool movedBox = HasBox(cell) && (cell & CELL_UNTOUCHED_BOX) == 0;
        untouched += HasBox(cell) && (cell & CELL_UNTOUCHED_BOX) != 0;
        unvisited += (cell & CELL_UNVISITED) != 0;
        // Unvisited cells count here unless a moved box stands on them.
        unvisitedByBoxes += (cell & CELL_UNVISITED) != 0 && !movedBox;
        boxesOff += HasBox(cell) && !HasTarget(cell);
        emptyTargets += HasTarget(cell) && !HasBox(cell);
    }
    EXPECT_EQ(state.Untouched(), untouched);
    EXPECT_EQ(state.Unvisited(false), unvisited);
    EXPECT_EQ(state.Unvisited(true), unvisitedByBoxes);
    // With two boxes, one target and one box on it, boxesOff is 1 and emptyTargets is 0, so
    // remaining is min(1, 0) = 0, the solved case of the Solved test.
    EXPECT_EQ(level.remaining, std::min(boxesOff, emptyTargets));
    // The man's own cell must carry no walk-blocking bit.
    EXPECT_EQ((level.cells[static_cast<size_t>(level.man)] & CELL_WALK_BLOCKING), 0);
}

// Man, box, one free cell, then a wall: the first push right works and the second runs into the
// wall.
const std::vector<std::string> ONE_BOX_IN_A_ROW = {"#####", "#@$ #", "#####"};

// Box A stands right of the man at row 2, column 2 and box B below it at row 3, column 2, with
// free floor all round.
const std::vector<std::string> OPEN_ROOM = {
    "########", //
    "#      #", //
    "#@$    #", //
    "# $    #", //
    "#      #", //
    "########", //
};

// The third board starts with boxes already on targets.
const std::vector<std::vector<std::string>> RANDOM_PLAY_BOARDS = {
    {
        "#######", //
        "#  .  #", //
        "# $$$ #", //
        "#. @ .#", //
        "#     #", //
        "#######", //
    },
    {
        "########", //
        "#   #  #", //
        "# $ $ .#", //
        "#  @ $ #", //
        "#.  $  #", //
        "########", //
    },
    {
        "#########", //
        "#   *   #", //
        "# $ # . #", //
        "#@  *  $#", //
        "#.      #", //
        "#########", //
    },
};

} // namespace

// Counters are listed as pushes, moves, inlines, changes and sessions. In "rurd" box A is pushed
// right, the man walks up and right, then pushes A down: 2 pushes, 2 walking moves, 2 lines, 1 box
// and 2 sessions. In "rlrr" a walk away and back between two pushes of one line adds a session but
// no inline.
TEST(PlayState, CountersFollowPushesLinesChangesAndSessions) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::string letters;
        r_PlayCounters expected;
    };
    // "rd" pushes A right and then B down with no walk between: two boxes and two lines but one
    // session; "SwgV" uses letters of other sets and must count like "rurd".
    const Case cases[] = {
        {"one push", ONE_BOX_IN_A_ROW, "r", {1, 0, 1, 1, 1}},
        {"push into a wall is blocked", ONE_BOX_IN_A_ROW, "rr", {1, 0, 1, 1, 1}},
        {"same box, same direction", OPEN_ROOM, "rr", {2, 0, 1, 1, 1}},
        {"same box, then down after walking round", OPEN_ROOM, "rurd", {2, 2, 2, 1, 2}},
        {"box A then box B without a walk", OPEN_ROOM, "rd", {2, 0, 2, 2, 1}},
        {"walk away and push the same line again", OPEN_ROOM, "rlrr", {2, 2, 1, 1, 2}},
        {"walks only", OPEN_ROOM, "urrrdd", {0, 6, 0, 0, 0}},
        {"letters of every set", OPEN_ROOM, "SwgV", {2, 2, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(c.rows);
        game.Play(c.letters);
        EXPECT_EQ(game.state.Counters(), c.expected);
        ExpectCountsMatchBoard(game.state);
    }
}

// Each case plays some letters, then one more that must fail; the description before and after
// that letter, history included, must be identical.
TEST(PlayState, BlockedStepsChangeNothing) {
    struct Case {
        const char* name;
        std::string before;
        char letter;
        bool exactCase;
        E_STEP_RESULT expected;
    };
    const Case cases[] = {
        {"walk into a wall", "", 'l', false, STEP_BLOCKED},
        {"push against a wall", "r", 'r', false, STEP_BLOCKED},
        {"exact case: upper case into an empty cell", "u", 'R', true, STEP_BLOCKED},
        {"exact case: lower case into a box", "", 'r', true, STEP_BLOCKED},
        {"push against another box", "d", 'r', false, STEP_BLOCKED},
        {"not a move letter", "r", 'x', false, STEP_NOT_A_MOVE},
        {"a separator is not a move", "r", ' ', false, STEP_NOT_A_MOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Man at row 2, column 1 with a box to his right and a wall two cells past it; two more
        // boxes sit side by side in row 3, columns 2 and 3.
        Game game({
            "######", //
            "#    #", //
            "#@$ ##", //
            "# $$ #", //
            "######", //
        });
        game.Play(c.before);
        const std::string before = Describe(game.state);
        EXPECT_EQ(game.state.Step(c.letter, c.exactCase), c.expected);
        EXPECT_EQ(Describe(game.state), before);
    }
}

TEST(PlayState, HistoryRecordsCaseSetAndMarks) {
    struct Case {
        const char* name;
        std::string letters;
        bool exactCase;
        std::string history;
    };
    // Row: man, floor, box, floor, floor, wall.
    const std::vector<std::string> rows = {"#######", "#@ $  #", "#######"};
    // The man first walks onto the free cell and then pushes, so "Rr" without exact case records
    // the same bytes as "rR" with it: the case written follows what the step did.
    const Case cases[] = {
        {"case follows what happened", "Rr", false, "\xF2\xD3"},
        {"exact case keeps fitting letters", "rR", true, "\xF2\xD3"},
        {"third and fourth set letters stay in the third set", "gK", false, "\xEB\xC7"},
        {"second set letters stay plain", "sR", false, "\xF2\xD3"},
        {"incoming bit 7 is ignored", "\xF2\x52", false, "\xF2\xD3"},
        // The second push moves a box that has moved before, onto a cell the man had not used.
        {"second push: twin set without bit 7", "rRR", false, "\xF2\xD3S"},
        {"walking back over used cells: no marks", "rRRlr", false, "\xF2\xD3Slr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(rows);
        for (const char letter : c.letters) {
            // ASSERT ends a case at a failing step instead of comparing an unrelated history.
            ASSERT_EQ(game.state.Step(letter, c.exactCase), STEP_DONE);
        }
        EXPECT_EQ(game.state.History(), c.history);
        ExpectCountsMatchBoard(game.state);
    }
}

TEST(PlayState, UndoOfAPushRestoresTheLineOfThatBox) {
    Game game(OPEN_ROOM);
    game.Play("rr");
    EXPECT_EQ(game.state.Undo(), STEP_DONE);
    EXPECT_EQ(game.state.Counters(), (r_PlayCounters{1, 0, 1, 1, 1}));
    // LastPush is the pushed box's cell times 4 plus the direction: box A is back at Cell(2, 3)
    // after its one push to the right.
    EXPECT_EQ(game.state.LastPush(), game.Cell(2, 3) * 4 + DIR_RIGHT);
    // The undone push waits on the redo stack in the form the history stored, not as the letter
    // typed.
    EXPECT_EQ(game.state.RedoStack(), "S");
    // With the last push restored, pushing right again continues the same line: 2 pushes and still
    // 1 inline.
    game.Play("r");
    EXPECT_EQ(game.state.Counters(), (r_PlayCounters{2, 0, 1, 1, 1}));
}

// Each case marks one of the cells the undo would use; Undo must refuse, leave the description
// unchanged and put nothing on the redo stack.
TEST(PlayState, UndoIsBlockedByAnOccupiedOrMarkedCell) {
    struct Case {
        const char* name;
        int32_t row;
        int32_t column;
        uint8_t bits;
    };
    // After "ur" the man stands at row 1, column 2 and came from column 1.
    const Case cases[] = {
        {"box where the man came from", 1, 1, CELL_BOX},
        {"fill mark where the man came from", 1, 1, CELL_FILL_MARK},
        {"mark 4 where the man came from", 1, 1, CELL_MARK4},
        {"untouched mark on the man's cell", 1, 2, CELL_UNTOUCHED_BOX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(OPEN_ROOM);
        game.Play("ur");
        // Bits are set through Board() before the description is taken, so the comparison includes
        // them.
        game.Board().cells[static_cast<size_t>(game.Cell(c.row, c.column))] |= c.bits;
        const std::string before = Describe(game.state);
        EXPECT_EQ(game.state.Undo(), STEP_BLOCKED);
        EXPECT_EQ(Describe(game.state), before);
        EXPECT_TRUE(game.state.RedoStack().empty());
    }
    // With nothing played, Undo and Redo report STEP_NOTHING, not STEP_BLOCKED.
    Game empty(OPEN_ROOM);
    EXPECT_EQ(empty.state.Undo(), STEP_NOTHING);
    EXPECT_EQ(empty.state.Redo(false), STEP_NOTHING);
}

TEST(PlayState, MarkFourTravelsWithItsBoxAndBack) {
    Game game(OPEN_ROOM);
    const auto box = static_cast<size_t>(game.Cell(2, 2));
    game.Board().cells[box] |= CELL_MARK4;
    const std::string start = Describe(game.state);
    // The push carries the mark along with the box, and the undo must bring both back to the
    // description taken after the mark was set.
    game.Play("r");
    EXPECT_EQ(game.Board().cells[box] & CELL_MARK4, 0);
    EXPECT_NE(game.Board().cells[box + 1] & CELL_MARK4, 0);
    EXPECT_EQ(game.state.Undo(), STEP_DONE);
    EXPECT_EQ(Describe(game.state), start);
}

// The same board with every box on a target counts as unsolved before any push when atLeastOnePush
// is true and as solved when it is false.
TEST(PlayState, SolvedWhenNoBoxOrNoTargetIsLeftOver) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::string letters;
        bool atLeastOnePush;
        bool solvedBefore;
        bool solvedAfter;
    };
    const Case cases[] = {
        {"two boxes, one target", {"######", "#@$. #", "# $  #", "######"}, "r", true, false, true},
        {"one box, two targets", {"######", "#@$..#", "######"}, "r", true, false, true},
        {"all boxes on targets, a push required",
         {"######", "#@*.##", "######"},
         "r",
         true,
         false,
         true},
        {"all boxes on targets, no push required",
         {"######", "#@*.##", "######"},
         "",
         false,
         true,
         true},
        {"pushed off its target", {"######", "#@* ##", "######"}, "r", false, true, false},
        {"a man who can walk out never solves", {"####", "@$.#", "####"}, "r", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(c.rows);
        EXPECT_EQ(game.state.Solved(c.atLeastOnePush), c.solvedBefore);
        ASSERT_EQ(game.Play(c.letters), c.letters.empty() ? STEP_NOTHING : STEP_DONE);
        EXPECT_EQ(game.state.Solved(c.atLeastOnePush), c.solvedAfter);
    }
}

// After "rurd" there are 2 walks and 2 pushes: ShownMoves gives 2 without the option and 2 + 2 = 4
// with it, while the stored counters stay as they were.
TEST(PlayState, PushAddsMoveChangesOnlyTheShownMoves) {
    Game game(OPEN_ROOM);
    game.Play("rurd");
    const r_PlayCounters counters = game.state.Counters();
    EXPECT_EQ(game.state.ShownMoves(false), 2u);
    EXPECT_EQ(game.state.ShownMoves(true), 4u);
    EXPECT_EQ(game.state.Counters(), counters);
}

// The redo string is played from its last letter: in "Drur" box A is pushed right, the man walks
// up and right, then pushes A down. The walks in a new direction do not stop the run, but the down
// push does, after 3 steps. In "dR" the second step pushes box B, so stopOnBoxChange stops after
// 1.
TEST(PlayState, RunsStopBeforeABoxOrDirectionChange) {
    struct Case {
        const char* name;
        bool stopOnBoxChange;
        bool stopOnDirectionChange;
        std::string redo;   // played from the end
        size_t playedSteps; // steps done before the run stops
        E_STEP_RESULT stoppedBy;
    };
    const Case cases[] = {
        {"another box", true, false, "dR", 1, STEP_STOP_BEFORE},
        {"another box allowed", false, false, "dR", 2, STEP_DONE},
        {"another direction", false, true, "Drur", 3, STEP_STOP_BEFORE},
        {"same box, another direction allowed", true, false, "Drur", 4, STEP_DONE},
        {"same box and line", true, true, "RR", 2, STEP_DONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(OPEN_ROOM);
        // RedoStack returns a reference, so the steps to redo are written into it directly.
        game.state.RedoStack() = c.redo;
        r_StepRun run;
        run.stopOnBoxChange = c.stopOnBoxChange;
        run.stopOnDirectionChange = c.stopOnDirectionChange;
        const r_SegmentResult result = game.state.RedoSegment(false, &run);
        EXPECT_EQ(result.steps, c.playedSteps);
        EXPECT_EQ(result.last, c.stoppedBy);
        // The step that starts the next run is still there to be played.
        EXPECT_EQ(game.state.RedoStack(), c.redo.substr(0, c.redo.size() - c.playedSteps));
        // The plain form of the history must hold exactly one letter per played step.
        EXPECT_EQ(Plain(game.state.History()).size(), c.playedSteps);
        ExpectCountsMatchBoard(game.state);
    }
}

// "RRlldRurR" pushes A right twice, walks back and down, pushes B right, walks up and right and
// pushes A again: 4 pushes, 5 walks, 3 lines, 3 box changes (A, B, A) and 3 sessions.
TEST(PlayState, ReplayToTheEndWritesBoxChangesInTheThirdSet) {
    Game game(OPEN_ROOM);
    r_StepRun run;
    run.recordBoxChangeInThirdSet = true;
    for (const char letter : std::string("RRlldRurR")) {
        ASSERT_EQ(game.state.Step(letter, false, &run), STEP_DONE);
    }
    // Box A's first push is a box change; its second push keeps the letter that came in. Box B
    // and then box A again are box changes. Every push enters a cell a box stood on: twin sets.
    EXPECT_EQ(game.state.History(), "\xC7"
                                    "Sll\xE4\xC7"
                                    "urG");
    EXPECT_EQ(game.state.Counters(), (r_PlayCounters{4, 5, 3, 3, 3}));
}

// The history becomes "rr", a space, "ur", a tab and "dd"; only space and tab are accepted as
// separators.
TEST(PlayState, SegmentsUndoAndRedoUpToTheSeparators) {
    Game game(OPEN_ROOM);
    game.Play("rr");
    ASSERT_TRUE(game.state.AppendSeparator(' '));
    game.Play("ur");
    ASSERT_TRUE(game.state.AppendSeparator('\t'));
    game.Play("dd");
    EXPECT_FALSE(game.state.AppendSeparator('x'));
    const std::string full = game.state.History();
    const std::string end = Describe(game.state);

    // Each UndoSegment takes back the two steps after the last separator; after three calls the
    // history is empty, separators included.
    const size_t expectedUndo[] = {2, 2, 2};
    for (const size_t steps : expectedUndo) {
        const r_SegmentResult result = game.state.UndoSegment();
        EXPECT_EQ(result.steps, steps);
        EXPECT_EQ(result.last, STEP_DONE);
    }
    EXPECT_TRUE(game.state.History().empty());
    EXPECT_EQ(game.state.UndoSegment().last, STEP_NOTHING);

    // Redo also runs one segment at a time: the first brings back only the two steps before the
    // space.
    const r_SegmentResult first = game.state.RedoSegment(false);
    EXPECT_EQ(first.steps, 2u);
    EXPECT_EQ(game.state.History(), full.substr(0, 2));
    // The loop stops at the first result that is not STEP_DONE, after which history and state must
    // equal those from before the undos.
    while (game.state.RedoSegment(false).last == STEP_DONE) {
    }
    EXPECT_EQ(game.state.History(), full);
    EXPECT_EQ(Describe(game.state), end);
}

// Random letters from all eight sets, some with bit 7 set and some played with exact case, build a
// history with separators; every step is then undone and redone, and each snapshot must come back
// exactly.
TEST(PlayState, RandomPlayUndoesExactlyAndRedoesTheSameHistory) {
    const std::string letters = "lrudLRUDaswzASWZjkimJKIMfgtvFGTV";
    for (size_t board = 0; board < RANDOM_PLAY_BOARDS.size(); ++board) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "board " << board << " seed " << seed);
            // Seed and board index together fix the sequence, so each board and seed pair plays
            // the same letters on every run.
            std::mt19937 random(seed * 7919 + static_cast<uint32_t>(board));
            std::uniform_int_distribution<size_t> pick(0, letters.size() - 1);
            std::uniform_int_distribution<int> percent(0, 99);
            Game game(RANDOM_PLAY_BOARDS[board]);

            std::vector<std::string> snapshots{Describe(game.state)};
            for (int i = 0; i < 150; ++i) {
                if (percent(random) < 5) {
                    game.state.AppendSeparator(percent(random) < 50 ? ' ' : '\t');
                    // A separator is not an undoable step, so it replaces the latest snapshot: the
                    // state an Undo returns to includes it.
                    snapshots.back() = Describe(game.state);
                }
                char letter = letters[pick(random)];
                if (percent(random) < 30) {
                    letter = static_cast<char>(letter | 0x80);
                }
                // Only successful steps get a snapshot; blocked letters and non-moves change
                // nothing.
                if (game.state.Step(letter, percent(random) < 25) == STEP_DONE) {
                    snapshots.push_back(Describe(game.state));
                    ExpectCountsMatchBoard(game.state);
                }
            }
            const std::string history = game.state.History();

            // Undo walks back through the snapshots from the last one; index 0 is the start state.
            for (size_t i = snapshots.size() - 1; i > 0; --i) {
                ASSERT_EQ(game.state.Undo(), STEP_DONE);
                ASSERT_EQ(Describe(game.state), snapshots[i - 1]);
                ExpectCountsMatchBoard(game.state);
            }
            EXPECT_EQ(game.state.Undo(), STEP_NOTHING);
            // Once every step is undone, only separators may remain.
            EXPECT_EQ(game.state.History().find_first_not_of(" \t"), std::string::npos);

            for (size_t i = 1; i < snapshots.size(); ++i) {
                // Redoing as many steps as were undone must rebuild the same history bytes and the
                // same end state.
                ASSERT_EQ(game.state.Redo(true), STEP_DONE);
            }
            EXPECT_EQ(game.state.History(), history);
            EXPECT_EQ(Describe(game.state), snapshots.back());
        }
    }
}
