// Two running copies of the game adding solutions to one player file, and a copy killed while it
// adds them: no solution whose add returned is lost, and the file stays sound.

#include "core/level_test_support.h"
#include "core/packed_moves.h"
#include "killed_child.h"
#include "storage/trov_file_check.h"
#include "storage/trov_solutions.h"
#include "temp_folder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A room with the box k + 1 cells before its target; "r" and k + 1 pushes right solve it. Every
// k gives a level of its own.
std::unique_ptr<c_SqrTrovaskLevel> Room(int k) {
    const std::string wall(static_cast<size_t>(k) + 6, '#');
    const std::string space(static_cast<size_t>(k), ' ');
    return level_test::BuiltLevel({wall, "#@ $" + space + ".#", "#  " + space + "  #", wall});
}

std::shared_ptr<c_TrovaskSolution> RoomSolution(c_SqrTrovaskLevel& level, int k) {
    auto solution = std::make_shared<c_TrovaskSolution>();
    const std::string moves = "r" + std::string(static_cast<size_t>(k) + 1, 'R');
    return StoreMovesIntoSolution(level, *solution, moves, nullptr, true, {}) ? solution : nullptr;
}

// A record with made-up measures: only its place in the lists matters here.
std::shared_ptr<c_TrovaskSolution> Numbered(uint32_t pushes) {
    auto solution = std::make_shared<c_TrovaskSolution>();
    solution->counters = {0, 0, pushes, pushes, 1, 1, 1};
    solution->packedMoves = std::make_shared<const std::vector<uint8_t>>(
        PackMoves(std::string(pushes % 50 + 1, 'r') + "U"));
    return solution;
}

r_RetentionCounts Counts(int32_t each) {
    r_RetentionCounts counts;
    counts.preserved.fill(each);
    return counts;
}

// Adds rooms first, first + 2, ... and numbered solutions to one shared level; true when
// every add returned true.
bool AddMany(const std::string& path, int first) {
    c_TrovFile file;
    if (file.Open(path, TROV_OPEN) != TROV_OPEN_OK) {
        return false;
    }
    const r_RetentionCounts counts = Counts(1000);
    bool all = true;
    auto shared = Room(0);
    for (int i = 0; i < 100; ++i) {
        const int k = first + 2 * i + 1;
        auto level = Room(k);
        all = AddSolution(file, *level, counts, RoomSolution(*level, k)) && all;
        all = AddSolution(file, *shared, counts, Numbered(static_cast<uint32_t>(100 + k))) && all;
    }
    return all;
}

TEST(PlayerFileSharing, TwoCopiesAddingAtOnceLoseNothing) {
    TempFolder folder;
    const std::string path = folder.File("shared.TrovInfo");
    {
        c_TrovFile file;
        ASSERT_EQ(file.Create(path), TROV_OPEN_OK);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(AddMany(path, 1) ? 0 : 1);
    }
    const bool parentAddedAll = AddMany(path, 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(parentAddedAll);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "every add of the other copy returned true";

    c_TrovFile file;
    ASSERT_EQ(file.Open(path, TROV_OPEN), TROV_OPEN_OK);
    const r_RetentionCounts counts = Counts(1000);
    auto shared = Room(0);
    ASSERT_TRUE(LoadSolutions(file, *shared, counts));
    EXPECT_EQ(shared->SolutionStore().All().size(), 200u);
    for (int k = 1; k <= 200; ++k) {
        auto level = Room(k);
        EXPECT_TRUE(LoadSolutions(file, *level, counts)) << k;
        EXPECT_EQ(level->SolutionStore().All().size(), 1u) << k;
    }
}

// The child adds room after room and reports each add that returned true; it is killed
// at a random moment, again and again.
TEST(PlayerFileSharing, AKilledCopyLosesNoSolutionWhoseAddReturned) {
    TempFolder folder;
    const std::string path = folder.File("killed.TrovInfo");
    {
        c_TrovFile file;
        ASSERT_EQ(file.Create(path), TROV_OPEN_OK);
    }
    std::mt19937 random(1717);
    int next = 1;
    for (int round = 0; round < 12; ++round) {
        const auto addRooms = [&](int reportTo) {
            c_TrovFile file;
            if (file.Open(path, TROV_OPEN) != TROV_OPEN_OK) {
                _exit(1);
            }
            for (int k = next;; ++k) {
                auto level = Room(k);
                if (AddSolution(file, *level, Counts(10), RoomSolution(*level, k)) &&
                    !ReportStep(reportTo, static_cast<uint32_t>(k))) {
                    _exit(1);
                }
            }
        };
        const r_KilledChild child =
            RunAndKill(addRooms, std::chrono::microseconds(3000 + random() % 20000));
        ASSERT_TRUE(child.started);
        if (child.lastReported) {
            next = static_cast<int>(*child.lastReported) + 1;
        }

        c_TrovFile file;
        ASSERT_EQ(file.Open(path, TROV_OPEN), TROV_OPEN_OK);
        for (int k = 1; k < next; ++k) {
            auto level = Room(k);
            ASSERT_TRUE(LoadSolutions(file, *level, Counts(10))) << "round " << round << " k " << k;
        }
        const std::vector<std::string> errors = CheckTrovFile(file);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    EXPECT_GT(next, 20) << "the child added solutions between the kills";
}

} // namespace
