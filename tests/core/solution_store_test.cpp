// Solution records in the normalised orientation, their order, and the store that keeps the best
// of them per measure and per man position.

#include "bundled_solutions.h"
#include "core/packed_moves.h"
#include "core/path_search.h"
#include "core/play_state.h"
#include "core/solution_replay.h"
#include "core/solution_store.h"
#include "core/symmetry.h"
#include "level_forms.h"
#include "level_test_support.h"
#include "played_counters.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"

#include <gtest/gtest.h>

namespace {

// A shared record with the given counters and the moves packed; the store tests compare these
// pointers and their use counts.
std::shared_ptr<c_TrovaskSolution> Record(r_SolutionCounters counters, std::string_view moves) {
    auto record = std::make_shared<c_TrovaskSolution>();
    record->counters = counters;
    record->packedMoves = std::make_shared<const std::vector<uint8_t>>(PackMoves(moves));
    return record;
}

// The first two counter fields stay zero; only the five measures are set.
r_SolutionCounters Measures(uint32_t pushes, uint32_t moves, uint32_t inlines, uint32_t changes,
                            uint32_t sessions) {
    return {0, 0, pushes, moves, inlines, changes, sessions};
}

// Each bundled solution is turned into every orientation of its level and stored there; all
// orientations must give the same packed bytes and counters, and the moves read back on each
// turned level must solve it.
TEST(SolutionRecord, EveryOrientationStoresOneNormalisedFormThatSolvesEachOrientation) {
    c_TrovaskCollection collection;
    ASSERT_EQ(ReadCollectionFromFile(collection, bundled_solutions::COLLECTION_PATH, {}),
              E_COLLECTION_FILE::read);
    const auto solutions = bundled_solutions::ReadSolutions();
    for (int32_t index = 0; index < collection.SlotCount(); ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        const c_SqrTrovaskLevel& original = *collection.levels[static_cast<size_t>(index)];
        const std::vector<std::string> rows = level_forms::RowsOfLevel(original);
        const std::string& solution = solutions.at(index + 1);
        std::optional<c_TrovaskSolution> first;
        std::optional<r_PlayCounters> firstPlayed;
        for (uint8_t t = 0; t < TRANSFORMATION_COUNT; ++t) {
            SCOPED_TRACE("t " + std::to_string(t));
            auto turned = level_test::BuiltLevel(
                t == 1 ? level_forms::DoubledFrame(level_forms::TransformedRows(rows, t))
                       : level_forms::TransformedRows(rows, t));
            c_TrovaskSolution record;
            ASSERT_TRUE(StoreMovesIntoSolution(*turned, record, TransformMoves(solution, t),
                                               nullptr, true, {}));
            const std::optional<std::string> back = SolutionMovesOnLevel(*turned, record);
            ASSERT_TRUE(back);
            const std::optional<r_PlayCounters> played = PlayedCounters(*turned, *back);
            ASSERT_TRUE(played);
            // The first orientation is the reference for all later ones.
            if (!first) {
                first = record;
                firstPlayed = played;
                continue;
            }
            EXPECT_TRUE(std::ranges::equal(record.PackedBytes(), first->PackedBytes()));
            EXPECT_EQ(record.counters, first->counters);
            // On a symmetric board the man of another orientation may start at the mirror
            // image of his cell, with another walk to the first push; the pushes are the same.
            EXPECT_EQ(played->pushes, firstPlayed->pushes);
            EXPECT_EQ(played->inlines, firstPlayed->inlines);
            EXPECT_EQ(played->changes, firstPlayed->changes);
            EXPECT_EQ(played->sessions, firstPlayed->sessions);
        }
        // The stored pushes and inlines equal those the play state counts for the moves read back.
        EXPECT_EQ(first->counters.pushes, firstPlayed->pushes);
        EXPECT_EQ(first->counters.inlines, firstPlayed->inlines);
    }
}

// The man starts in the middle of his area; the canonical man cell is its first cell.
const std::vector<std::string> ROOM = {
    "#######", "#     #", "# $ . #", "# $@. #", "#     #", "#######",
};

// Storing the same moves again, with the counters already found, must give the same counters.
TEST(SolutionRecord, KnownCountersMeasureOnlyTheWalkBeforeTheFirstPushAgain) {
    auto level = level_test::BuiltLevel(ROOM);
    c_TrovaskSolution cleaned;
    ASSERT_TRUE(StoreMovesIntoSolution(*level, cleaned, "dlluRRlluRR", nullptr, true, {}));
    c_TrovaskSolution known;
    known.packedMoves = cleaned.packedMoves;
    ASSERT_TRUE(StoreMovesIntoSolution(*level, known, "dlluRRlluRR", &cleaned.counters, false, {}));
    EXPECT_EQ(known.counters, cleaned.counters);
    // shared_ptr equality compares addresses, so this holds only if the second store leaves the
    // packed moves object it was given in place.
    EXPECT_EQ(known.packedMoves, cleaned.packedMoves);
}

// The stored walk starts at the canonical man cell, a step from the man's cell here: played on
// the level, the moves do not step there and back before the first push.
TEST(SolutionRecord, MovesOnTheLevelTakeNoStepThereAndBack) {
    auto level = level_test::BuiltLevel(
        {"########", "#      #", "#@$    #", "#      #", "#   .  #", "#      #", "########"});
    c_TrovaskSolution record;
    ASSERT_TRUE(StoreMovesIntoSolution(*level, record, "RRurDD", nullptr, true, {}));
    // "RRurDD" pushes the box right twice, walks round it and pushes it down twice onto the
    // target; the moves read back must match letter for letter.
    EXPECT_EQ(SolutionMovesOnLevel(*level, record), "RRurDD");
}

TEST(SolutionRecord, AFailedStoreReportsTheErrorAndKeepsTheRecord) {
    auto level = level_test::BuiltLevel(ROOM);
    auto record = Record(Measures(1, 2, 3, 4, 5), "lR");
    const c_TrovaskSolution before = *record;
    std::vector<std::string> messages;
    const auto report = [&](std::string_view message) { messages.emplace_back(message); };
    // "uuuu" runs the man from row 3 into the top wall on the third step, so the store fails and
    // reports once.
    EXPECT_FALSE(StoreMovesIntoSolution(*level, *record, "uuuu", nullptr, true, report));
    EXPECT_EQ(messages, std::vector<std::string>{"Internal error during optimize!\nPlease report "
                                                 "to author!"});
    // Counters and the packed moves pointer are both unchanged after the failure.
    EXPECT_EQ(record->counters, before.counters);
    EXPECT_EQ(record->packedMoves, before.packedMoves);
}

// The man's first step out of his dead end is forced and already solves the level: the
// normalised board has nothing left to play, yet the solution is stored with its measures.
TEST(SolutionRecord, ALevelSolvedByTheForcedStepsIsStoredWithoutMoves) {
    auto level = level_test::BuiltLevel({"#####", "#@$.#", "#####"});
    c_TrovaskSolution record;
    ASSERT_TRUE(StoreMovesIntoSolution(*level, record, "R", nullptr, true, {}));
    EXPECT_EQ(record.counters, (r_SolutionCounters{-1, 0, 1, 0, 1, 1, 1}));
    EXPECT_EQ(record.PackedLength(), 0);
    // "l" walks into the left wall and cannot be stored.
    EXPECT_FALSE(StoreMovesIntoSolution(*level, record, "l", nullptr, true, {}));
}

// A positive result means the first record is better: 10 pushes beat 20, and by moves alone 20
// beats 25. With the fifth argument true the pushes are added to the moves, 35 against 40, and the
// first wins.
TEST(SolutionCompare, MeasureFirstThenTheOtherMeasuresThenThePackedMoves) {
    const auto fewerPushes = Record(Measures(10, 25, 5, 5, 5), "lR");
    const auto fewerMoves = Record(Measures(20, 20, 5, 5, 5), "lR");
    // By moves alone the second is better; counted with its pushes, the first.
    EXPECT_LT(CompareSolutions(MEASURE_MOVES, *fewerPushes, *fewerMoves, false, false), 0);
    EXPECT_GT(CompareSolutions(MEASURE_MOVES, *fewerPushes, *fewerMoves, false, true), 0);
    EXPECT_GT(CompareSolutions(MEASURE_PUSHES, *fewerPushes, *fewerMoves, false, false), 0);
    // Equal in the measure: the other measures in order decide.
    const auto fewerChanges = Record(Measures(10, 25, 5, 4, 9), "lR");
    // Inlines tie at 5, pushes at 10 and moves at 25; then 4 changes beat 5 even though 9 sessions
    // lose to 5, so changes are compared before sessions.
    EXPECT_LT(CompareSolutions(MEASURE_INLINES, *fewerPushes, *fewerChanges, false, false), 0);

    const auto shorter = Record(Measures(10, 25, 5, 5, 5), "rR");
    const auto longer = Record(Measures(10, 25, 5, 5, 5), "lRlR");
    const auto smallerBytes = Record(Measures(10, 25, 5, 5, 5), "lR");
    // With all measures equal, the shorter packed moves win; between two of the same length, "lR"
    // wins over "rR".
    EXPECT_GT(CompareSolutions(MEASURE_PUSHES, *shorter, *longer, false, false), 0);
    EXPECT_GT(CompareSolutions(MEASURE_PUSHES, *smallerBytes, *shorter, false, false), 0);
    // With the fourth argument set the packed moves are left out, so equal measures compare equal.
    EXPECT_EQ(CompareSolutions(MEASURE_PUSHES, *shorter, *longer, true, false), 0);
    // Same measures and same moves compare equal.
    EXPECT_EQ(CompareSolutions(MEASURE_PUSHES, *smallerBytes, *fewerPushes, false, false), 0);
}

// The same preserved count for every measure.
r_RetentionCounts Keep(int32_t count) {
    r_RetentionCounts counts;
    counts.preserved.fill(count);
    return counts;
}

TEST(SolutionStore, SameMovesTwiceGiveOneEntryAndEqualMeasuresWithOtherMovesBoth) {
    c_SolutionStore store;
    // The same measures and moves a second time are refused, and one entry remains.
    EXPECT_TRUE(store.Add(Record(Measures(4, 10, 2, 2, 2), "rRdR"), {}, Keep(2)));
    EXPECT_FALSE(store.Add(Record(Measures(4, 10, 2, 2, 2), "rRdR"), {}, Keep(2)));
    EXPECT_EQ(store.All().size(), 1u);
    EXPECT_EQ(store.Best(MEASURE_MOVES).size(), 1u);
    // Equal measures with other moves count as a second solution; with room for two, every best
    // list holds both.
    EXPECT_TRUE(store.Add(Record(Measures(4, 10, 2, 2, 2), "dRrR"), {}, Keep(2)));
    EXPECT_EQ(store.All().size(), 2u);
    for (int measure = 0; measure < MEASURE_COUNT; ++measure) {
        EXPECT_EQ(store.Best(static_cast<E_MEASURE>(measure)).size(), 2u);
    }
}

TEST(SolutionStore, EachListKeepsItsPreservedCountAndRecordsNoListHoldsLeave) {
    c_SolutionStore store;
    const auto byPushes = Record(Measures(100, 300, 9, 9, 9), "lR");
    const auto byMoves = Record(Measures(120, 250, 9, 9, 9), "rL");
    EXPECT_TRUE(store.Add(byPushes, {}, Keep(1)));
    EXPECT_TRUE(store.Add(byMoves, {}, Keep(1)));
    // Worse than a kept record in every measure, the third fits in no list and is refused.
    EXPECT_FALSE(store.Add(Record(Measures(130, 310, 9, 9, 9), "uD"), {}, Keep(1)));
    ASSERT_EQ(store.All().size(), 2u);
    EXPECT_EQ(store.Best(MEASURE_PUSHES).front(), byPushes);
    EXPECT_EQ(store.Best(MEASURE_MOVES).front(), byMoves);

    // Better in every measure: both earlier ones lose every list and leave the store.
    const auto best = Record(Measures(90, 200, 8, 8, 8), "dU");
    EXPECT_TRUE(store.Add(best, {}, Keep(1)));
    EXPECT_EQ(store.All(), t_SolutionList{best});
    // A use count of 1 means only the test's own pointer still refers to byPushes.
    EXPECT_EQ(byPushes.use_count(), 1);

    r_RetentionCounts onlyPushes = Keep(0);
    onlyPushes.preserved[MEASURE_PUSHES] = 3;
    c_SolutionStore pushesOnly;
    pushesOnly.Add(byMoves, {}, onlyPushes);
    pushesOnly.Add(byPushes, {}, onlyPushes);
    // With room for three by pushes only, both records stay in that list, 100 pushes ahead of 120,
    // and the moves list keeps none.
    EXPECT_EQ(pushesOnly.Best(MEASURE_PUSHES), (t_SolutionList{byPushes, byMoves}));
    EXPECT_TRUE(pushesOnly.Best(MEASURE_MOVES).empty());
}

TEST(SolutionStore, PushAddsMoveDecidesTheBestByMoves) {
    const auto fewerPushes = Record(Measures(10, 25, 5, 5, 5), "lR");
    const auto fewerMoves = Record(Measures(20, 20, 5, 5, 5), "rL");
    for (const bool pushAddsMove : {false, true}) {
        r_RetentionCounts counts = Keep(1);
        counts.pushAddsMove = pushAddsMove;
        c_SolutionStore store;
        store.Add(fewerMoves, {}, counts);
        store.Add(fewerPushes, {}, counts);
        // Without the option 20 moves beat 25; with pushes added, 10 + 25 = 35 beats 20 + 20 = 40.
        EXPECT_EQ(store.Best(MEASURE_MOVES).front(), pushAddsMove ? fewerPushes : fewerMoves);
    }
}

TEST(SolutionStore, ManPositionsCountTheSameMovesFromTheirCell) {
    auto level = level_test::BuiltLevel(ROOM);
    auto record = std::make_shared<c_TrovaskSolution>();
    ASSERT_TRUE(StoreMovesIntoSolution(*level, *record, "dlluRRlluRR", nullptr, true, {}));
    const r_NormalisedForm& form = level->Normalised();
    const std::optional<r_Board> framed = FramedNormalisedBoard(*level);
    ASSERT_TRUE(framed);
    // The last free cell of the normalised board, the farthest from the canonical one.
    int32_t elsewhere = form.width * form.height - 1;
    // Steps back from the last index of the normalised board until the framed cell there has none
    // of the tested bits set.
    while ((framed->cells[static_cast<size_t>(FramedIndex(elsewhere, form.width))] & 0x30) != 0) {
        --elsewhere;
    }
    // Three man positions give three lists; a negative index names no cell, and its list is
    // expected to stay empty.
    level->manPositions = {form.canonicalManCell, elsewhere, -5};
    EXPECT_TRUE(AddToStore(*level, record, Keep(1)));
    ASSERT_EQ(level->SolutionStore().ManPositionLists(), 3u);
    EXPECT_TRUE(level->SolutionStore().ForManPosition(2).empty());

    const auto& fromCanonical = level->SolutionStore().ForManPosition(0);
    ASSERT_EQ(fromCanonical.size(), 1u);
    EXPECT_EQ(fromCanonical.front()->counters, record->counters);
    // The canonical list holds the record's own packed moves object, not an equal copy.
    EXPECT_EQ(fromCanonical.front()->packedMoves, record->packedMoves);

    // The replay from that cell, with a walk to the canonical cell in front, gives the same.
    const auto& fromElsewhere = level->SolutionStore().ForManPosition(1);
    ASSERT_EQ(fromElsewhere.size(), 1u);
    // The entry for the other cell points back through sameAs to the record it was derived from.
    EXPECT_EQ(fromElsewhere.front()->sameAs, record);
    std::string moves;
    c_PathSearch search;
    // The walk from that cell to the canonical one is written into moves first, and the stored
    // moves follow it.
    ASSERT_GT(search.WalkTo(framed->cells, framed->width, FramedIndex(elsewhere, form.width),
                            FramedIndex(form.canonicalManCell, form.width), moves),
              0);
    moves += *UnpackMoves(record->PackedBytes(), 0);
    r_SolutionCounters replayed;
    ASSERT_TRUE(
        ReplayWithCounters(*level, moves, &replayed, REPLAY_NORMALISED_BOARD, elsewhere).solved);
    EXPECT_EQ(fromElsewhere.front()->counters, replayed);
}

} // namespace
