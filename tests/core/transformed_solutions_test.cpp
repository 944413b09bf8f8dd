// A solution found on a turned or mirrored board fits the level as stored once its moves are
// transformed back, and the turned level keeps the hash code of the original.

#include "bundled_solutions.h"
#include "core/move_text.h"
#include "core/normalised_level.h"
#include "core/play_state.h"
#include "level_forms.h"
#include "level_test_support.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"

#include <gtest/gtest.h>

namespace {

// Plays the moves with exact case; true when every step is played and the level is solved.
bool Solves(c_TrovaskLevel& level, std::string_view moves, std::string* history = nullptr) {
    c_PlayState play;
    play.Reset(level.MakePlayCopy(0));
    for (const char letter : moves) {
        if (play.Step(letter, true) != STEP_DONE) {
            return false;
        }
    }
    if (history != nullptr) {
        *history = play.History();
        PlainMoves(*history);
    }
    return play.Solved(true);
}

TEST(TransformedSolutions, BundledSolutionsSolveEveryOrientationAndComeBack) {
    c_TrovaskCollection collection;
    ASSERT_TRUE(ReadCollectionFromFile(collection, bundled_solutions::COLLECTION_PATH, {}));
    const auto solutions = bundled_solutions::ReadSolutions();
    ASSERT_EQ(solutions.size(), collection.levels.size());

    for (int32_t index = 0; index < collection.SlotCount(); ++index) {
        c_SqrTrovaskLevel& level = *collection.levels[static_cast<size_t>(index)];
        SCOPED_TRACE("level " + std::to_string(index + 1));
        const std::string& solution = solutions.at(index + 1);
        const std::vector<std::string> rows = level_forms::RowsOfLevel(level);
        for (uint8_t t = 0; t < TRANSFORMATION_COUNT; ++t) {
            auto turned = level_test::BuiltLevel(level_forms::TransformedRows(rows, t));
            std::string played;
            ASSERT_TRUE(Solves(*turned, TransformMoves(solution, t), &played)) << "t " << int{t};
            const std::string back = TransformMovesBack(played, t);
            EXPECT_EQ(back, solution);
            EXPECT_TRUE(Solves(level, back)) << "t " << int{t};
            EXPECT_EQ(LevelHashCode(*turned), LevelHashCode(level)) << "t " << int{t};
        }
    }
}

} // namespace
