#pragma once

#include <bit>
#include <cstdint>
#include <span>

// The checksum of blocks and packed boards: for each byte, sum = (sum rotated left by 1) + byte.
inline uint32_t RotateAddChecksum(std::span<const uint8_t> bytes, uint32_t start = 0) {
    uint32_t sum = start;
    for (const uint8_t byte : bytes) {
        sum = std::rotl(sum, 1) + byte;
    }
    return sum;
}
