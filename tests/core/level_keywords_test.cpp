/*
 * Checks how a level takes keyword lines through ReadKeyword and moves-only lines through
 * ReadMoveLine; the result tells whether the keyword was taken. The first option flag,
 * wantSolutions, gates the solution keywords and the man positions; the second is the flag the
 * run-length case turns on. Solution texts and the line each one starts on are kept in two
 * parallel lists. A status level reads its own FILE, LEVEL and MOVES keys, which a plain level
 * refuses.
 */
#include "core/level.h"

#include <gtest/gtest.h>

namespace {

constexpr r_LevelTextOptions COLLECTION_READING{false, false};
constexpr r_LevelTextOptions WITH_SOLUTIONS{true, false};
constexpr r_LevelTextOptions WITH_RUN_LENGTHS{true, true};

TEST(LevelKeywords, FirstTitleAuthorAndCollectionWin) {
    c_SqrTrovaskLevel level;
    // Repeated keys are still accepted, but only the first value is stored.
    EXPECT_TRUE(level.ReadKeyword("TITLE", "First", 1, COLLECTION_READING));
    EXPECT_TRUE(level.ReadKeyword("TITLE", "Second", 2, COLLECTION_READING));
    EXPECT_TRUE(level.ReadKeyword("AUTHOR", "Ann", 3, COLLECTION_READING));
    EXPECT_TRUE(level.ReadKeyword("AUTHOR", "Bo", 4, COLLECTION_READING));
    EXPECT_TRUE(level.ReadKeyword("COLLECTION", "Set A", 5, COLLECTION_READING));
    EXPECT_TRUE(level.ReadKeyword("COLLECTION", "Set B", 6, COLLECTION_READING));
    EXPECT_EQ(level.title, "First");
    EXPECT_EQ(level.author, "Ann");
    EXPECT_EQ(level.collection, "Set A");
}

TEST(LevelKeywords, EmptyValueLeavesTheFieldOpen) {
    c_SqrTrovaskLevel level;
    // An empty title is not stored, so a later title still counts as the first.
    level.ReadKeyword("TITLE", "", 1, COLLECTION_READING);
    level.ReadKeyword("TITLE", "Later", 2, COLLECTION_READING);
    EXPECT_EQ(level.title, "Later");
}

TEST(LevelKeywords, MouseTakesTheLastValidValue) {
    struct MouseCase {
        std::vector<std::string> values;
        uint8_t mouse;
        std::vector<bool> recognised;
    };
    // Values are matched whole and in any letter case. An unknown value returns false and keeps
    // the last good one, so "maybe" leaves OFF.
    const MouseCase cases[] = {
        {{"off"}, MOUSE_OFF, {true}},
        {{"On"}, MOUSE_ON, {true}},
        {{"ON", "OFF"}, MOUSE_OFF, {true, true}},
        {{"OFF", "maybe"}, MOUSE_OFF, {true, false}},
        {{"yes"}, MOUSE_NOT_GIVEN, {false}},
        {{"ONE"}, MOUSE_NOT_GIVEN, {false}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.values.back());
        c_SqrTrovaskLevel level;
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(level.ReadKeyword("MOUSE", c.values[i], 1, COLLECTION_READING),
                      c.recognised[i]);
        }
        EXPECT_EQ(level.mouse, c.mouse);
    }
}

TEST(LevelKeywords, ManPositionsAreReadOnlyWithSolutions) {
    struct PositionsCase {
        std::string value;
        r_LevelTextOptions options;
        std::vector<int32_t> expected;
    };
    // Values are integers separated by commas, with spaces or tabs around them. Items that are not
    // wholly a number, or that do not fit an int32_t such as 99999999999, are skipped, while -2 is
    // kept.
    const PositionsCase cases[] = {
        {"17, 23,5", WITH_SOLUTIONS, {17, 23, 5}},
        {" 4 ,\t9 ", WITH_SOLUTIONS, {4, 9}},
        {"4, x, 8, 3y, 99999999999, -2", WITH_SOLUTIONS, {4, 8, -2}},
        {"", WITH_SOLUTIONS, {}},
        {"17, 23", COLLECTION_READING, {}},
    };
    for (const PositionsCase& c : cases) {
        SCOPED_TRACE(c.value);
        c_SqrTrovaskLevel level;
        // A value already in the list shows that reading appends rather than replaces.
        level.manPositions = {1};
        EXPECT_EQ(level.ReadKeyword("MANPOSITIONS", c.value, 1, c.options),
                  c.options.wantSolutions);
        std::vector<int32_t> expected{1};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(level.manPositions, expected);
    }
}

// One line fed to the level: a keyword line when key is set, else a line without ":".
struct FedLine {
    std::string key;
    std::string text;
};

// texts and lineNumbers run in parallel: each entry is a solution's joined moves and the line its
// first part came from.
struct SolutionCase {
    const char* name;
    r_LevelTextOptions options;
    std::vector<FedLine> lines; // numbered from 1
    std::vector<std::string> texts;
    std::vector<int32_t> lineNumbers;
};

