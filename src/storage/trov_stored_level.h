#pragma once

#include "core/level.h"
#include "storage/trov_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A level as a player file stores it, made playable again: the packed normalised board unpacked
// into a level of its own, on which the stored moves (in the normalised orientation, from the
// man's cell) can be replayed.
struct r_StoredLevel {
    uint32_t checksum = 0; // the key in level tree B
    uint32_t offset = 0;   // of the level record
    r_LevelRecord record;
    std::unique_ptr<c_SqrTrovaskLevel> level; // null when the board cannot be unpacked
};

// The level of a packed normalised board; null when the board cannot be unpacked or holds no man.
std::unique_ptr<c_SqrTrovaskLevel> LevelOfPackedBoard(std::span<const uint8_t> packed);

// Replays packed moves on a level built by LevelOfPackedBoard: the move text with the pushes in
// upper case when the moves solve the level, none otherwise.
std::optional<std::string> SolvingMoveText(c_SqrTrovaskLevel& level,
                                           std::span<const uint8_t> packedMoves);

// Every level of tree B in key order; a level whose record cannot be read is handed over with
// an empty board and no level. False when a node of the tree cannot be read.
bool ForEachStoredLevel(c_TrovFile& file, const std::function<void(r_StoredLevel&)>& visit);
