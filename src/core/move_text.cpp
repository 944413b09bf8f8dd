#include "core/move_text.h"

#include "core/move_letters.h"

#include <algorithm>

namespace {

bool IsOppositeWalkPair(char first, char second) {
    const auto a = DecodeMoveLetter(first);
    const auto b = DecodeMoveLetter(second);
    return a && b && !a->push && !b->push && b->direction == OppositeDirection(a->direction);
}

bool IsSegmentSeparator(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

void CleanUpMoves(std::string& moves) {
    // Cancelling opposite walks is confluent (each walk has exactly one inverse), so a single pass
    // with the output used as a stack reaches the same text as repeated searching would.
    size_t kept = 0;
    for (const char c : moves) {
        const char plain = PlainMoveLetter(c);
        if (kept > 0 && IsOppositeWalkPair(moves[kept - 1], plain)) {
            --kept;
        } else {
            moves[kept++] = plain;
        }
    }
    moves.resize(kept);
}

void PlainMoves(std::string& moves) {
    std::transform(moves.begin(), moves.end(), moves.begin(), PlainMoveLetter);
    std::erase_if(moves, IsSegmentSeparator);
}
