#pragma once

#include "core/play_state.h"

#include <string>
#include <string_view>

class c_SqrTrovaskLevel;

struct r_ReplayResult {
    bool solved = false;
    r_PlayCounters counters;
    std::string error; // empty unless the text stopped on a bad character or an illegal step
};

// Plays a move text on a fresh play copy of the level. Counts and parenthesised groups are
// expanded, letters of every set are accepted in either case and a step into a box pushes it.
// The replay ends at the push that solves the level; later letters are not played.
r_ReplayResult ReplayMoves(c_SqrTrovaskLevel& level, std::string_view moveText);

// Plays a move text on a play state as ReplayMoves does; returns the error, empty when every
// letter up to the solving push was played.
std::string PlayMoveText(c_PlayState& play, std::string_view moveText);
