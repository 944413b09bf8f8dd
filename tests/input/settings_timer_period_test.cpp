#include "input/timer_period.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct PeriodCase {
    int speedIndex;
    int32_t timerScale;
    int32_t timerScalePlay;
    int32_t divisor;
    int32_t period;
};

TEST(TimerPeriod, FollowsTheSpeedSettingsAndTheSpeedUp) {
    const PeriodCase cases[] = {
        // Index 1 runs on TimerScale and ignores the speed-up.
        {1, 50, 0, 1, 100},
        {1, 100, 50, 1, 1},
        {1, 0, 50, 1, 1100},
        {1, 75, 0, 255, 50},
        // The other indexes run on timerScalePlay and divide by the speed-up.
        {0, 0, 50, 1, 1000},
        {0, 50, 75, 1, 500},
        {3, 50, 50, 255, 1},
        {3, 50, 50, 2, 25},
        {3, 50, 50, 4, 12},
        {4, 50, 0, 1, 1075},
        {4, 50, 51, 1, 74}, // product first: 75 - 75 * 1 / 50
        {2, 50, 60, 1, 8},
        {5, 50, 49, 1, 30},
        {6, 50, 100, 1, 1},
        // Unknown indexes run at the base of index 0.
        {7, 50, 50, 1, 1000},
        {-1, 50, 50, 1, 1000},
        // Stored speeds outside the slider's range stay in range.
        {1, 150, 0, 1, 1},
        {0, 0, -10, 1, 2200},
        {1, kMax, 0, 1, 1},
        {1, kMin, 0, 1, kMax},
        {3, 0, kMin, 255, 168430094},
        // A divisor that is not a speed-up leaves the period alone.
        {3, 50, 50, 0, 50},
        {3, 50, 50, -4, 50},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "index " << c.speedIndex << " scale " << c.timerScale << " play "
                     << c.timerScalePlay << " divisor " << c.divisor);
        EXPECT_EQ(TimerPeriod(c.speedIndex, c.timerScale, c.timerScalePlay, c.divisor), c.period);
    }
}

} // namespace
