// Move text: clean-up, run lengths written and read back, and a replay on a bundled level that
// undo takes back to the board it started from, byte for byte.
#include "core/corner_shapes.h"
#include "core/level_validation.h"
#include "core/move_text.h"
#include "core/play_state.h"
#include "core/run_length.h"
#include "fuzz_check.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

c_TrovaskCollection& BundledLevels() {
    static c_TrovaskCollection collection;
    return collection;
}

// A short text with a large count expands to millions of moves; writing them back and playing
// them costs seconds without reaching any code that a shorter expansion does not reach.
constexpr size_t MAX_CHECKED_MOVES = size_t{1} << 20;

void CheckRunLengthRoundTrip(const r_RunLengthResult& expanded) {
    const r_RunLengthResult again = ExpandRunLength(WriteRunLength(expanded.moves));
    FuzzCheck(again.Ok() && again.moves == expanded.moves,
              "moves written in run-length form expand to the same moves");
}

void CheckUndoRestoresTheBoard(c_SqrTrovaskLevel& level, std::string_view moves) {
    c_PlayState play;
    play.Reset(level.MakePlayCopy(SHAPE_VARIANT_NO_SPLIT));
    const std::vector<uint8_t> start = play.Level()->cells;
    for (const char letter : moves) {
        if (play.Step(letter, false) == STEP_NOT_A_MOVE) {
            break;
        }
    }
    const size_t played = play.History().size();
    size_t undone = 0;
    while (play.Undo() == STEP_DONE) {
        ++undone;
    }
    FuzzCheck(undone <= played, "undo takes back no more steps than were played");
    FuzzCheck(play.Level()->cells == start, "undoing every step restores the board");
    FuzzCheck(play.Counters() == r_PlayCounters{}, "undoing every step clears the counters");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ReadCollectionFromFile(BundledLevels(), DREVALON_DATA "/OriginalRemixed.xsb");
    FuzzCheck(BundledLevels().SlotCount() > 0, "the bundled levels are read");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the level, the rest is the move text.
    c_TrovaskCollection& levels = BundledLevels();
    c_SqrTrovaskLevel& level = *levels.levels[data[0] % levels.levels.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string cleaned(text);
    CleanUpMoves(cleaned);
    std::string plain(text);
    PlainMoves(plain);
    const r_RunLengthResult expanded = ExpandRunLength(text);
    if (!expanded.Ok()) {
        CheckUndoRestoresTheBoard(level, text);
    } else if (expanded.moves.size() <= MAX_CHECKED_MOVES) {
        CheckRunLengthRoundTrip(expanded);
        CheckUndoRestoresTheBoard(level, expanded.moves);
    }
    return 0;
}
