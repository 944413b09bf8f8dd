/*
 * Specialises the file B-tree for levels. Compare orders a caller's packed board against the board
 * in the level record that a tree value points to, and MakeValue creates that record when Insert
 * needs a new value. A stored level is a record block followed directly by an empty 24-byte
 * solution-list head, both appended in one write. AddLevel and FindLevel return the record's
 * offset, with 0 for failure or absence.
 */
#include "storage/trov_btree.h"

#include "core/rotate_add_checksum.h"
#include "storage/variable_length_int.h"

#include <algorithm>

uint32_t c_TrovBTree::BoardChecksum(std::span<const uint8_t> packed, uint32_t width,
                                    uint32_t height) {
    // Example: a board of width 20 and height 10 starts the checksum from 10 × 65536 + 20 =
    // 655380.
    return RotateAddChecksum(packed, height * 65536 + width);
}

std::vector<uint8_t> c_TrovBTree::EncodeLevelRecord(uint32_t stamp,
                                                    std::span<const uint8_t> board) {
    // Layout: a zero byte, kSquareBoard, then the stamp and the board length as variable-length
    // integers, then the board bytes.
    std::vector<uint8_t> record = {0, kSquareBoard};
    AppendVarInt(record, stamp);
    AppendVarInt(record, static_cast<uint32_t>(board.size()));
    record.insert(record.end(), board.begin(), board.end());
    return record;
}

std::optional<r_LevelRecord> c_TrovBTree::DecodeLevelRecord(std::span<const uint8_t> data) {
    // The first byte is not checked; only the kind byte is, and that the stated length fits in the
    // data.
    if (data.size() < 2 || data[1] != kSquareBoard) {
        return std::nullopt;
    }
    size_t pos = 2;
    const std::optional<uint32_t> stamp = ReadVarInt(data, pos);
    const std::optional<uint32_t> length = stamp ? ReadVarInt(data, pos) : std::nullopt;
    if (!length || data.size() - pos < *length) {
        return std::nullopt;
    }
    const auto start = data.begin() + static_cast<std::ptrdiff_t>(pos);
    return r_LevelRecord{*stamp, std::vector<uint8_t>(start, start + *length)};
}

std::optional<r_LevelRecord> c_TrovBTree::ReadLevelRecord(uint32_t offset) {
    const std::optional<r_BlockRecord> record = file_.ReadRecord(offset);
    if (!record || record->type != BLOCK_RECORD) {
        return std::nullopt;
    }
    return DecodeLevelRecord(record->data);
}

// A stored level that cannot be read sorts before every board, so that searches still end.
int c_TrovBTree::Compare(uint32_t, std::span<const uint8_t> data, uint32_t value) {
    const std::optional<r_LevelRecord> stored = ReadLevelRecord(value);
    if (!stored) {
        return 1;
    }
    if (data.size() != stored->board.size()) {
        return data.size() < stored->board.size() ? -1 : 1;
    }
    // Lengths are equal here, so the stored board is at least as long as data; bytes compare as
    // unsigned values.
    const auto mismatch = std::mismatch(data.begin(), data.end(), stored->board.begin());
    if (mismatch.first == data.end()) {
        return 0;
    }
    return *mismatch.first < *mismatch.second ? -1 : 1;
}

std::optional<uint32_t> c_TrovBTree::MakeValue(std::span<const uint8_t> data) {
    const uint32_t offset = file_.Size();
    if (offset < kStoreHeaderSize) {
        return std::nullopt;
    }
    // The stamp is one more than the tree's change counter.
    const std::vector<uint8_t> record = EncodeLevelRecord(ChangeCounter() + 1, data);
    const std::optional<r_BlockHead> recordBlock =
        BlockFor(BLOCK_RECORD, static_cast<uint32_t>(record.size()));
    if (!recordBlock) {
        return std::nullopt;
    }
    // Both blocks in one write.
    std::vector<uint8_t> blocks = EncodeBlock(*recordBlock, record);
    // The head sits right behind the record block, which is where c_TrovFile::ListHeadOffset looks
    // for it.
    const std::vector<uint8_t> listHead = EncodeBlock(*BlockFor(BLOCK_RECORD, kListHeadLength),
                                                      std::vector<uint8_t>(kListHeadLength));
    blocks.insert(blocks.end(), listHead.begin(), listHead.end());
    return file_.WriteAt(offset, blocks) ? std::optional<uint32_t>(offset) : std::nullopt;
}

uint32_t c_TrovBTree::AddLevel(uint32_t key, std::span<const uint8_t> board) {
    // The lock is held across both Insert and FindLevel, so the offset found belongs to the tree
    // state that Insert left; a negative Insert result gives 0.
    if (!LockTree()) {
        return 0;
    }
    const int inserted = Insert(key, board);
    const uint32_t offset = inserted >= 0 ? FindLevel(key, board) : 0;
    UnlockTree();
    return offset;
}

uint32_t c_TrovBTree::FindLevel(uint32_t key, std::span<const uint8_t> board) {
    uint32_t offset = 0;
    // Only a FindValue result of 1 counts as found.
    return FindValue(key, board, offset) == 1 ? offset : 0;
}
