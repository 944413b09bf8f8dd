/*
 * Checks move texts against levels. Both functions first expand counts and groups with
 * ExpandRunLength and report a bad character by its one-based position. PlayMoveText steps a live
 * play state letter by letter. ReplayMoves measures the text on a fresh play copy and can also
 * give the cleaned form.
 */
#include "cli/move_replay.h"

#include "core/corner_shapes.h"
#include "core/level.h"
#include "core/move_text.h"
#include "core/run_length.h"
#include "core/solution_replay.h"

std::string PlayMoveText(c_PlayState& play, std::string_view moveText) {
    const r_RunLengthResult expanded = ExpandRunLength(moveText);
    if (!expanded.Ok()) {
        // The run-length position is zero-based, so one is added for the message.
        return "move text, character " + std::to_string(expanded.position + 1) + ": " +
               std::string(RunLengthErrorText(expanded.error));
    }
    for (size_t step = 0; step < expanded.moves.size(); ++step) {
        const char letter = expanded.moves[step];
        // Any result other than STEP_DONE stops play. The letters before it stay played, and the
        // step number is one-based on the expanded text.
        if (play.Step(letter, false) != STEP_DONE) {
            return "illegal step " + std::to_string(step + 1) + " '" + letter + "'";
        }
        // Levels may have more boxes than targets: solved means no target is left empty then.
        if (play.Solved(true)) {
            // Letters after the solving push are left unplayed, and no error is reported for them.
            break;
        }
    }
    return {};
}

r_ReplayResult ReplayMoves(c_SqrTrovaskLevel& level, std::string_view moveText, bool withClean) {
    r_ReplayResult result;
    const r_RunLengthResult expanded = ExpandRunLength(moveText);
    if (!expanded.Ok()) {
        result.error = "move text, character " + std::to_string(expanded.position + 1) + ": " +
                       std::string(RunLengthErrorText(expanded.error));
        return result;
    }
    // MakePlayCopy also drops the corner shapes of the level passed in, so that level changes too.
    const std::unique_ptr<c_SqrTrovaskLevel> board = level.MakePlayCopy(SHAPE_VARIANT_NO_SPLIT);
    std::string moves = expanded.moves;
    r_SolutionCounters counters;
    const r_ReplayOutcome outcome = ReplayWithCounters(*board, moves, &counters, 0);
    result.counters = {counters.pushes, counters.moves, counters.inlines, counters.changes,
                       counters.sessions};
    // A level whose man was found outside the walls never counts as solved.
    result.solved = outcome.solved && !board->notClosed;
    if (outcome.error != REPLAY_OK) {
        // failedAt indexes the expanded moves. For example, "3r" failing on its third r reports
        // step 3 'r'.
        result.error = "illegal step " + std::to_string(outcome.failedAt + 1) + " '" +
                       expanded.moves[outcome.failedAt] + "'";
    }
    if (withClean) {
        result.clean = expanded.moves;
        CleanUpMoves(result.clean);
        ReplayWithCounters(*board, result.clean, nullptr, 0);
        PlainMoves(result.clean);
    }
    return result;
}
