// The replay that measures and cleans a solution: its counters, its errors, the shortest walks
// that replace detours, and its agreement with the play state.

#include "bundled_solutions.h"
#include "core/cell.h"
#include "core/move_text.h"
#include "core/play_state.h"
#include "core/solution_replay.h"
#include "core/symmetry.h"
#include "level_test_support.h"
#include "played_counters.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Two boxes in a room; the targets are to the right of the boxes.
const std::vector<std::string> ROOM = {
    "#######", "#@    #", "# $ . #", "# $ . #", "#     #", "#######",
};

// One replay case: the moves going in, the flags, whether the replay succeeds and with which
// error, the moves it leaves in place and the counters it writes.
struct r_ReplayCase {
    const char* name;
    const char* moves;
    uint32_t flags;
    bool success;
    E_REPLAY_ERROR error;
    const char* output;
    r_SolutionCounters counters;
};

TEST(SolutionReplay, CountsCleansAndFailsAsTheCasesSay) {
    // Counters for "dRRlldRR" on ROOM, the third to seventh being pushes, moves, inlines, changes
    // and sessions: the man walks down, pushes the upper box twice onto its target, walks left
    // twice and down, and pushes the lower box twice, so 4 pushes, 4 walks, 2 lines, 2 boxes and 2
    // sessions.
    const r_SolutionCounters solved{29, 1, 4, 4, 2, 2, 2};
    // In "dRRddlluRR" the six-step walk between the boxes is cut to "lld" unless
    // REPLAY_KEEP_LATER_WALKS keeps it, which then counts 6 moves.
    const r_ReplayCase cases[] = {
        {"plain solution", "dRRlldRR", 0, true, REPLAY_OK, "dRRlldRR", solved},
        {"extra walks after the solving push are dropped", "dRRlldRRllll", 0, true, REPLAY_OK,
         "dRRlldRR", solved},
        {"a detour before the first push becomes the shortest walk", "rrlldRRlldRR", 0, true,
         REPLAY_OK, "dRRlldRR", solved},
        {"a later detour becomes the shortest walk", "dRRddlluRR", 0, true, REPLAY_OK, "dRRlldRR",
         solved},
        {"0x0800 keeps the later detour",
         "dRRddlluRR",
         REPLAY_KEEP_LATER_WALKS,
         true,
         REPLAY_OK,
         "dRRddlluRR",
         {29, 1, 4, 6, 2, 2, 2}},
        {"two-step walks stay, and a walk between two pushes of a line starts a session",
         "dRudRlldRR",
         0,
         true,
         REPLAY_OK,
         "dRudRlldRR",
         {29, 1, 4, 6, 2, 2, 3}},
        {"other letter sets keep their set", "mKKjjmKK", 0, true, REPLAY_OK, "mKKjjmKK", solved},
        {"step into a wall", "u", 0, false, REPLAY_NOT_A_STEP, "", {}},
        {"not a move letter", "dx", 0, false, REPLAY_NOT_A_STEP, "d", {0, 0, 0, 1, 0, 0, 0}},
        {"exact case: push letter onto a free cell",
         "D",
         REPLAY_EXACT_CASE,
         false,
         REPLAY_PUSH_LETTER_WALKS,
         "",
         {}},
        {"exact case: walk letter into a box",
         "dr",
         REPLAY_EXACT_CASE,
         false,
         REPLAY_WALK_LETTER_PUSHES,
         "d",
         {0, 0, 0, 1, 0, 0, 0}},
        {"push against a wall",
         "dRRRR",
         0,
         false,
         REPLAY_PUSH_BLOCKED,
         "dRRR",
         {29, 1, 3, 1, 1, 1, 1}},
        {"not solved at the end: the last walk stays as played",
         "dRlur",
         0,
         false,
         REPLAY_OK,
         "dRlur",
         {29, 1, 1, 4, 1, 1, 1}},
    };
    // A fresh level per case; the replay rewrites moves in place, so a failing case keeps only
    // what was played before the failing letter, as "dx" leaves "d".
    for (const r_ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = level_test::BuiltLevel(ROOM);
        std::string moves = c.moves;
        r_SolutionCounters counters;
        const r_ReplayOutcome outcome = ReplayWithCounters(*level, moves, &counters, c.flags);
        EXPECT_EQ(outcome.success, c.success);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(moves, c.output);
        EXPECT_EQ(counters, c.counters);
    }
}

TEST(SolutionReplay, FailureReportsTheLetterAndWhatWasPlayedBeforeIt) {
    auto level = level_test::BuiltLevel(ROOM);
    std::string moves = "dRRRR";
    r_SolutionCounters counters{1, 2, 3, 4, 5, 6, 7};
    // failedAt is the index of the failing letter: d is 0, and the fourth R, which would push the
    // box into the wall, is 4. The counters still record the 3 pushes and 1 walk before it.
    EXPECT_EQ(ReplayWithCounters(*level, moves, &counters, 0).failedAt, 4u);
    EXPECT_EQ(counters, (r_SolutionCounters{29, 1, 3, 1, 1, 1, 1}));

    moves = "dRRRR";
    counters = {1, 2, 3, 4, 5, 6, 7};
    // With REPLAY_STOP_AT_SKIP and these further arguments, a failing replay leaves the counters
    // passed in as they were.
    EXPECT_FALSE(ReplayWithCounters(*level, moves, &counters, REPLAY_STOP_AT_SKIP, -1, 10).success);
    EXPECT_EQ(counters, (r_SolutionCounters{1, 2, 3, 4, 5, 6, 7}));
}

