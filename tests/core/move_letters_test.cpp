/*
 * Checks, for all 256 byte values, that DecodeMoveLetter, MoveLetter, PlainMoveLetter and
 * IsMoveLetter agree with the MOVE_LETTER_SETS table. Bit 7 is a mark that is stripped before
 * lookup. A letter's index in its set gives the direction as index % 4 and marks a push when the
 * index is 4 or more. Bytes listed in no set must not decode.
 */
#include "core/move_letters.h"

#include <gtest/gtest.h>
#include <string>

TEST(MoveLetters, EveryByteDecodesExactlyAsItsLetterSetsSay) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const char unmarked = static_cast<char>(byte & 0x7F);
        SCOPED_TRACE(byte);
        const auto decoded = DecodeMoveLetter(c);
        bool found = false;
        // decoded->set is compared with every set that lists the letter, so the test passes only
        // if no letter appears in two sets.
        for (size_t set = 0; set < MOVE_LETTER_SETS.size(); ++set) {
            const size_t index = MOVE_LETTER_SETS[set].find(unmarked);
            if (index == std::string_view::npos) {
                continue;
            }
            found = true;
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(decoded->direction, static_cast<E_DIRECTION>(index % 4));
            EXPECT_EQ(decoded->push, index >= 4);
            EXPECT_EQ(decoded->set, static_cast<E_LETTER_SET>(set));
            EXPECT_EQ(decoded->marked, byte >= 0x80);
            EXPECT_EQ(MoveLetter(decoded->set, decoded->direction, decoded->push), unmarked);
            EXPECT_EQ(PlainMoveLetter(c), MOVE_LETTERS_PLAIN[index]);
        }
        if (!found) {
            EXPECT_FALSE(decoded.has_value());
            EXPECT_EQ(PlainMoveLetter(c), unmarked);
        }
        EXPECT_EQ(IsMoveLetter(c), found);
    }
}
