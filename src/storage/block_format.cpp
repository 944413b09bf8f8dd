/*
 * Lays out and checks store blocks. BlockFor picks a block's size and width from the data length.
 * EncodeBlock writes head, zero-padded data, checksum and tail. DecodeBlockHead, TailMatches and
 * BlockIsIntact read and check these parts. Head and tail carry one value holding the size, the
 * large bit and the type, and the tail has bit 3 flipped.
 */
#include "storage/block_format.h"

#include "core/rotate_add_checksum.h"
#include "storage/little_endian.h"

namespace {

constexpr uint32_t kTypeBits = 0x3;
constexpr uint32_t kLargeBit = 0x4;
constexpr uint32_t kTailFlip = 0x8;
constexpr uint32_t kSmallLimit = 65536;

uint32_t HeadValue(const r_BlockHead& head) {
    // Sizes are multiples of 16, so the low four bits are free for the type, the large bit and the
    // tail flip.
    return head.size | (head.large ? kLargeBit : 0) | head.type;
}

} // namespace

std::optional<r_BlockHead> BlockFor(uint8_t type, uint32_t dataLength) {
    // Rejects lengths for which adding up to 12 bytes of overhead and 15 for rounding would pass
    // 32 bits.
    if (dataLength > UINT32_MAX - 27) {
        return std::nullopt;
    }
    const bool large = dataLength + 8 > kSmallLimit;
    // Example: 100 data bytes give 108, a small block of (108 + 15) & ~15 = 112 bytes with
    // capacity 104; 65528 data bytes still give a small block of exactly 65536.
    const uint32_t size = (dataLength + (large ? 12 : 8) + 15) & ~15u;
    return r_BlockHead{type, size, large};
}

uint32_t BlockSizeFor(uint32_t dataLength) {
    const std::optional<r_BlockHead> head = BlockFor(BLOCK_FREE, dataLength);
    return head ? head->size : 0;
}

std::optional<r_BlockHead> DecodeBlockHead(std::span<const uint8_t> start) {
    if (start.size() < 2) {
        return std::nullopt;
    }
    const uint16_t low = GetLe16(start.data());
    // Bit 3 set marks a tail, so a head read at a tail position is rejected.
    if (low & kTailFlip) {
        return std::nullopt;
    }
    r_BlockHead head;
    head.type = static_cast<uint8_t>(low & kTypeBits);
    if (!(low & kLargeBit)) {
        head.size = low & 0xFFF0u;
        if (head.size == 0) {
            // A small size field of 0 stands for 65536.
            head.size = kSmallLimit;
        }
        return head;
    }
    if (start.size() < 4) {
        return std::nullopt;
    }
    head.large = true;
    // The low four bits hold the flags and type, not size.
    head.size = GetLe32(start.data()) & ~15u;
    // Free-space links need 8 bytes of data in every block.
    if (head.size < 32) {
        return std::nullopt;
    }
    return head;
}

void EncodeBlockHead(const r_BlockHead& head, uint8_t* out) {
    const uint32_t value = HeadValue(head);
    if (head.large) {
        PutLe32(out, value);
    } else {
        PutLe16(out, static_cast<uint16_t>(value));
    }
}

// A large tail is stored high half first, so that a block always ends with the low half.
void EncodeBlockTail(const r_BlockHead& head, uint8_t* out) {
    // The flipped bit keeps a tail from decoding as a head.
    const uint32_t value = HeadValue(head) ^ kTailFlip;
    if (head.large) {
        PutLe16(out, static_cast<uint16_t>(value >> 16));
        PutLe16(out + 2, static_cast<uint16_t>(value));
    } else {
        PutLe16(out, static_cast<uint16_t>(value));
    }
}

bool TailMatches(const r_BlockHead& head, std::span<const uint8_t> end) {
    if (end.size() < head.HeadLength()) {
        return false;
    }
    uint8_t expected[4];
    EncodeBlockTail(head, expected);
    // The expected tail is compared against the last bytes of end, so end may be a longer span,
    // such as a whole block.
    const uint8_t* tail = end.data() + end.size() - head.HeadLength();
    for (uint32_t i = 0; i < head.HeadLength(); ++i) {
        if (tail[i] != expected[i]) {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> EncodeBlock(const r_BlockHead& head, std::span<const uint8_t> data) {
    // Zero-filled so that the padding is zeros and the checksum covers known bytes.
    std::vector<uint8_t> block(head.size, 0);
    EncodeBlockHead(head, block.data());
    std::copy(data.begin(), data.end(), block.begin() + head.HeadLength());
    const std::span<const uint8_t> payload(block.data() + head.HeadLength(), head.Capacity());
    PutLe32(block.data() + head.ChecksumOffset(), RotateAddChecksum(payload));
    EncodeBlockTail(head, block.data() + head.size - head.HeadLength());
    return block;
}

bool BlockIsIntact(const r_BlockHead& head, std::span<const uint8_t> block) {
    if (block.size() != head.size || !TailMatches(head, block)) {
        return false;
    }
    const std::span<const uint8_t> payload = block.subspan(head.HeadLength(), head.Capacity());
    return RotateAddChecksum(payload) == GetLe32(block.data() + head.ChecksumOffset());
}
