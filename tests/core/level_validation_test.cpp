/*
 * Checks ValidateLevel, which returns the first failing check with its text id and message. The
 * order is: too large, then no man, then more than one man, then unequal box and target counts
 * when that setting is on, then not closed. FormatLevelMessage fills %1%, %2% and %3% with the
 * level number, the first line and the last line.
 */
#include "core/level.h"
#include "core/level_validation.h"
#include "level_test_support.h"

#include <gtest/gtest.h>

using level_test::BuiltLevel;

namespace {

struct ValidationCase {
    const char* name;
    std::vector<std::string> rows;
    bool boxesEqualTargets;
    E_LEVEL_CHECK check;
    int32_t textId;
};

TEST(LevelValidation, FirstFailingCheckDecides) {
    // The no-man case is also open and has unequal counts, yet "no person" decides. A too-large
    // board has no text id but still a message, since text is empty only when the level is
    // playable.
    const ValidationCase cases[] = {
        {"playable", {"#####", "#@$.#", "#####"}, true, LEVEL_PLAYABLE, LEVEL_TEXT_NONE},
        {"no man before everything else", {"#####", "# $$.", "####"}, true, LEVEL_NO_PERSON, 50},
        {"two men before counts and closedness",
         {"######", "#@@$$.", "#####"},
         true,
         LEVEL_TOO_MANY_PERSONS,
         52},
        {"counts differ before not closed",
         {"######", "#@$$.", "######"},
         true,
         LEVEL_BOXES_NOT_TARGETS,
         51},
        {"counts differ but the setting is off",
         {"######", "#@$$.#", "######"},
         false,
         LEVEL_PLAYABLE,
         LEVEL_TEXT_NONE},
        {"not closed once counts pass", {"######", "#@$$.", "######"}, false, LEVEL_NOT_CLOSED, 53},
        {"not closed with equal counts", {"#####", "#@$.", "#####"}, true, LEVEL_NOT_CLOSED, 53},
        {"closed although floor lies outside",
         {"  ####", "###  #", "#@$. #", "######"},
         true,
         LEVEL_PLAYABLE,
         LEVEL_TEXT_NONE},
        {"too large before no man", std::vector<std::string>(MAX_BOARD_ROWS + 1, "#"), true,
         LEVEL_TOO_LARGE, LEVEL_TEXT_NONE},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = BuiltLevel(c.rows);
        const r_LevelValidation result = ValidateLevel(*level, c.boxesEqualTargets);
        EXPECT_EQ(result.check, c.check);
        EXPECT_EQ(result.textId, c.textId);
        EXPECT_EQ(result.Playable(), c.check == LEVEL_PLAYABLE);
        EXPECT_EQ(result.text.empty(), c.check == LEVEL_PLAYABLE);
    }
}

TEST(LevelValidation, MessagesNameTheLevelAndItsLines) {
    struct MessageCase {
        std::vector<std::string> rows;
        std::string message;
    };
    const MessageCase cases[] = {
        {{"#####", "# $.#", "#####"}, "Invalid trovask level 4 (lines 10 - 12) no person!"},
        {{"#####", "#@@ #", "#####"},
         "Unsupported trovask level 4 (lines 10 - 12) too many persons!"},
        {{"#####", "#@$$#", "#####"},
         "Invalid trovask level 4 (lines 10 - 12)\nnumber of boxes != number targets!"},
        {{"#####", "#@$. ", "#####"}, "Not closed level 4 (lines 10 - 12)"},
        {std::vector<std::string>(1, std::string(MAX_BOARD_COLUMNS + 1, '#')),
         "Too large trovask level 4 (lines 10 - 12)"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.message);
        auto level = BuiltLevel(c.rows);
        const r_LevelValidation result = ValidateLevel(*level, true);
        EXPECT_EQ(FormatLevelMessage(result.text, 4, 10, 12), c.message);
    }
}

TEST(LevelValidation, FormatterFillsOnlyKnownPlaceholders) {
    // %4%, %% and a lone % are left as they are.
    EXPECT_EQ(FormatLevelMessage("%3%-%2%-%1% %4% %% 100%", 1, 22, -3), "-3-22-1 %4% %% 100%");
}

TEST(LevelValidation, ValidatingLeavesTheBoardAsItWas) {
    auto level = BuiltLevel({"  ####", "###  #", "#@$. #", "######"});
    const std::vector<uint8_t> cells = level->cells;
    // Validation leaves the cells and notClosed of this closed board as they were, the outside
    // floor included.
    EXPECT_TRUE(ValidateLevel(*level, true).Playable());
    EXPECT_EQ(level->cells, cells);
    EXPECT_FALSE(level->notClosed);
}

} // namespace
