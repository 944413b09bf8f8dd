#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Groups may nest this deep; real run-length texts need a handful of levels.
inline constexpr int MAX_RUN_LENGTH_NESTING = 64;

enum E_RUN_LENGTH_ERROR : uint8_t {
    RLE_OK = 0,
    RLE_BAD_CHARACTER,    // not a move letter, digit, parenthesis or white space
    RLE_MISSING_CLOSE,    // "(" without its ")"
    RLE_UNEXPECTED_CLOSE, // ")" without an open group
    RLE_DANGLING_COUNT,   // a count not directly followed by a letter or "("
    RLE_ZERO_COUNT,       // a count of 0
    RLE_COUNT_TOO_LARGE,  // a count above the longest history
    RLE_NESTING_TOO_DEEP, // more than MAX_RUN_LENGTH_NESTING open groups
    RLE_TOO_LONG,         // the expanded moves would exceed MAX_HISTORY_MOVES
};

struct r_RunLengthResult {
    std::string moves; // the expanded moves; empty on failure
    E_RUN_LENGTH_ERROR error = RLE_OK;
    size_t position = 0; // 0-based offset in the text where the failure was found

    bool Ok() const { return error == RLE_OK; }
};

// Expands counts before letters ("3l") and before parenthesised groups ("2(ur)"), nested groups
// included. Letters of all four sets in either case are kept as written; white space between them
// is skipped. The expanded length is computed and checked before any of it is allocated.
r_RunLengthResult ExpandRunLength(std::string_view text);

// An English description of a failure, e.g. for a message box or the command-line tool.
std::string_view RunLengthErrorText(E_RUN_LENGTH_ERROR error);

// Writes a move text in run-length form: line breaks become "|", spaces "-", runs of three or more
// equal characters become count and character, and repeated stretches of units fold into
// "k(...)" where that saves characters.
std::string WriteRunLength(std::string_view moves);
