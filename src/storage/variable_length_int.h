#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Unsigned integers in big-endian groups of 7 bits, bit 7 set on every byte but the last, at most
// 5 bytes.

inline void AppendVarInt(std::vector<uint8_t>& out, uint32_t value) {
    int shift = 28;
    while (shift > 0 && (value >> shift) == 0) {
        shift -= 7;
    }
    for (; shift > 0; shift -= 7) {
        out.push_back(static_cast<uint8_t>(0x80 | ((value >> shift) & 0x7F)));
    }
    out.push_back(static_cast<uint8_t>(value & 0x7F));
}

// Reads one integer at pos and moves pos past it; none when the bytes end first or the integer
// runs longer than 5 bytes.
inline std::optional<uint32_t> ReadVarInt(std::span<const uint8_t> bytes, size_t& pos) {
    uint32_t value = 0;
    for (int length = 0; length < 5 && pos < bytes.size(); ++length) {
        const uint8_t byte = bytes[pos++];
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) {
            return value;
        }
    }
    return std::nullopt;
}