TEST(LevelKeywords, SolutionsAndTheirContinuationLines) {
    // A solution runs on through the move lines that follow, trimmed of white space, until a line
    // that is not moves; the next move line then opens a new solution at its own line number. An
    // empty SOLUTION value opens nothing, and move lines with no SOLUTION key still form a
    // solution. A space, or digits and parentheses without the run-length flag, make a value
    // ignored; with that flag "3(lu)R" and "12d" are kept and joined.
    const SolutionCase cases[] = {
        {"one solution line", WITH_SOLUTIONS, {{"SOLUTION", "lurdLURD"}}, {"lurdLURD"}, {1}},
        {"numbered key forms",
         WITH_SOLUTIONS,
         {{"SOLUTION (2)", "RR"}, {"SOLUTION(3)", "LL"}, {"SOLUTIONS", "UU"}},
         {"RR", "LL"},
         {1, 2}},
        {"continuation lines join the solution above",
         WITH_SOLUTIONS,
         {{"SOLUTION", "ll"}, {"", "  rr\t"}, {"", "UU"}},
         {"llrrUU"},
         {1}},
        {"a gap starts a new solution",
         WITH_SOLUTIONS,
         {{"SOLUTION", "ll"}, {"", "comment text"}, {"", "rr"}, {"", "dd"}},
         {"ll", "rrdd"},
         {1, 3}},
        {"moves after an empty solution line start their own text",
         WITH_SOLUTIONS,
         {{"SOLUTION", "ll"}, {"SOLUTION", ""}, {"", "rr"}},
         {"ll", "rr"},
         {1, 3}},
        {"move lines without any solution line",
         WITH_SOLUTIONS,
         {{"TITLE", "x"}, {"", "uu"}, {"", "dd"}},
         {"uudd"},
         {2}},
        {"other characters make the value ignored",
         WITH_SOLUTIONS,
         {{"SOLUTION", "lu rd"}, {"SOLUTION", "3(lu)"}, {"", "lx"}},
         {},
         {}},
        {"run lengths when asked for",
         WITH_RUN_LENGTHS,
         {{"SOLUTION", "3(lu)R"}, {"", "12d"}},
         {"3(lu)R12d"},
         {1}},
        {"nothing without solutions wanted",
         COLLECTION_READING,
         {{"SOLUTION", "lurd"}, {"", "lurd"}},
         {},
         {}},
    };
    for (const SolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        c_SqrTrovaskLevel level;
        int32_t lineNumber = 0;
        for (const FedLine& line : c.lines) {
            ++lineNumber;
            if (line.key.empty()) {
                level.ReadMoveLine(line.text, lineNumber, c.options);
            } else {
                level.ReadKeyword(line.key, line.text, lineNumber, c.options);
            }
        }
        EXPECT_EQ(level.solutionTexts, c.texts);
        EXPECT_EQ(level.solutionLines, c.lineNumbers);
    }
}

struct StatusCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> keywords;
    std::string fileName;
    int32_t levelNumber;
    std::string moves;
};

TEST(LevelKeywords, StatusLevelKeepsFileLevelAndMoves) {
    // LEVEL takes the leading digits and gives 0 when there are none or when they overflow. A FILE
    // line resets the number. Keys match in any case, but only as whole words.
    const StatusCase cases[] = {
        {"all three",
         {{"FILE", "Set.xsb"}, {"LEVEL", "12"}, {"MOVES", "lurD"}},
         "Set.xsb",
         12,
         "lurD"},
        {"leading digits only", {{"LEVEL", "7 of 9"}}, "", 7, ""},
        {"no digits", {{"LEVEL", "seven"}}, "", 0, ""},
        {"number too large", {{"LEVEL", "99999999999"}}, "", 0, ""},
        {"file resets the level number", {{"LEVEL", "5"}, {"FILE", "B.txt"}}, "B.txt", 0, ""},
        {"key in lower case", {{"level", "3"}, {"moves", "rr"}}, "", 3, "rr"},
        {"whole key only", {{"LEVELS", "3"}, {"FILENAME", "x"}}, "", 0, ""},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        c_SqrTrovaskLevelStatus level;
        for (const auto& [key, value] : c.keywords) {
            // A status level returns false for its own keys yet stores their values, and it sets
            // no title.
            EXPECT_FALSE(level.ReadKeyword(key, value, 1, COLLECTION_READING));
        }
        EXPECT_EQ(level.fileName, c.fileName);
        EXPECT_EQ(level.levelNumber, c.levelNumber);
        EXPECT_EQ(level.moves, c.moves);
        EXPECT_TRUE(level.title.empty());
    }
}

TEST(LevelKeywords, PlainLevelIgnoresStatusKeywords) {
    c_SqrTrovaskLevel level;
    for (const char* key : {"FILE", "LEVEL", "MOVES"}) {
        // On a plain level these keys are refused and change no field.
        EXPECT_FALSE(level.ReadKeyword(key, "value", 1, WITH_SOLUTIONS));
    }
    EXPECT_TRUE(level.title.empty());
    EXPECT_TRUE(level.author.empty());
    EXPECT_TRUE(level.collection.empty());
    EXPECT_TRUE(level.solutionTexts.empty());
}

} // namespace
