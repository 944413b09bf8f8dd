#pragma once

#include "core/board_grid.h"
#include "core/trovask_solution.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class c_TrovaskLevel;

// Flags of the replay with counters.
inline constexpr uint32_t REPLAY_NORMALISED_BOARD = 0x8000; // the framed normalised board
inline constexpr uint32_t REPLAY_EXACT_CASE = 0x4000;       // a letter's case must fit the step
inline constexpr uint32_t REPLAY_STOP_AT_SKIP = 0x2000;     // stop at the first push past the skip
inline constexpr uint32_t REPLAY_KEEP_REST = 0x1000;        // after such a stop, keep the rest
inline constexpr uint32_t REPLAY_KEEP_LATER_WALKS = 0x0800; // shorten only the walk before the
                                                            // first push

// Why a replay failed.
enum E_REPLAY_ERROR : int32_t {
    REPLAY_OK = 0,
    REPLAY_NO_BOARD = 10,           // the level has no board (or no normalised board) to play on
    REPLAY_NOT_A_STEP = 20,         // no move letter, or a step into a wall
    REPLAY_PUSH_LETTER_WALKS = 30,  // exact case: an upper-case letter onto a free cell
    REPLAY_WALK_LETTER_PUSHES = 40, // exact case: a lower-case letter into a box
    REPLAY_PUSH_BLOCKED = 50,       // the cell beyond the box holds a wall or a box
    REPLAY_NO_SHORTEST_WALK = 60,   // the search found no walk between the ends of a walk
};

struct r_ReplayOutcome {
    bool success = false;
    E_REPLAY_ERROR error = REPLAY_OK;
    size_t failedAt = 0; // 0-based index of the input letter that failed
    bool solved = false; // every box or every target used, whichever is fewer, after a push
};

// Replays a move string from the start cell (-1: the level's man, or on the normalised board the
// canonical man cell; on the normalised board cells are counted on the board without its frame)
// and measures it. Walks of three steps or more between pushes are replaced by the shortest walk
// between their ends when that is shorter (after the first push only without
// REPLAY_KEEP_LATER_WALKS); letters after the solving push are dropped. The string receives the
// cleaned replay: walks as kept or found, pushes in upper case in the set of their letter.
//
// counters receives the measures of the cleaned replay, of the part played when it fails or ends
// unsolved; a walk that no push follows is kept and counted as played. With REPLAY_STOP_AT_SKIP the
// replay stops before the first push met once the output holds skipCount letters: the measures of
// the part before it are added to counters, its first-push cell and initial walk set when it is the
// first push, and with REPLAY_KEEP_REST the rest of the input follows unchanged.
//
// Success: the level was solved, or with REPLAY_STOP_AT_SKIP the stop was reached. A failed
// replay leaves in the string what it produced so far; with REPLAY_STOP_AT_SKIP it does not
// touch counters.
r_ReplayOutcome ReplayWithCounters(c_TrovaskLevel& level, std::string& moves,
                                   r_SolutionCounters* counters, uint32_t flags,
                                   int32_t startCell = -1, size_t skipCount = 0);

// The normalised board of a level inside a ring of walls, without the man; none when the level
// has no normalised board.
std::optional<r_Board> FramedNormalisedBoard(c_TrovaskLevel& level);
