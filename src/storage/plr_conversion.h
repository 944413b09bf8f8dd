#pragma once

#include "core/solution_store.h"
#include "storage/trov_file.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Results of converting an old player file (version 1, ".plr").
enum E_PLR_CONVERSION : int {
    PLR_CONVERTED = 0,
    PLR_SHORT_HEADER = -1,
    PLR_NOT_A_PLAYER_FILE = -2, // wrong magic or version bytes, or the file cannot be read
    PLR_OTHER_KIND = -3,
};

struct r_PlrConversion {
    int result = PLR_CONVERTED;
    int32_t levels = 0;   // levels with a solution handed to the new file
    int32_t kept = 0;     // of those, solutions the retention rules kept
    int32_t unusable = 0; // records skipped because their board or moves could not be used
};

// Unpacks the 3-bit board codes of an old player file into width × height cell characters
// ("#", " ", "$", ".", "*"), row by row; empty when the codes end before the board is full.
std::string UnpackOldBoard(std::span<const uint8_t> packed, int32_t width, int32_t height);
// Unpacks the 4-bit move codes of an old player file into move letters.
std::string UnpackOldMoves(std::span<const uint8_t> packed);

// Converts the old player file at oldPath into the open player file: every level of its trees
// that has a solution hands that solution to AddSolution with the player's retention counts, so
// that the converted file keeps the solutions. Only "Trovask" files are converted; a "Senaria"
// file converts nothing.
r_PlrConversion ConvertOldPlayerFile(const std::string& oldPath, c_TrovFile& target,
                                     const r_RetentionCounts& counts);
