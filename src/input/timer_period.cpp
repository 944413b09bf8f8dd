#include "input/timer_period.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr std::array<int64_t, 7> kBasePeriods = {1000, 100, 10, 50, 75, 10, 10};
constexpr int kAnimationIndex = 1;

int64_t BasePeriod(int speedIndex) {
    if (speedIndex < 0 || speedIndex >= static_cast<int>(kBasePeriods.size())) {
        speedIndex = 0;
    }
    return kBasePeriods[static_cast<size_t>(speedIndex)];
}

// Speeds above 50 shorten the period linearly down to 0 at 100; speeds below 50 lengthen it by
// 20 ms a step. Computed in 64 bits so that any stored speed stays free of overflow.
int64_t ScaledPeriod(int64_t base, int64_t speed) {
    if (speed > 50) {
        return base - base * (speed - 50) / 50;
    }
    return base + (50 - speed) * 20;
}

} // namespace

int32_t TimerPeriod(int speedIndex, int32_t timerScale, int32_t timerScalePlay, int32_t divisor) {
    const bool animation = speedIndex == kAnimationIndex;
    int64_t period = ScaledPeriod(BasePeriod(speedIndex), animation ? timerScale : timerScalePlay);
    if (!animation && divisor > 1) {
        period /= divisor;
    }
    return static_cast<int32_t>(
        std::clamp<int64_t>(period, 1, std::numeric_limits<int32_t>::max()));
}
