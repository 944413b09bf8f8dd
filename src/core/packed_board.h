#pragma once

#include "core/symmetry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The packed form of a board: its width and height (one byte each below 128, else two bytes
// big-endian with bit 7 of the first set), then 4-bit run codes, two per byte, high half first:
// 0..3 floor runs of 1..4, 4..7 wall runs of 1..4, 8/9 target, 10/11 box, 12/13 box on target
// (runs of 1 or 2), 14 man, 15 man on target. A trailing half byte is 0. The marks 0x02 and
// 0x08 are ignored; any cell without wall, box, man or target bit is floor.
std::vector<uint8_t> PackBoard(std::span<const uint8_t> cells, int32_t width, int32_t height);

// The board of a packed form: plain cell values (floor 0, wall 0x10, ...), filled in order
// until the grid is full or the bytes end. Nothing when the header is cut off or gives a size
// of 0 or beyond the largest board.
std::optional<r_Board> UnpackBoard(std::span<const uint8_t> packed);

// The rotate-add checksum of a packed board, started from (height << 16) + width.
uint32_t PackedBoardChecksum(std::span<const uint8_t> packed, int32_t width, int32_t height);

// The level hash code: checksum * 65536 + (width mod 256) * 256 + (height mod 256), written in
// base 36 with lower-case letters and without leading zeros.
std::string HashCodeText(uint32_t checksum, int32_t width, int32_t height);
