/*
 * Tests CleanUpMoves, which strips bit-7 marks, maps every letter set to plain letters and deletes
 * opposite walk steps that meet. It also tests PlainMoves, which does the mapping and drops
 * separators but keeps reversals. RemoveReversalsBySearching is a slow reference for random texts
 * of walk and push letters.
 */
#include "core/move_text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

std::string Marked(std::string text) {
    for (char& c : text) {
        // Sets bit 7 on every character of the text.
        c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    }
    return text;
}

bool IsReversal(char a, char b) {
    // Only lower-case walk pairs count as reversals, so a push next to its opposite walk, as in
    // "lRr", stays.
    const std::string pair{a, b};
    return pair == "rl" || pair == "lr" || pair == "du" || pair == "ud";
}

// The reversal removal done the long way: search "rl", "lr", "du", "ud" in that order, and
// after each deletion look at the two characters meeting at the gap first.
std::string RemoveReversalsBySearching(std::string text) {
    // For "ullrrd", "lr" is found at index 2 and removed, giving "ulrd". The letters meeting at
    // the gap, 'l' and 'r', are removed next, leaving "ud". That pair goes too, leaving "".
    for (;;) {
        size_t found = std::string::npos;
        for (const char* pattern : {"rl", "lr", "du", "ud"}) {
            found = text.find(pattern);
            if (found != std::string::npos) {
                break;
            }
        }
        if (found == std::string::npos) {
            return text;
        }
        size_t gap = found;
        text.erase(gap, 2);
        while (gap > 0 && gap < text.size() && IsReversal(text[gap - 1], text[gap])) {
            text.erase(gap - 1, 2);
            --gap;
        }
    }
}

} // namespace

TEST(CleanUpMoves, MapsLetterSetsAndRemovesReversals) {
    const TextCase cases[] = {
        {"luRD", "luRD"},
        {"lrRu", "Ru"},
        {"ludu", "lu"},
        {"rlrl", ""},
        {"aS", "lR"},
        {"lR", "lR"},
        {"ullrrd", ""},
        {"lRr", "lRr"},
        {"jkimJKIM", "LRUD"},
        {"fgtvFGTV", "LRUD"},
        {"", ""},
        // Bit 7 comes off before the sets are mapped, so a marked twin-set push stays a push.
        {Marked("aS"), "lR"},
        {Marked("VGT"), "DRU"},
        {"l" + Marked("s") + "u", "u"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        std::string moves = c.input;
        CleanUpMoves(moves);
        EXPECT_EQ(moves, c.expected);
    }
}

TEST(CleanUpMoves, AgreesWithRepeatedSearchingOnRandomTexts) {
    std::mt19937 random(20240611);
    // Walk letters appear three times in the pool against one for each push letter, so reversals
    // are common.
    const std::string letters = "lrudLRUDlrudlrud";
    std::uniform_int_distribution<size_t> pick(0, letters.size() - 1);
    std::uniform_int_distribution<size_t> length(0, 40);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (size_t n = length(random); n > 0; --n) {
            text.push_back(letters[pick(random)]);
        }
        SCOPED_TRACE(text);
        std::string cleaned = text;
        CleanUpMoves(cleaned);
        EXPECT_EQ(cleaned, RemoveReversalsBySearching(text));
    }
}

TEST(PlainMoves, MapsSetsDropsSeparatorsAndKeepsReversals) {
    const TextCase cases[] = {
        {"aswzASWZ", "lrudLRUD"}, {"jkimJKIM", "lrudLRUD"}, {"fgtvFGTV", "lrudLRUD"},
        {"lr ud", "lrud"},        {"l\tR  u", "lRu"},       {Marked("lRaS"), "lRlR"},
        {Marked("jKfG"), "lRlR"}, {Marked(" ") + "d", "d"}, {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        std::string moves = c.input;
        // Unlike CleanUpMoves, reversals such as "lr" survive here.
        PlainMoves(moves);
        EXPECT_EQ(moves, c.expected);
    }
}
