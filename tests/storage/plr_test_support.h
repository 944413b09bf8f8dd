/*
 * Builds the input for the old player-file conversion tests. Pack turns small codes into a bit
 * stream. c_OldFileBuilder lays out a 1280-byte header and then appends level records: the header
 * holds the 4-byte TROV_MAGIC, a 1 at byte 4, the kind name from byte 16, and little-endian 32-bit
 * root offsets from byte 256. Add returns the offset of the record it appended, and that offset is
 * then given to SetRoot or used as another record's left link. So a record must be added before
 * anything refers to it. Bytes returns the finished file as a string.
 */
#pragma once

#include "storage/little_endian.h"
#include "storage/trov_file.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Packs codes of the given width, most significant bits first, the last byte filled with zeros.
inline std::vector<uint8_t> Pack(const std::vector<uint8_t>& codes, int bits) {
    // The byte count rounds the bit total up to whole bytes: eight 3-bit codes take 24 bits, or 3
    // bytes, and two 3-bit codes take 6 bits, which still need 1 byte. The unused low bits stay
    // zero.
    std::vector<uint8_t> bytes((codes.size() * static_cast<size_t>(bits) + 7) / 8, 0);
    size_t bit = 0;
    for (const uint8_t code : codes) {
        // The bit index runs across the whole output, so a code may span two bytes. Only the low
        // `bits` bits of each code are written, and higher bits are dropped.
        for (int b = bits - 1; b >= 0; --b, ++bit) {
            if (code >> b & 1) {
                // The mask 0x80 >> (bit % 8) fills each byte from its top bit down. For example,
                // Pack({5}, 3) writes 1, 0, 1 into bits 7 to 5 and gives 0xA0.
                bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] | 0x80 >> (bit % 8));
            }
        }
    }
    return bytes;
}

// An old player file built record by record.
class c_OldFileBuilder {
public:
    // The kind name is copied without its terminator after the zeroed header. A name longer than
    // 240 bytes would run past byte 256 into the root table.
    c_OldFileBuilder(const char* kind = "Trovask") : bytes_(1280, 0) {
        std::memcpy(bytes_.data(), TROV_MAGIC.data(), 4);
        bytes_[4] = 1;
        std::memcpy(bytes_.data() + 16, kind, std::strlen(kind));
    }
    uint32_t Add(uint16_t width, uint16_t height, uint16_t man, const std::vector<uint8_t>& board,
                 const std::vector<uint8_t>& moves, uint32_t left = 0) {
        // Each record starts at the current end of the file, so the first record added is always
        // at offset 1280.
        const auto offset = static_cast<uint32_t>(bytes_.size());
        // The 24-byte record head holds the left link at 0, then at 12 through 20 the 16-bit
        // width, height, man position, board length and moves length. Bytes 4 to 11 and 22 to 23
        // stay zero. The lengths are cast to 16 bits, so data over 65535 bytes would wrap.
        std::vector<uint8_t> head(24, 0);
        PutLe32(head.data(), left);
        PutLe16(head.data() + 12, width);
        PutLe16(head.data() + 14, height);
        PutLe16(head.data() + 16, man);
        PutLe16(head.data() + 18, static_cast<uint16_t>(board.size()));
        PutLe16(head.data() + 20, static_cast<uint16_t>(moves.size()));
        bytes_.insert(bytes_.end(), head.begin(), head.end());
        bytes_.insert(bytes_.end(), board.begin(), board.end());
        bytes_.insert(bytes_.end(), moves.begin(), moves.end());
        return offset;
    }
    void SetRoot(uint32_t index, uint32_t offset) {
        // Root slots are 4 bytes each from byte 256, so only indices below 256 stay inside the
        // 1280-byte header. Index 255 writes bytes 1276 to 1279.
        PutLe32(bytes_.data() + 256 + index * 4, offset);
    }
    std::string Bytes() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::vector<uint8_t> bytes_;
};
