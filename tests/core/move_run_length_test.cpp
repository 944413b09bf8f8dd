/*
 * Tests ExpandRunLength, which reads counts and parenthesised groups into a plain move text, and
 * WriteRunLength, which collapses moves into that notation. A failure gives an error kind, a
 * character position and empty moves. The limits come from MAX_HISTORY_MOVES and
 * MAX_RUN_LENGTH_NESTING. A random round trip requires the written form to be no longer than the
 * moves and to expand back to exactly them.
 */
#include "core/move_letters.h"
#include "core/run_length.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

struct ExpandCase {
    std::string text;
    std::string moves;
};

struct FailureCase {
    std::string name;
    std::string text;
    E_RUN_LENGTH_ERROR error;
    // The index in the text at which the error is reported.
    size_t position;
};

struct WriteCase {
    std::string moves;
    std::string written;
};

std::string Nested(size_t depth) {
    // Nested(3) gives "(((l)))".
    return std::string(depth, '(') + "l" + std::string(depth, ')');
}

// Move texts with the shapes real solutions have: runs of one direction, walks interrupted by
// pushes, and stretches that repeat back to back.
std::string RandomMoveText(std::mt19937& random) {
    // Only lower- and upper-case letters from four sets are used, so every text is valid input for
    // both functions.
    const std::string letters = "lrudLRUDjkimaswz";
    std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<int> shape(0, 3);
    std::uniform_int_distribution<size_t> small(1, 12);
    std::string text;
    for (size_t pieces = small(random); pieces > 0; --pieces) {
        switch (shape(random)) {
        case 0:
            // small * 3 gives runs of 3 to 36 letters, always long enough to be counted.
            text.append(small(random) * 3, letters[letter(random)]);
            break;
        case 1: {
            std::string stretch;
            for (size_t n = small(random); n > 0; --n) {
                stretch.append(small(random) % 4 + 1, letters[letter(random)]);
            }
            // The stretch is repeated 1 to 5 times back to back, giving groups worth folding.
            for (size_t n = small(random) % 5 + 1; n > 0; --n) {
                text += stretch;
            }
            break;
        }
        // Shapes 2 and 3 both land here, so half the pieces are unpatterned letters.
        default:
            for (size_t n = small(random); n > 0; --n) {
                text.push_back(letters[letter(random)]);
            }
        }
    }
    return text;
}

} // namespace

TEST(ExpandRunLength, ExpandsCountsAndNestedGroups) {
    // Whitespace and line breaks are skipped and leading zeros are allowed ("007l" is 7). An empty
    // group expands to nothing whatever its count.
    const ExpandCase cases[] = {
        {"3l3(urd)", "lllurdurdurd"},
        {"lllurdurdurd", "lllurdurdurd"},
        {"2(l2(ur))", "lururlurur"},
        {"2(3(L)d)", "LLLdLLLd"},
        {"12R", "RRRRRRRRRRRR"},
        {"(ud)", "ud"},
        {"1(1(1(j)))", "j"},
        {"2(aJ)fT", "aJaJfT"},
        {"lu rd\r\nLU\tRD", "lurdLURD"},
        {"007l", "lllllll"},
        {"", ""},
        {"2()", ""},
        {"7(l)", "lllllll"},
        {"5(ur)", "ururururur"},
        {"3(2(ur)d)", "ururdururdururd"},
    };
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.text);
        const r_RunLengthResult result = ExpandRunLength(c.text);
        ASSERT_TRUE(result.Ok()) << RunLengthErrorText(result.error);
        EXPECT_EQ(result.moves, c.moves);
    }
}

