/*
 * Converts move texts to a run-length stream of direction codes and back. PackMoves gathers
 * consecutive steps in one direction into a run, and PackRun writes each run as short codes of up
 * to 3 steps or long code pairs of 7 to 22 steps. UnpackMoves walks the codes twice through
 * DecodeRuns: once to check them and total their length against the history limit, and once to
 * write the letters into a string reserved to that exact length.
 */
#include "core/packed_moves.h"

#include "core/move_letters.h"
#include "core/nibble_writer.h"

namespace {

constexpr uint8_t LONG_RUN_CODE = 12; // 12 + direction, then a count code
constexpr uint8_t FILLER_CODE = 15;
constexpr size_t SHORT_RUN_MAX = 3; // codes 0..11: (run - 1) * 4 + direction
constexpr size_t LONG_RUN_MIN = 7;  // count code c stands for c + 7 steps
constexpr size_t LONG_RUN_MAX = 22;

// A run of 25 becomes 12+d, 15 (22 steps) and then 8+d (3 steps). A run of 5 becomes 8+d and then
// 4+d, since 5 is below LONG_RUN_MIN.
void PackRun(c_NibbleWriter& writer, E_DIRECTION direction, size_t run) {
    while (run > 0) {
        if (run >= LONG_RUN_MIN) {
            const size_t steps = run < LONG_RUN_MAX ? run : LONG_RUN_MAX;
            writer.Put(static_cast<uint8_t>(LONG_RUN_CODE + direction));
            writer.Put(static_cast<uint8_t>(steps - LONG_RUN_MIN));
            run -= steps;
        } else {
            const size_t steps = run < SHORT_RUN_MAX ? run : SHORT_RUN_MAX;
            writer.Put(static_cast<uint8_t>((steps - 1) * 4 + direction));
            run -= steps;
        }
    }
}

uint8_t CodeAt(std::span<const uint8_t> packed, size_t index) {
    const uint8_t byte = packed[index / 2];
    // Even indexes read the high half of the byte, matching the order the writer fills it.
    return index % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// Hands every run to the sink in order; false when a long run lacks its count code.
template <class Sink> bool DecodeRuns(std::span<const uint8_t> packed, Sink&& sink) {
    const size_t codes = packed.size() * 2;
    for (size_t i = 0; i < codes; ++i) {
        const uint8_t code = CodeAt(packed, i);
        if (code < LONG_RUN_CODE) {
            sink(static_cast<E_DIRECTION>(code % 4), static_cast<size_t>(code / 4 + 1));
            continue;
        }
        // A code of 12 or more as the very last nibble has no count code after it; only the
        // padding code 15 is accepted there.
        if (i + 1 == codes) {
            return code == FILLER_CODE;
        }
        ++i;
        // Count code c stands for c + 7 steps, so 15 means 22.
        sink(static_cast<E_DIRECTION>(code - LONG_RUN_CODE), CodeAt(packed, i) + LONG_RUN_MIN);
    }
    return true;
}

} // namespace

std::vector<uint8_t> PackMoves(std::string_view moves) {
    c_NibbleWriter writer;
    size_t run = 0;
    // The starting value matters only when there are no moves, since a run of 0 writes nothing.
    E_DIRECTION direction = DIR_LEFT;
    for (const char c : moves) {
        const auto move = DecodeMoveLetter(c);
        if (!move) {
            continue;
        }
        // A change of direction closes the current run before counting the new one.
        if (run > 0 && move->direction != direction) {
            PackRun(writer, direction, run);
            run = 0;
        }
        direction = move->direction;
        ++run;
    }
    // The last run is still open when the loop ends and is written here.
    PackRun(writer, direction, run);
    return writer.Finish(FILLER_CODE);
}

std::optional<std::string> UnpackMoves(std::span<const uint8_t> packed, uint8_t transformation) {
    // Summed in 64 bits, so a long code stream cannot overflow before it is compared with the
    // limit.
    uint64_t length = 0;
    if (!DecodeRuns(packed, [&](E_DIRECTION, size_t steps) { length += steps; }) ||
        length > MAX_HISTORY_MOVES) {
        return std::nullopt;
    }
    std::string moves;
    moves.reserve(static_cast<size_t>(length));
    // The first pass has already validated the codes, so this pass's result is not checked.
    DecodeRuns(packed, [&](E_DIRECTION direction, size_t steps) {
        const E_DIRECTION original = TransformDirectionBack(direction, transformation);
        moves.append(steps, MoveLetter(LETTERS_PLAIN, original, false));
    });
    return moves;
}
