#pragma once

#include <cstdint>

// Period in milliseconds of the window timer at a speed index (0..6; anything else counts as 0).
// timerScale drives index 1, timerScalePlay every other index; both are speeds where 50 keeps the
// base period, higher is faster and lower is slower. divisor is the speed-up of held modifier keys
// (1, 2, 4 or 255) and applies to every index but 1. The result is at least 1.
int32_t TimerPeriod(int speedIndex, int32_t timerScale, int32_t timerScalePlay, int32_t divisor);
