#pragma once

#include "storage/file_btree.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A level as its record stores it: the packed normalised board and the stamp that ties the
// level's solutions to it.
struct r_LevelRecord {
    uint32_t stamp = 0;
    std::vector<uint8_t> board;
};

// The levels of a player file: key the board checksum of the packed normalised board, value the
// offset of the level record. Levels of equal checksum are told apart and ordered by their
// packed boards (length first, then the bytes). The caller's data is the packed board.
class c_TrovBTree : public c_FileBTree {
public:
    using c_FileBTree::c_FileBTree;

    static constexpr uint8_t kSquareBoard = 4;
    static constexpr uint32_t kListHeadLength = 24;

    // Rotate-add checksum of the packed board, started from height × 65536 + width.
    static uint32_t BoardChecksum(std::span<const uint8_t> packed, uint32_t width, uint32_t height);

    static std::vector<uint8_t> EncodeLevelRecord(uint32_t stamp, std::span<const uint8_t> board);
    static std::optional<r_LevelRecord> DecodeLevelRecord(std::span<const uint8_t> data);
    std::optional<r_LevelRecord> ReadLevelRecord(uint32_t offset);

    // The offset of the level's record, adding the level (record and empty solution-list head)
    // when it is new; 0 on failure.
    uint32_t AddLevel(uint32_t key, std::span<const uint8_t> board);
    // The offset of the level's record; 0 when the level is not stored or cannot be read.
    uint32_t FindLevel(uint32_t key, std::span<const uint8_t> board);

protected:
    int Compare(uint32_t key, std::span<const uint8_t> data, uint32_t value) override;
    // Writes the level record at the end of the file and the empty solution-list head behind it.
    std::optional<uint32_t> MakeValue(std::span<const uint8_t> data) override;
};
