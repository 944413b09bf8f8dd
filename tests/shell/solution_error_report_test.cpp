// A solution that cannot be stored is reported to the user with the error icon.

#include "core/level.h"
#include "core/solution_store.h"
#include "shell/fake_platform.h"
#include "shell/solution_error_report.h"

#include <gtest/gtest.h>

namespace {

TEST(SolutionErrorReport, AFailedStoreShowsTheOptimizeErrorWithTheErrorIcon) {
    c_SqrTrovaskLevel level;
    // A room with the man, a box and a target in one row and an open row below them.
    level.BuildBoardFromRows({"#####", "#@$.#", "#   #", "#####"});
    c_TrovaskSolution record;
    c_FakePlatform platform;
    // Storing "uu" on this board returns false. The SolutionErrorReport built on the fake platform
    // is how the failure reaches the user, as a message recorded in platform.messages.
    EXPECT_FALSE(
        StoreMovesIntoSolution(level, record, "uu", nullptr, true, SolutionErrorReport(platform)));
    // A failed store gives exactly one message, with the error icon and only an OK button.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              "Internal error during optimize!\nPlease report to author!");
    EXPECT_EQ(platform.messages[0].icon, c_Platform::E_ICON::error);
    EXPECT_EQ(platform.messages[0].buttons, c_Platform::E_BUTTONS::ok);
}

} // namespace
