#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Packs the directions of a move text into 4-bit run codes, two per byte, the first code in the
// high half; an odd number of codes ends with the filler code 15. Only directions are kept:
// whether a step pushes follows from the board when the moves are replayed. Letters of every set
// count, with or without bit 7; other characters are skipped.
std::vector<uint8_t> PackMoves(std::string_view moves);

// Unpacks run codes into lower-case "lrud" walk letters, mapping each direction back from the
// normalised orientation through the transformation index (0..7). Nothing when the codes are
// cut off in the middle of a long run or would expand beyond the longest history.
std::optional<std::string> UnpackMoves(std::span<const uint8_t> packed, uint8_t transformation);