TEST(SolutionReplay, StopAtSkipMeasuresTheFirstWalkAndKeepsTheRest) {
    auto level = level_test::BuiltLevel(ROOM);
    std::string moves = "rrlldRRlldRR";
    // The pushes, inlines, changes and sessions passed in come back unchanged; the first two
    // fields are written and moves goes from 10 to 11, while the moves string loses its detour
    // before the first push.
    r_SolutionCounters counters{0, 0, 4, 10, 2, 2, 2};
    const r_ReplayOutcome outcome =
        ReplayWithCounters(*level, moves, &counters, REPLAY_STOP_AT_SKIP | REPLAY_KEEP_REST);
    EXPECT_TRUE(outcome.success);
    EXPECT_FALSE(outcome.solved);
    EXPECT_EQ(moves, "dRRlldRR");
    EXPECT_EQ(counters, (r_SolutionCounters{29, 1, 4, 11, 2, 2, 2}));
}

// A level with more boxes than targets is solved once every target holds a box.
TEST(SolutionReplay, MoreBoxesThanTargetsIsSolvedWhenEveryTargetIsUsed) {
    // "RR" puts the upper box on the only target, which counts as solved, so the trailing walk
    // "ll" is dropped.
    auto level = level_test::BuiltLevel({"#######", "#@$ . #", "#  $  #", "#######"});
    std::string moves = "RRll";
    r_SolutionCounters counters;
    const r_ReplayOutcome outcome = ReplayWithCounters(*level, moves, &counters, 0);
    EXPECT_TRUE(outcome.solved);
    EXPECT_EQ(moves, "RR");
    EXPECT_EQ(counters.pushes, 2u);
}

// A random walk that the man can take from where he stands and come back along.
std::string RoundTrip(const c_PlayState& play, std::mt19937& random) {
    const c_SqrTrovaskLevel& board = *play.Level();
    std::string walk;
    int32_t man = board.man;
    for (int step = 0; step < 12; ++step) {
        const auto direction = static_cast<E_DIRECTION>(random() % 4);
        const int32_t next = man + DirectionOffset(direction, board.width);
        if ((board.cells[static_cast<size_t>(next)] & (CELL_WALL | CELL_BOX)) == 0) {
            walk += MoveLetter(LETTERS_PLAIN, direction, false);
            man = next;
        }
    }
    return walk + ReverseWalk(walk);
}

TEST(SolutionReplay, AgreesWithThePlayStateOnBundledSolutionsWithAndWithoutDetours) {
    c_TrovaskCollection collection;
    ASSERT_TRUE(ReadCollectionFromFile(collection, bundled_solutions::COLLECTION_PATH, {}));
    const auto solutions = bundled_solutions::ReadSolutions();
    // A fixed seed makes the detours the same on every run.
    std::mt19937 random(15);
    for (int32_t index = 0; index < collection.SlotCount(); ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        c_SqrTrovaskLevel& level = *collection.levels[static_cast<size_t>(index)];
        const std::string& solution = solutions.at(index + 1);

        // The bundled solutions walk the shortest way already: the replay keeps them.
        std::string replayed = solution;
        r_SolutionCounters counters;
        ASSERT_TRUE(ReplayWithCounters(level, replayed, &counters, 0).solved);
        const std::optional<r_PlayCounters> played = PlayedCounters(level, solution);
        ASSERT_TRUE(played);
        EXPECT_EQ(replayed, solution);
        // The five counters kept by both the replay and the play state must agree.
        EXPECT_EQ((r_PlayCounters{counters.pushes, counters.moves, counters.inlines,
                                  counters.changes, counters.sessions}),
                  *played);

        // Round trips put in before the first push and in the middle are taken out again.
        c_PlayState play;
        play.Reset(level.MakePlayCopy(0));
        std::string detoured = RoundTrip(play, random);
        const size_t middle = solution.size() / 2;
        // The play state follows the first half of the solution, so the second round trip starts
        // from where the man stands at that point.
        for (size_t letter = 0; letter < middle; ++letter) {
            play.Step(solution[letter], false);
        }
        // Detoured moves: a round trip, the first half, another round trip, then the second half.
        detoured += solution.substr(0, middle) + RoundTrip(play, random) + solution.substr(middle);
        r_SolutionCounters detouredCounters;
        ASSERT_TRUE(ReplayWithCounters(level, detoured, &detouredCounters, 0).solved);
        // The shortest walks found may differ from the solution's own, never in length.
        EXPECT_EQ(detouredCounters, counters);
        // Equal length means both round trips were removed entirely.
        EXPECT_EQ(detoured.size(), solution.size());
        EXPECT_EQ(PlayedCounters(level, detoured), played);
    }
}

} // namespace
