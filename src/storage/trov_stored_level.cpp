/*
 * Rebuilds playable levels from the packed boards stored in a player file and checks stored moves
 * against them. LevelOfPackedBoard unpacks a board, passes it through FramedBoard with CELL_WALL,
 * turns the cells into text rows and builds a level from them. SolvingMoveText unpacks moves in
 * the normalised orientation and replays them on such a level. ForEachStoredLevel walks tree B and
 * hands each level's key, offset, record and rebuilt level to a callback.
 */
#include "storage/trov_stored_level.h"

#include "core/board_grid.h"
#include "core/cell.h"
#include "core/level_writer.h"
#include "core/packed_board.h"
#include "core/packed_moves.h"
#include "core/solution_replay.h"

namespace {

// The identity: stored moves are already in the normalised orientation.
constexpr uint8_t kNormalisedOrientation = 0;

// Cells are row-major: on a board 5 wide, row 2, column 3 is cell 13.
std::vector<std::string> RowsOf(const r_Board& board) {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < board.height; ++row) {
        std::string text;
        for (int32_t column = 0; column < board.width; ++column) {
            text += BoardCharOfCell(board.cells[static_cast<size_t>(row * board.width + column)], 0,
                                    ' ');
        }
        rows.push_back(std::move(text));
    }
    return rows;
}

} // namespace

std::unique_ptr<c_SqrTrovaskLevel> LevelOfPackedBoard(std::span<const uint8_t> packed) {
    const std::optional<r_Board> board = UnpackBoard(packed);
    if (!board) {
        return nullptr;
    }
    auto level = std::make_unique<c_SqrTrovaskLevel>();
    if (!level->BuildBoardFromRows(RowsOf(FramedBoard(*board, CELL_WALL)))) {
        return nullptr;
    }
    return level;
}

std::optional<std::string> SolvingMoveText(c_SqrTrovaskLevel& level,
                                           std::span<const uint8_t> packedMoves) {
    std::optional<std::string> moves = UnpackMoves(packedMoves, kNormalisedOrientation);
    // An empty move list counts as not solving.
    if (!moves || moves->empty()) {
        return std::nullopt;
    }
    r_SolutionCounters counters;
    const r_ReplayOutcome outcome =
        ReplayWithCounters(level, *moves, &counters, REPLAY_NORMALISED_BOARD);
    if (!outcome.success || !outcome.solved) {
        return std::nullopt;
    }
    return moves;
}

bool ForEachStoredLevel(c_TrovFile& file, const std::function<void(r_StoredLevel&)>& visit) {
    return file.Levels().ForEach([&](uint32_t key, uint32_t offset) {
        r_StoredLevel stored;
        stored.checksum = key;
        stored.offset = offset;
        // When the record cannot be read, the level is still visited, with an empty record and no
        // level.
        if (const std::optional<r_LevelRecord> record = file.Levels().ReadLevelRecord(offset)) {
            stored.record = *record;
            stored.level = LevelOfPackedBoard(record->board);
        }
        visit(stored);
    });
}
