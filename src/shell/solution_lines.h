#pragma once

#include "core/solution_store.h"

#include <string>
#include <vector>

// The solution list of the status row: one line per solution of the store, in the store's order
// of all solutions, " %u, %u, %u, %u, %u" with pushes, moves (with the pushes when pushAddsMove),
// inlines, changes and sessions. A space and the "PMICS" letters of the measures whose best list
// the solution heads follow, unless it is the only solution of every list.
std::vector<std::string> StoredSolutionLines(const c_SolutionStore& store, bool pushAddsMove);
