/*
 * Tests c_KeyWords, a sorted name-to-value table with an optional case-insensitive rule, and its
 * typed wrapper t_KeyWords. add refuses duplicates, empty names and the value 0, since 0 doubles
 * as the "no match" result of the lookups. find matches whole names, findPrefix finds the longest
 * name that starts a text and reports its length, and nameOf maps a value back to the
 * first-sorting name that carries it. Reverse lookups must stay correct after later adds.
 */
#include "input/keywords.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct NamedValue {
    std::string_view name;
    int32_t value;
};

c_KeyWords makeTable(bool ignoreCase, const std::vector<NamedValue>& contents) {
    c_KeyWords table(ignoreCase, 1);
    for (const NamedValue& entry : contents) {
        EXPECT_TRUE(table.add(entry.name, entry.value)) << entry.name;
    }
    return table;
}

// Under the case-insensitive rule "_under" sorts first, which holds only if letters compare as
// lowercase: '_' is 0x5F, below 'a' (0x61) but above 'A' (0x41). A name sorts before its own
// extensions, so "Alpha" precedes "alpha2".
TEST(KeyWords, EntriesStaySortedWhateverTheInsertionOrder) {
    const c_KeyWords table = makeTable(
        true, {{"zeta", 1}, {"Alpha", 2}, {"mid", 3}, {"beta", 4}, {"_under", 5}, {"alpha2", 6}});
    std::vector<std::string_view> names;
    for (const c_KeyWords::Entry& entry : table.sorted()) {
        names.push_back(entry.name);
    }
    const std::vector<std::string_view> expected{"_under", "Alpha", "alpha2",
                                                 "beta",   "mid",   "zeta"};
    EXPECT_EQ(names, expected);
}

TEST(KeyWords, AddRefusesDuplicatesUnderTheCaseRuleAndKeepsTheFirstValue) {
    struct Case {
        bool ignoreCase;
        std::string_view second;
        bool accepted;
        int32_t valueOfFirstSpelling;
    };
    // With ignoreCase every spelling of CAPS is a duplicate; with case only the exact spelling is.
    // A refused add leaves the first value 20 in place.
    const Case cases[] = {
        {true, "CAPS", false, 20},  {true, "caps", false, 20}, {true, "Caps", false, 20},
        {false, "CAPS", false, 20}, {false, "caps", true, 20}, {false, "Caps", true, 20},
        {true, "CAPSX", true, 20},  {false, "CAP", true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.second) + (c.ignoreCase ? " ignoring case" : " with case"));
        c_KeyWords table(c.ignoreCase, 100);
        ASSERT_TRUE(table.add("CAPS", 20));
        EXPECT_EQ(table.add(c.second, 99), c.accepted);
        EXPECT_EQ(table.find("CAPS"), c.valueOfFirstSpelling);
        EXPECT_EQ(table.find(c.second), c.accepted ? 99 : 20);
    }
}

TEST(KeyWords, AddRefusesTheEmptyNameAndTheValueZero) {
    c_KeyWords table(false, 1);
    EXPECT_FALSE(table.add("", 5));
    EXPECT_FALSE(table.add("none", 0));
    EXPECT_TRUE(table.empty());
    // With no match, findPrefix sets the length to 0, overwriting the 7 passed in.
    std::size_t length = 7;
    EXPECT_EQ(table.findPrefix("anything", length), 0);
    EXPECT_EQ(length, 0u);
}

TEST(KeyWords, FindIsExactAndFollowsTheCaseRule) {
    const std::vector<NamedValue> contents{{"undo", 28}, {"redo", 29}, {"zoom", 3}, {"move", 34}};
    struct Case {
        bool ignoreCase;
        std::string_view name;
        int32_t value;
    };
    // Only whole names match: the prefix "und", the extension "undoX" and the empty text all give
    // 0.
    const Case cases[] = {
        {false, "undo", 28}, {false, "Undo", 0}, {true, "UNDO", 28}, {false, "und", 0},
        {false, "undoX", 0}, {false, "", 0},     {false, "zoom", 3}, {true, "MoVe", 34},
        {false, "aaa", 0},   {false, "zzzz", 0},
    };
    const c_KeyWords withCase = makeTable(false, contents);
    const c_KeyWords withoutCase = makeTable(true, contents);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((c.ignoreCase ? withoutCase : withCase).find(c.name), c.value);
    }
}

