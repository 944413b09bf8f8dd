// The collection the game opens on its first start must be playable from end to end: every level
// is read, passes validation, has a title, and its solution kept beside the tests (written by
// tools/trovask_solver.py) solves it when played step by step through the play state.

#include "bundled_solutions.h"
#include "core/level_validation.h"
#include "core/play_state.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"
#include "storage/stream.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

using bundled_solutions::COLLECTION_PATH;
using bundled_solutions::ReadSolutions;
using bundled_solutions::SOLUTIONS_PATH;

struct BundledCollection : testing::Test {
    void SetUp() override {
        c_DiskFile file;
        ASSERT_TRUE(file.Open(COLLECTION_PATH, OPEN_READ)) << COLLECTION_PATH;
        ReadCollection(collection, file);
        ASSERT_FALSE(collection.levels.empty());
    }

    c_TrovaskCollection collection;
};

TEST_F(BundledCollection, HeaderNamesTheCollectionAndEveryLevelHasItsOwnTitle) {
    EXPECT_EQ(collection.title, "Original Remixed");
    EXPECT_EQ(collection.author, "Drevalon team");

    std::set<std::string> titles;
    for (int32_t index = 0; index < collection.SlotCount(); ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        const c_SqrTrovaskLevel* level = collection.Level(index);
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->title.empty());
        EXPECT_TRUE(titles.insert(level->title).second) << "title used twice: " << level->title;
    }
}

TEST_F(BundledCollection, EveryStoredSolutionSolvesItsLevelStepByStep) {
    const std::map<int32_t, std::string> solutions = ReadSolutions();
    ASSERT_FALSE(solutions.empty()) << SOLUTIONS_PATH;
    EXPECT_EQ(solutions.count(0), 0u) << "malformed or repeated line in " << SOLUTIONS_PATH;
    EXPECT_EQ(solutions.size(), collection.levels.size());

    for (int32_t index = 0; index < collection.SlotCount(); ++index) {
        c_SqrTrovaskLevel* level = collection.Level(index);
        ASSERT_NE(level, nullptr);
        SCOPED_TRACE("level " + std::to_string(index + 1) + " \"" + level->title + "\"");
        EXPECT_TRUE(ValidateLevel(*level, true).Playable());

        ASSERT_EQ(solutions.count(index + 1), 1u) << "no stored solution";
        const std::string& moves = solutions.at(index + 1);

        c_PlayState play;
        play.Reset(level->MakePlayCopy(0));
        EXPECT_FALSE(play.Solved(false)) << "solved before the first step";
        // Exact case: a stored walk must not push and a stored push must move a box.
        for (size_t step = 0; step < moves.size(); ++step) {
            ASSERT_EQ(static_cast<int>(play.Step(moves[step], true)), static_cast<int>(STEP_DONE))
                << "step " << step + 1 << " '" << moves[step] << "'";
        }
        EXPECT_TRUE(play.Solved(true));
        const auto pushes = std::count_if(
            moves.begin(), moves.end(), [](char letter) { return letter >= 'A' && letter <= 'Z'; });
        EXPECT_EQ(play.Counters().pushes, static_cast<uint32_t>(pushes));
        EXPECT_EQ(play.Counters().moves, static_cast<uint32_t>(moves.size() - pushes));
    }
}

} // namespace
