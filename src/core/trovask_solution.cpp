/*
 * Reads the measures out of a solution's counter block, formats them as status text, and orders or
 * matches solution records. CompareSolutions ranks two records by one measure, then by the other
 * measures, and then, unless measuresOnly is set, by the packed move bytes that PackedBytes
 * exposes. SamePackedMoves compares those same bytes. With pushAddsMove, both the text and the
 * comparison count moves as moves plus pushes, so a caller should pass the same flag to both for
 * them to agree.
 */
#include "core/trovask_solution.h"

#include <algorithm>
#include <string>

uint32_t r_SolutionCounters::Measure(E_MEASURE measure) const {
    switch (measure) {
    case MEASURE_PUSHES:
        return pushes;
    case MEASURE_MOVES:
        return moves;
    case MEASURE_INLINES:
        return inlines;
    case MEASURE_CHANGES:
        return changes;
    case MEASURE_SESSIONS:
        return sessions;
    }
    // Reached only for a value outside the five measures, which reads as 0.
    return 0;
}

std::span<const uint8_t> c_TrovaskSolution::PackedBytes() const {
    // A record without packed moves gives an empty span, so callers need no null check. Otherwise
    // the span points into the shared vector and is valid only while that vector is held.
    if (!packedMoves) {
        return {};
    }
    return *packedMoves;
}

std::string SolutionStatusText(const r_SolutionCounters& counters, bool pushAddsMove) {
    // Example: pushes 10 and moves 25 with pushAddsMove give "moves 35"; without it they give
    // "moves 25".
    const uint32_t moves = pushAddsMove ? counters.moves + counters.pushes : counters.moves;
    return "pushes " + std::to_string(counters.pushes) + ", moves " + std::to_string(moves) +
           ", inlines " + std::to_string(counters.inlines) + ", changes " +
           std::to_string(counters.changes) + ", sessions " + std::to_string(counters.sessions);
}

namespace {

// b's measure minus a's, with the moves taken as moves plus pushes when asked.
int64_t MeasureDifference(E_MEASURE measure, const r_SolutionCounters& a,
                          const r_SolutionCounters& b, bool pushAddsMove) {
    // Both sides are widened to 64 bits before subtracting, so 0 minus 4294967295 stays negative
    // instead of wrapping.
    int64_t difference = int64_t{b.Measure(measure)} - int64_t{a.Measure(measure)};
    if (measure == MEASURE_MOVES && pushAddsMove) {
        difference += int64_t{b.pushes} - int64_t{a.pushes};
    }
    return difference;
}

} // namespace

int64_t CompareSolutions(E_MEASURE measure, const c_TrovaskSolution& a, const c_TrovaskSolution& b,
                         bool measuresOnly, bool pushAddsMove) {
    if (const int64_t r = MeasureDifference(measure, a.counters, b.counters, pushAddsMove)) {
        return r;
    }
    // The loop meets the first measure again; it already tied above, so it gives 0 there and the
    // search goes on.
    for (int other = 0; other < MEASURE_COUNT; ++other) {
        const int64_t r =
            MeasureDifference(static_cast<E_MEASURE>(other), a.counters, b.counters, pushAddsMove);
        if (r != 0) {
            return r;
        }
    }
    const std::span<const uint8_t> bytesA = a.PackedBytes();
    const std::span<const uint8_t> bytesB = b.PackedBytes();
    // If either record has no packed moves, the tie stays at 0 instead of being broken by bytes.
    if (measuresOnly || bytesA.empty() || bytesB.empty()) {
        return 0;
    }
    if (bytesA.size() != bytesB.size()) {
        // Shorter moves rank better: 40 bytes against 52 returns 12, which is positive for a.
        return static_cast<int64_t>(bytesB.size()) - static_cast<int64_t>(bytesA.size());
    }
    const auto [atA, atB] = std::mismatch(bytesA.begin(), bytesA.end(), bytesB.begin());
    return atA == bytesA.end() ? 0 : int64_t{*atB} - int64_t{*atA};
}

bool SamePackedMoves(const c_TrovaskSolution& a, const c_TrovaskSolution& b) {
    // The same pointer, including both being null, means the same moves without reading any bytes.
    // A null pointer and an empty vector still compare equal below, because both give empty spans.
    if (a.packedMoves == b.packedMoves) {
        return true;
    }
    const std::span<const uint8_t> bytesA = a.PackedBytes();
    const std::span<const uint8_t> bytesB = b.PackedBytes();
    return std::equal(bytesA.begin(), bytesA.end(), bytesB.begin(), bytesB.end());
}