TEST(KeyWords, FindPrefixTakesTheLongestNameThatPrefixesTheText) {
    const c_KeyWords table = makeTable(true, {{"F1", 112},
                                              {"F10", 121},
                                              {"F11", 122},
                                              {"F2", 113},
                                              {"F1A", 500},
                                              {"Num0", 96},
                                              {"NumLock", 144},
                                              {"Del", 46}});
    struct Case {
        std::string_view text;
        int32_t value;
        std::size_t length;
    };
    // The longest entry that starts the text wins, and nothing needs to follow it: "F1Aundo" gives
    // F1A with length 3. "F19" has no entry of its own and falls back to F1 with length 2. A
    // leading blank is not skipped, so " F1" matches nothing.
    const Case cases[] = {
        {"F10 undo", 121, 3}, {"F1 undo", 112, 2}, {"f10", 121, 3},       {"F1Aundo", 500, 3},
        {"F19", 112, 2},      {"F1Z", 112, 2},     {"f1a", 500, 3},       {"F1", 112, 2},
        {"F", 0, 0},          {"", 0, 0},          {"NumLock x", 144, 7}, {"Num0", 96, 4},
        {"Delete", 46, 3},    {" F1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t length = 99;
        EXPECT_EQ(table.findPrefix(c.text, length), c.value);
        EXPECT_EQ(length, c.length);
    }
}

TEST(KeyWords, FindPrefixIsCaseSensitiveInACaseSensitiveTable) {
    const c_KeyWords table = makeTable(false, {{"undo", 28}, {"redo", 29}});
    std::size_t length = 0;
    // "Undo" finds nothing in a case-sensitive table, while "undoX" still gives undo with length
    // 4.
    EXPECT_EQ(table.findPrefix("Undo 0", length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(table.findPrefix("undoX", length), 28);
    EXPECT_EQ(length, 4u);
}

// Gap-free values take the direct array, values with gaps the sorted index; both must give the
// same answers, including for aliases, on the first call and on later ones.
TEST(KeyWords, NameOfResolvesAliasesToTheNameThatSortsFirst) {
    struct Case {
        std::string_view label;
        std::vector<NamedValue> contents;
        std::vector<NamedValue> expected; // value -> name, "" for none
    };
    // KANA and HANGUL share 21, KANJI and HANJA share 25, and one, uno and eins share 1; each
    // resolves to the name that sorts first. Values never added give the empty name.
    const Case cases[] = {
        {"gaps",
         {{"KANA", 21}, {"HANGUL", 21}, {"KANJI", 25}, {"HANJA", 25}, {"ESC", 27}},
         {{"HANGUL", 21},
          {"HANJA", 25},
          {"ESC", 27},
          {"", 0},
          {"", 22},
          {"", 26},
          {"", 28},
          {"", -1}}},
        {"gap-free",
         {{"three", 3}, {"one", 1}, {"two", 2}, {"uno", 1}, {"eins", 1}, {"four", 4}},
         {{"eins", 1}, {"two", 2}, {"three", 3}, {"four", 4}, {"", 0}, {"", 5}, {"", -7}}},
        {"negative range",
         {{"minus", -1}, {"plus", 1}, {"zero?", -2}},
         {{"minus", -1}, {"plus", 1}, {"zero?", -2}, {"", 0}}},
        {"extreme values",
         {{"low", INT32_MIN}, {"high", INT32_MAX}},
         {{"low", INT32_MIN}, {"high", INT32_MAX}, {"", 0}, {"", INT32_MIN + 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const c_KeyWords table = makeTable(true, c.contents);
        for (int round = 0; round < 2; ++round) {
            for (const NamedValue& expected : c.expected) {
                SCOPED_TRACE(expected.value);
                EXPECT_EQ(table.nameOf(expected.value), expected.name);
            }
        }
    }
}

// Adding "a" with the value of "b" after a lookup must switch nameOf(2) to "a", and the value 7,
// missing before, must now be found.
TEST(KeyWords, NameOfSeesEntriesAddedAfterAnEarlierReverseLookup) {
    c_KeyWords table(false, 1);
    ASSERT_TRUE(table.add("b", 2));
    ASSERT_TRUE(table.add("c", 3));
    EXPECT_EQ(table.nameOf(2), "b");
    EXPECT_EQ(table.nameOf(7), "");
    ASSERT_TRUE(table.add("a", 2));
    ASSERT_TRUE(table.add("g", 7));
    EXPECT_EQ(table.nameOf(2), "a");
    EXPECT_EQ(table.nameOf(7), "g");
    EXPECT_EQ(table.nameOf(3), "c");
}

// high sets only the top bit, one past INT32_MAX; the typed table must hand it back unchanged.
enum class Colour : uint32_t { none = 0, red = 1, high = 0x80000000u };

// A miss and the unnamed none both come back as Colour::none, or as the empty name, in the same
// way 0 does in the untyped table.
TEST(KeyWords, TypedTableKeepsEnumerationsOverUnsignedBits) {
    t_KeyWords<Colour> table(true, 5);
    ASSERT_TRUE(table.add("red", Colour::red));
    ASSERT_TRUE(table.add("high", Colour::high));
    EXPECT_EQ(table.find("HIGH"), Colour::high);
    EXPECT_EQ(table.find("blue"), Colour::none);
    std::size_t length = 0;
    EXPECT_EQ(table.findPrefix("Red+x", length), Colour::red);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(table.nameOf(Colour::high), "high");
    EXPECT_EQ(table.nameOf(Colour::none), "");
}

} // namespace
