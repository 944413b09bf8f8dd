/*
 * Tests PackMoves, which turns a move text into bytes of directions and run lengths, and
 * UnpackMoves, which reads those bytes back as walk letters under one of eight transformations.
 * Fixed tables pin the exact bytes for runs, fillers and separators in both directions. Random
 * texts with marked letters and long runs must unpack to the directions that Directions extracts
 * from them.
 */
#include "core/move_letters.h"
#include "core/move_text.h"
#include "core/packed_moves.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// One text paired with its bytes; the same shape serves both the packing and the unpacking tables.
struct PackCase {
    std::string moves;
    std::vector<uint8_t> packed;
};

// The walk letters that the directions of a move text unpack to.
std::string Directions(std::string_view moves) {
    // Bytes that do not decode, such as separators, are dropped. Each move is written as the plain
    // walk letter of its direction, so push case and letter set are both lost.
    std::string directions;
    for (const char c : moves) {
        if (const auto move = DecodeMoveLetter(c)) {
            directions.push_back(MoveLetter(LETTERS_PLAIN, move->direction, false));
        }
    }
    return directions;
}

std::string Repeated(size_t count, char letter) {
    return std::string(count, letter);
}

} // namespace

TEST(PackMoves, WritesRunCodesWithFiller) {
    // "lRuD", "jKiM" and "l r,u?d" all pack to the same two bytes, so the letter set, push case
    // and separators do not affect packing. 22 'r' fit one byte, while 23 need a second.
    const PackCase cases[] = {
        {"lll", {0x8F}},
        {Repeated(7, 'l'), {0xC0}},
        {Repeated(22, 'r'), {0xDF}},
        {Repeated(23, 'r'), {0xDF, 0x1F}},
        {Repeated(5, 'u'), {0xA6}},
        {Repeated(4, 'd'), {0xB3}},
        {Repeated(29, 'l'), {0xCF, 0xC0}},
        {Repeated(44, 'L'), {0xCF, 0xCF}},
        {"l", {0x0F}},
        {"lRuD", {0x01, 0x23}},
        {"jKiM", {0x01, 0x23}},
        {"l r,u?d", {0x01, 0x23}},
        {"", {}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.moves);
        EXPECT_EQ(PackMoves(c.moves), c.packed);
    }
}

TEST(UnpackMoves, MapsDirectionsBackThroughTheTransformation) {
    // One step left, right, up, down in the normalised orientation.
    const std::vector<uint8_t> packed = {0x01, 0x23};
    // Read from the table: bit 0 of t swaps up and down, bit 1 swaps left and right, and bit 2
    // then exchanges the horizontal and vertical pairs. For t = 5, "lrud" becomes "lrdu" and then
    // "udrl".
    const char* expected[8] = {"lrud", "lrdu", "rlud", "rldu", "udlr", "udrl", "dulr", "durl"};
    for (uint8_t t = 0; t < 8; ++t) {
        SCOPED_TRACE(static_cast<int>(t));
        EXPECT_EQ(UnpackMoves(packed, t), expected[t]);
    }
}

TEST(UnpackMoves, ReadsFillerAndLongRuns) {
    const PackCase cases[] = {
        {"lll", {0x8F}},
        {Repeated(7, 'd'), {0xF0}}, // 15 in the high half is a long run, not the filler
        {Repeated(22, 'd') + "u", {0xFF, 0x2F}},
        {"", {}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.moves);
        EXPECT_EQ(UnpackMoves(c.packed, 0), c.moves);
    }
}

TEST(UnpackMoves, RefusesALongRunWithoutItsCount) {
    for (const std::vector<uint8_t>& packed :
         {std::vector<uint8_t>{0x0C}, std::vector<uint8_t>{0x8F, 0x2E}}) {
        EXPECT_EQ(UnpackMoves(packed, 0), std::nullopt);
    }
}

TEST(PackMoves, UnpacksToTheSameDirections) {
    std::mt19937 random(99);
    const std::string letters = "lrudLRUDjkimJKIMaswzASWZfgtvFGTV";
    std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<size_t> run(1, 60);
    std::uniform_int_distribution<int> mark(0, 1);
    for (int round = 0; round < 500; ++round) {
        std::string moves;
        for (int piece = 0; piece < 12; ++piece) {
            const char c = letters[letter(random)];
            // Every third piece draws a run of 1 to 60 letters to reach the long-run codes; the
            // others draw 1 to 4. Each letter independently gets bit 7 or not.
            for (size_t n = run(random) % (piece % 3 == 0 ? 60 : 4) + 1; n > 0; --n) {
                moves.push_back(static_cast<char>(c | (mark(random) != 0 ? 0x80 : 0)));
            }
        }
        SCOPED_TRACE(round);
        EXPECT_EQ(UnpackMoves(PackMoves(moves), 0), Directions(moves));
    }
}

TEST(PackMoves, MarkedTwinSetPushesOfAHistoryKeepTheirDirections) {
    // Every push pushed an untouched box from an unvisited cell: twin-set letters with bit 7.
    const std::string history = "l\xD3u\xE1\xC1 \xD3\xD3\tj\xD6\xC7\xD4";
    std::string plain = history;
    PlainMoves(plain);
    EXPECT_EQ(plain, "lRulLRRlDRU");
    // Unpacking keeps only directions, so the pushes of the plain text come back as lower-case
    // walk letters.
    EXPECT_EQ(UnpackMoves(PackMoves(plain), 0), "lrullrrldru");
}
