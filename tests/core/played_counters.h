#pragma once

#include "core/level.h"
#include "core/play_state.h"

#include <optional>
#include <string_view>

// Plays a move text with the play state on a fresh play copy; its counters when every step is
// played and the level is solved.
inline std::optional<r_PlayCounters> PlayedCounters(c_SqrTrovaskLevel& level,
                                                    std::string_view moves) {
    c_PlayState play;
    play.Reset(level.MakePlayCopy(0));
    for (const char letter : moves) {
        if (play.Step(letter, false) != STEP_DONE) {
            return std::nullopt;
        }
    }
    return play.Solved(true) ? std::optional(play.Counters()) : std::nullopt;
}
