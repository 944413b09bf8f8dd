#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The blocks of a B-tree store file. Each block holds one record: a head, the data padded with
// zeros to the block's capacity, a rotate-add checksum over the capacity and a tail that repeats
// the head with bit 3 flipped. Small blocks (up to 65536 bytes) have 16-bit head and tail, large
// ones 32-bit; sizes are multiples of 16, and 65536 is stored as 0 in 16 bits.

enum E_BLOCK_TYPE : uint8_t {
    BLOCK_FREE = 0,
    BLOCK_RECORD = 1, // a string or list head
    BLOCK_NODE = 2,   // a B-tree node
    BLOCK_CONTINUATION = 3,
};

// Blocks start behind the file header.
inline constexpr uint32_t kStoreHeaderSize = 256;

struct r_BlockHead {
    uint8_t type = BLOCK_FREE;
    uint32_t size = 0;
    bool large = false;

    uint32_t HeadLength() const { return large ? 4 : 2; }
    uint32_t Capacity() const { return size - (large ? 12 : 8); }
    uint32_t ChecksumOffset() const { return HeadLength() + Capacity(); }
};

// The block that holds dataLength bytes; none when it would not fit into 32 bits.
std::optional<r_BlockHead> BlockFor(uint8_t type, uint32_t dataLength);

// Size of the block a record of dataLength bytes takes; 0 when too large.
uint32_t BlockSizeFor(uint32_t dataLength);

// Decodes the head from the first 4 bytes of a block (2 are enough for a small one).
std::optional<r_BlockHead> DecodeBlockHead(std::span<const uint8_t> start);

// True when the last 4 bytes of a block (2 for a small one) hold the tail that belongs to head.
bool TailMatches(const r_BlockHead& head, std::span<const uint8_t> end);

void EncodeBlockHead(const r_BlockHead& head, uint8_t* out);
// Writes the tail into the last HeadLength() bytes that end at out + HeadLength().
void EncodeBlockTail(const r_BlockHead& head, uint8_t* out);

// The whole block: head, data and padding, checksum, tail.
std::vector<uint8_t> EncodeBlock(const r_BlockHead& head, std::span<const uint8_t> data);

// True when a whole block read from the file has the size, tail and checksum its head announces.
bool BlockIsIntact(const r_BlockHead& head, std::span<const uint8_t> block);
