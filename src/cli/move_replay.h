#pragma once

#include "core/play_state.h"

#include <string>
#include <string_view>

class c_SqrTrovaskLevel;

struct r_ReplayResult {
    bool solved = false;
    r_PlayCounters counters;
    std::string error; // empty unless the text stopped on a bad character or an illegal step
    std::string clean; // the cleaned moves, when asked for
};

// Measures a move text on a fresh play copy of the level with the replay that measures stored
// solutions. Counts and parenthesised groups are expanded, letters of every set are accepted in
// either case and a step into a box pushes it. Walks between pushes count as the shortest walk
// between their ends; the replay ends at the push that solves the level. withClean also gives
// the moves as they would be stored, in "lurdLURD" letters in the level's orientation: reversals
// taken out, shortest walks, nothing after the solving push.
r_ReplayResult ReplayMoves(c_SqrTrovaskLevel& level, std::string_view moveText,
                           bool withClean = false);

// Plays a move text on a play state as ReplayMoves does; returns the error, empty when every
// letter up to the solving push was played.
std::string PlayMoveText(c_PlayState& play, std::string_view moveText);
