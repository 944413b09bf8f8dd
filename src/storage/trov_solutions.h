#pragma once

#include "core/solution_store.h"
#include "storage/trov_file.h"

#include <memory>
#include <string_view>

class c_TrovaskLevel;
class c_TrovaskSolution;

// Merging solutions into a player file and reading them back into a level. A level is found in
// level tree B by the checksum of its packed normalised board; its solution list holds the
// records the retention rules keep and the man positions remembered for it.

// Adds the level when it is new, then offers its stored solutions and the new one to the level's
// store by the retention counts; the new one is written when a list takes it, and records that
// no list keeps any more are freed. The level's store ends up holding the stored solutions as
// merged. True when the new solution was kept. Runs under tree B's lock as one update of the file,
// retrying for a moment while another copy of the program holds the lock.
bool AddSolution(c_TrovFile& file, c_TrovaskLevel& level, const r_RetentionCounts& counts,
                 const std::shared_ptr<c_TrovaskSolution>& solution);

// A solution made from moves and offered to a player file.
struct r_OfferedSolution {
    std::shared_ptr<c_TrovaskSolution> record; // null when the moves could not be recorded
    bool kept = false;                         // the file keeps the record
};

// Records moves that solve the level (played from its own man cell in its own orientation) as
// solving a level in the game stores them: cleaned and turned into the normalised orientation
// (StoreMovesIntoSolution, which reports its errors), then added with AddSolution.
r_OfferedSolution AddSolvingMoves(c_TrovFile& file, c_TrovaskLevel& level,
                                  const r_RetentionCounts& counts, std::string_view moves,
                                  const t_SolutionErrorReport& reportError);

// Fills the level's store with its stored solutions by the retention counts; true when the level
// has stored solutions. A level whose list cannot be read has none; unreadable records are
// skipped.
bool LoadSolutions(c_TrovFile& file, c_TrovaskLevel& level, const r_RetentionCounts& counts);

// Removes every stored solution of the level with the same counters and moves; true when any
// was removed. The removed records' blocks stay where they are.
bool DeleteSolution(c_TrovFile& file, c_TrovaskLevel& level, const c_TrovaskSolution& solution);