TEST(ExpandRunLength, RefusesMalformedTextWithPosition) {
    // Half the ceiling plus one, so doubling it with "2(" goes past MAX_HISTORY_MOVES.
    const std::string tooLong = std::to_string(MAX_HISTORY_MOVES / 2 + 1);
    // Each position points at where the fault shows: the start of a bad or dangling count, the
    // innermost unclosed '(', the stray ')', or the ')' whose expansion passes the ceiling (index
    // 21 is the outermost one). For nesting it is the first '(' past the limit.
    const FailureCase cases[] = {
        {"unclosed group", "3l(ur", RLE_MISSING_CLOSE, 2},
        {"innermost unclosed group", "(l)(u(r", RLE_MISSING_CLOSE, 5},
        {"close without open", "ur)d", RLE_UNEXPECTED_CLOSE, 2},
        {"huge count", "l4000000000l", RLE_COUNT_TOO_LARGE, 1},
        {"count above the ceiling", "268435457r", RLE_COUNT_TOO_LARGE, 0},
        {"letter outside the sets", "lurx", RLE_BAD_CHARACTER, 3},
        {"letter with bit 7", "lu\xEC", RLE_BAD_CHARACTER, 2},
        {"count after a letter", "l3x", RLE_BAD_CHARACTER, 2},
        {"count at the end", "lu3", RLE_DANGLING_COUNT, 2},
        {"count before a space", "12 l", RLE_DANGLING_COUNT, 0},
        {"count before a close", "(l2)", RLE_DANGLING_COUNT, 2},
        {"zero count", "u0l", RLE_ZERO_COUNT, 1},
        {"expansion beyond the ceiling", "2(" + tooLong + "l)", RLE_TOO_LONG, 12},
        {"nested expansion beyond the ceiling", "16384(16384(16384(l)))", RLE_TOO_LONG, 21},
        {"ten thousand nested groups", Nested(10000), RLE_NESTING_TOO_DEEP, MAX_RUN_LENGTH_NESTING},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const r_RunLengthResult result = ExpandRunLength(c.text);
        EXPECT_EQ(result.error, c.error) << RunLengthErrorText(result.error);
        EXPECT_EQ(result.position, c.position);
        EXPECT_TRUE(result.moves.empty());
        EXPECT_FALSE(RunLengthErrorText(result.error).empty());
    }
}

TEST(ExpandRunLength, AcceptsNestingUpToTheLimit) {
    // Exactly MAX_RUN_LENGTH_NESTING levels are accepted, so the limit is inclusive.
    const r_RunLengthResult result = ExpandRunLength(Nested(MAX_RUN_LENGTH_NESTING));
    ASSERT_TRUE(result.Ok()) << RunLengthErrorText(result.error);
    EXPECT_EQ(result.moves, "l");
}

TEST(WriteRunLength, CollapsesRunsAndFoldsRepeatsThatSaveCharacters) {
    // Two equal letters stay as they are, and three or more become a count. In the whitespace
    // cases a line break is written '|' and a space '-'. Trailing line breaks are dropped, while
    // several inner ones take a count, as in "3|".
    const WriteCase cases[] = {
        {"lllurdurdurd", "3l3(urd)"},
        {"ll", "ll"},
        {"lllll", "5l"},
        {"", ""},
        // A fold costs three characters: two copies of three letters save nothing.
        {"urdurd", "urdurd"},
        {"urdurdurd", "3(urd)"},
        {"ulul", "ulul"},
        {"ululul", "3(ul)"},
        {"LLLuLLLuLLLu", "3(3Lu)"},
        {"rrrrrrrrrrrrlurrrrrrrrrrrrlurrrrrrrrrrrrlu", "3(12rlu)"},
        {"lurdlurdlurdlurdlurdlurdlurdlurdlurdlurd", "10(lurd)"},
        // A count or group belongs to the unit after it, so the second group is not folded again.
        {"lllurdurdurdlllurdurdurd", "3l3(urd)3l3(urd)"},
        {"lu \r\nrd", "lu|rd"},
        {"l u", "l-u"},
        {"lu\n\n\n", "lu"},
        {"lu\n\n\nrd", "lu3|rd"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.moves);
        EXPECT_EQ(WriteRunLength(c.moves), c.written);
    }
}

TEST(WriteRunLength, ReadsBackToTheSameMovesAndNeverGrows) {
    std::mt19937 random(7031);
    for (int round = 0; round < 400; ++round) {
        const std::string moves = RandomMoveText(random);
        SCOPED_TRACE(moves);
        const std::string written = WriteRunLength(moves);
        // The written form may never be longer than the moves it encodes.
        EXPECT_LE(written.size(), moves.size());
        const r_RunLengthResult read = ExpandRunLength(written);
        ASSERT_TRUE(read.Ok()) << written << ": " << RunLengthErrorText(read.error);
        EXPECT_EQ(read.moves, moves) << written;
    }
}
