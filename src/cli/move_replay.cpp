#include "cli/move_replay.h"

#include "core/corner_shapes.h"
#include "core/level.h"
#include "core/run_length.h"

std::string PlayMoveText(c_PlayState& play, std::string_view moveText) {
    const r_RunLengthResult expanded = ExpandRunLength(moveText);
    if (!expanded.Ok()) {
        return "move text, character " + std::to_string(expanded.position + 1) + ": " +
               std::string(RunLengthErrorText(expanded.error));
    }
    for (size_t step = 0; step < expanded.moves.size(); ++step) {
        const char letter = expanded.moves[step];
        if (play.Step(letter, false) != STEP_DONE) {
            return "illegal step " + std::to_string(step + 1) + " '" + letter + "'";
        }
        // Levels may have more boxes than targets: solved means no target is left empty then.
        if (play.Solved(true)) {
            break;
        }
    }
    return {};
}

r_ReplayResult ReplayMoves(c_SqrTrovaskLevel& level, std::string_view moveText) {
    r_ReplayResult result;
    c_PlayState play;
    play.Reset(level.MakePlayCopy(SHAPE_VARIANT_NO_SPLIT));
    result.error = PlayMoveText(play, moveText);
    result.counters = play.Counters();
    result.solved = result.error.empty() && play.Solved(false);
    return result;
}
