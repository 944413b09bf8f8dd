/*
 * Turns a level's solution store into the text lines of the status row's solution list, one per
 * record in the store's order of all solutions, using the store's best lists to mark the measures
 * each record leads.
 */
#include "shell/solution_lines.h"

#include <array>

namespace {

constexpr std::array<char, MEASURE_COUNT> MEASURE_LETTERS = {'P', 'M', 'I', 'C', 'S'};

// Compares by address, so a record heads a list only as that very object, not by having equal
// counters.
bool HeadsList(const t_SolutionList& list, const c_TrovaskSolution& record) {
    return !list.empty() && list.front().get() == &record;
}

// True when every list kept holds this solution and nothing else.
bool AloneInEveryList(const c_SolutionStore& store, const c_TrovaskSolution& record) {
    for (int measure = 0; measure < MEASURE_COUNT; ++measure) {
        const t_SolutionList& list = store.Best(static_cast<E_MEASURE>(measure));
        if (!list.empty() && (list.size() > 1 || !HeadsList(list, record))) {
            return false;
        }
    }
    return true;
}

std::string SolutionLine(const c_SolutionStore& store, const c_TrovaskSolution& record,
                         bool pushAddsMove) {
    const r_SolutionCounters& counters = record.counters;
    // Example: 10 pushes and 30 moves with pushAddsMove give " 10, 40, ..." and a record heading
    // the push and move lists adds " PM".
    const uint32_t moves = counters.moves + (pushAddsMove ? counters.pushes : 0);
    std::string line;
    for (const uint32_t value :
         {counters.pushes, moves, counters.inlines, counters.changes, counters.sessions}) {
        line += (line.empty() ? " " : ", ") + std::to_string(value);
    }
    if (AloneInEveryList(store, record)) {
        return line;
    }
    std::string letters;
    for (int measure = 0; measure < MEASURE_COUNT; ++measure) {
        if (HeadsList(store.Best(static_cast<E_MEASURE>(measure)), record)) {
            letters += MEASURE_LETTERS[static_cast<size_t>(measure)];
        }
    }
    if (!letters.empty()) {
        line += " " + letters;
    }
    return line;
}

} // namespace

std::vector<std::string> StoredSolutionLines(const c_SolutionStore& store, bool pushAddsMove) {
    std::vector<std::string> lines;
    for (const std::shared_ptr<c_TrovaskSolution>& record : store.All()) {
        lines.push_back(SolutionLine(store, *record, pushAddsMove));
    }
    return lines;
}
