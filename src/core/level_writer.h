#pragma once

#include <cstdint>
#include <span>

class c_Stream;
class c_TrovaskLevel;

// Option bits of the level text writer.
inline constexpr uint32_t WRITE_FRAME = 0x0001;           // a drawn frame around the board
inline constexpr uint32_t WRITE_KEYWORDS = 0x0002;        // Title, Author, Collection, Mouse lines
inline constexpr uint32_t WRITE_FULL_GRID = 0x0004;       // include the grid's frame cells
inline constexpr uint32_t WRITE_HASH_SURROUND = 0x0008;   // a ring of "#" around the board
inline constexpr uint32_t WRITE_DIAGNOSTIC = 0x0010;      // show special wall values and marks
inline constexpr uint32_t WRITE_LINE_NUMBERS = 0x0020;    // Start line / End line at the end
inline constexpr uint32_t WRITE_NO_BOARD = 0x0040;        // only keyword and line-number parts
inline constexpr uint32_t WRITE_ALTERNATIVE_SET = 0x0100; // "H" walls, "a" man, "_" floor
inline constexpr uint32_t WRITE_ONE_LINE = 0x0200;        // rows joined by "|" on one line
inline constexpr uint32_t WRITE_COLUMN_NUMBERS = 0x1000;  // row numbers and vertical column numbers
inline constexpr uint32_t WRITE_COLUMN_LETTERS = 0x2000;  // row numbers and column letters

// The character a cell is written as. floorChar 0 chooses the floor by the options.
char BoardCharOfCell(uint8_t cell, uint32_t options, char floorChar);

// Writes a board as text with the texts and line numbers of the level. Empty cells, or cells
// that do not match the size, write "*** Empty level". A negative level number writes a
// "; Level" line before the board, a positive one after it.
void WriteLevelText(c_Stream& out, const c_TrovaskLevel& level, std::span<const uint8_t> cells,
                    int32_t width, int32_t height, uint32_t options, int32_t levelNumber,
                    char floorChar);
