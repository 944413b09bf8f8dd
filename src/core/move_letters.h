#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Directions in the order every move table uses.
enum E_DIRECTION : uint8_t {
    DIR_LEFT = 0,
    DIR_RIGHT = 1,
    DIR_UP = 2,
    DIR_DOWN = 3,
};

inline constexpr int DIRECTION_COUNT = 4;

// The four letter sets; index 0..3 are the walks left, right, up, down, 4..7 the pushes.
inline constexpr std::string_view MOVE_LETTERS_PLAIN = "lrudLRUD";
inline constexpr std::string_view MOVE_LETTERS_SECOND = "aswzASWZ";
inline constexpr std::string_view MOVE_LETTERS_THIRD = "jkimJKIM";
inline constexpr std::string_view MOVE_LETTERS_FOURTH = "fgtvFGTV";

enum E_LETTER_SET : uint8_t {
    LETTERS_PLAIN = 0,
    LETTERS_SECOND = 1,
    LETTERS_THIRD = 2,
    LETTERS_FOURTH = 3,
};

inline constexpr std::array<std::string_view, 4> MOVE_LETTER_SETS = {
    MOVE_LETTERS_PLAIN, MOVE_LETTERS_SECOND, MOVE_LETTERS_THIRD, MOVE_LETTERS_FOURTH};

// Bit 7 of a letter byte is a mark that the play history uses; it never changes the move.
inline constexpr uint8_t MOVE_MARK_BIT = 0x80;

// The longest history the game keeps; longer move texts are refused before anything is allocated.
inline constexpr uint32_t MAX_HISTORY_MOVES = 268435456;

// What one move letter stands for.
struct r_MoveLetter {
    E_DIRECTION direction;
    bool push;
    E_LETTER_SET set;
    bool marked; // bit 7 was set
};

namespace move_letters_detail {

// One byte per possible character: 0 for "no move letter", else 0x80 | set << 3 | push << 2 | dir.
inline constexpr std::array<uint8_t, 256> DecodeTable() {
    std::array<uint8_t, 256> table{};
    for (uint8_t set = 0; set < MOVE_LETTER_SETS.size(); ++set) {
        for (uint8_t index = 0; index < 8; ++index) {
            const auto letter = static_cast<uint8_t>(MOVE_LETTER_SETS[set][index]);
            const auto code = static_cast<uint8_t>(0x80 | set << 3 | index);
            table[letter] = code;
            table[letter | MOVE_MARK_BIT] = code;
        }
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> DECODE_TABLE = DecodeTable();

} // namespace move_letters_detail

// Decodes a letter of any of the four sets, in either case, with or without bit 7.
constexpr std::optional<r_MoveLetter> DecodeMoveLetter(char letter) {
    const auto byte = static_cast<uint8_t>(letter);
    const uint8_t code = move_letters_detail::DECODE_TABLE[byte];
    if (code == 0) {
        return std::nullopt;
    }
    return r_MoveLetter{static_cast<E_DIRECTION>(code & 0x03), (code & 0x04) != 0,
                        static_cast<E_LETTER_SET>((code >> 3) & 0x03), (byte & MOVE_MARK_BIT) != 0};
}

constexpr bool IsMoveLetter(char letter) {
    return move_letters_detail::DECODE_TABLE[static_cast<uint8_t>(letter)] != 0;
}

// The letter of a set for a direction, lower case for a walk, upper case for a push.
constexpr char MoveLetter(E_LETTER_SET set, E_DIRECTION direction, bool push) {
    return MOVE_LETTER_SETS[set][direction + (push ? 4 : 0)];
}

// The same move written with the plain "lrudLRUD" letters, bit 7 removed; other characters are
// returned with bit 7 removed only.
constexpr char PlainMoveLetter(char letter) {
    if (const auto move = DecodeMoveLetter(letter)) {
        return MoveLetter(LETTERS_PLAIN, move->direction, move->push);
    }
    return static_cast<char>(static_cast<uint8_t>(letter) & ~MOVE_MARK_BIT);
}

constexpr E_DIRECTION OppositeDirection(E_DIRECTION direction) {
    return static_cast<E_DIRECTION>(direction ^ 1);
}

// Maps a direction of the normalised orientation back through transformation index t (0..7):
// up and down swapped for bit 0, then left and right for bit 1, then the diagonal for bit 2.
constexpr E_DIRECTION TransformDirectionBack(E_DIRECTION direction, int transformation) {
    int d = direction;
    if ((transformation & 1) != 0 && d >= DIR_UP) {
        d ^= 1;
    }
    if ((transformation & 2) != 0 && d <= DIR_RIGHT) {
        d ^= 1;
    }
    if ((transformation & 4) != 0) {
        d ^= 2; // left <-> up, right <-> down
    }
    return static_cast<E_DIRECTION>(d);
}
