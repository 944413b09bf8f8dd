/*
 * Tests the command table and its keyword lookups. Chosen rows are compared field by field, and
 * then every row is checked for the rules shared by all commands. Values outside the table must
 * fall back to the empty command. The keyword table must turn names into commands and back,
 * matching the longest keyword at the start of a text, with letter case counting.
 */
#include "input/commands.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Commands, RowsCarryTheKeywordsNamesAndTextIdsOfTheirCommands) {
    struct Case {
        E_COMMAND command;
        std::string_view keyword;
        std::string_view nameKey;
        std::string_view tipKey;
        std::string_view defaultName;
        int32_t nameId;
        int32_t tipId;
    };
    // The text keys do not always follow the keyword ("cmdLoadOKlevel", "cmdDelDblLn"), so each
    // row is spelled out here. In every case shown, the tip text id sits 47 above the name text
    // id, for example 350 and 397 for transform.
    const Case cases[] = {
        {E_COMMAND::none, "", "cmdNone", "cmdTipNone", "", 317, 364},
        {E_COMMAND::setBookmark, "setBookmark", "cmdSetBookmark", "cmdTipSetBookmark",
         "set bookmark", 318, 365},
        {E_COMMAND::loadOkLevel, "loadOkLevel", "cmdLoadOKlevel", "cmdTipLoadOKlevel",
         "goto OK level", 327, 374},
        {E_COMMAND::copyMovesFormat, "copyMovesFormat", "cmdCopyMovesFmt", "cmdTipCopyMovesFmt",
         "set copy moves format", 338, 385},
        {E_COMMAND::removeDoubleLine, "removeDoubleLine", "cmdDelDblLn", "cmdTipDelDblLn",
         "delete double lines", 349, 396},
        {E_COMMAND::transform, "transform", "cmdXform", "cmdTipXform", "transform", 350, 397},
        {E_COMMAND::move, "move", "cmdMove", "cmdTipMove", "make a move", 351, 398},
        {E_COMMAND::autofill, "autofill", "cmdAutoFill", "cmdTipAutoFill", "auto fill targets", 362,
         409},
        {E_COMMAND::stopMacro, "stopMacro", "cmdStopMacro", "cmdTipStopMacro", "stop macro", 363,
         410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameKey);
        const r_CommandInfo& info = CommandInfo(c.command);
        EXPECT_EQ(info.command, c.command);
        EXPECT_EQ(info.keyword, c.keyword);
        EXPECT_EQ(info.nameKey, c.nameKey);
        EXPECT_EQ(info.tipKey, c.tipKey);
        EXPECT_EQ(info.defaultName, c.defaultName);
        EXPECT_EQ(info.nameTextId(), c.nameId);
        EXPECT_EQ(info.tipTextId(), c.tipId);
    }
}

TEST(Commands, EveryCommandHasAKeywordANameATipAndMatchingTextKeys) {
    // The first row is skipped; the none command's row has an empty keyword and name, as the first
    // test shows.
    for (const r_CommandInfo& info : CommandTable().subspan(1)) {
        SCOPED_TRACE(info.keyword);
        EXPECT_FALSE(info.keyword.empty());
        EXPECT_FALSE(info.defaultName.empty());
        EXPECT_FALSE(info.defaultTip.empty());
        ASSERT_TRUE(info.nameKey.starts_with("cmd"));
        // The tip key repeats the name key after its "cmd" prefix, so "cmdXform" must pair with
        // "cmdTipXform".
        EXPECT_EQ(info.tipKey, "cmdTip" + std::string(info.nameKey.substr(3)));
        // The key-mapping file pads keywords to a 20-character column.
        EXPECT_LT(info.keyword.size(), 20u);
        // CommandInfo must return a reference to this very row, so each command has exactly one
        // row and the lookup lands on it.
        EXPECT_EQ(&CommandInfo(info.command), &info);
    }
}

TEST(Commands, ValuesOutsideTheTableGiveTheEmptyCommand) {
    // Values below the table, just past it and far beyond it all give the row of E_COMMAND::none
    // instead of failing.
    for (const int32_t value : {-1, 47, 1000}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(CommandInfo(static_cast<E_COMMAND>(value)).command, E_COMMAND::none);
    }
}

TEST(Commands, OnlyCommandsThatUseTheParameterDescribeIt) {
    struct Case {
        E_COMMAND command;
        bool usesParameter;
    };
    const Case cases[] = {
        {E_COMMAND::firstLevel, false}, {E_COMMAND::toggleNet, false},
        {E_COMMAND::saveState, false},  {E_COMMAND::help, false},
        {E_COMMAND::submitMF8, false},  {E_COMMAND::menu, false},
        {E_COMMAND::stopMacro, false},  {E_COMMAND::zoom, true},
        {E_COMMAND::move, true},        {E_COMMAND::record, true},
        {E_COMMAND::copyLevel, true},   {E_COMMAND::fullscreen, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandInfo(c.command).keyword);
        EXPECT_EQ(CommandInfo(c.command).usesParameter(), c.usesParameter);
    }
}

TEST(Commands, KeywordTableFindsEveryCommandAndNamesItBack) {
    const t_KeyWords<E_COMMAND>& keywords = CommandKeyWords();
    for (const r_CommandInfo& info : CommandTable().subspan(1)) {
        SCOPED_TRACE(info.keyword);
        EXPECT_EQ(keywords.find(info.keyword), info.command);
        EXPECT_EQ(keywords.nameOf(info.command), info.keyword);
    }
    // The none command and a value outside the table both write back as an empty name.
    EXPECT_EQ(keywords.nameOf(E_COMMAND::none), "");
    EXPECT_EQ(keywords.nameOf(static_cast<E_COMMAND>(47)), "");
}

TEST(Commands, KeywordPrefixesAreCaseSensitiveAndTakeTheLongestKeyword) {
    struct Case {
        std::string_view text;
        E_COMMAND command;
        std::size_t length;
    };
    // The keyword must match at the start with exact case, but no word break is needed after it
    // ("undoX" gives undo over 4 characters). When keywords share a start, the longest that fits
    // wins: "copyMovesFormat 5" reads 15 characters, not the 9 of copyMoves. "reload" alone is the
    // start of longer keywords but is none itself, so it gives none with length 0.
    const Case cases[] = {
        {"undo 0", E_COMMAND::undo, 4},
        {"Undo 0", E_COMMAND::none, 0},
        {"undoX", E_COMMAND::undo, 4},
        {"copyMovesFormat 5", E_COMMAND::copyMovesFormat, 15},
        {"copyMoves 5", E_COMMAND::copyMoves, 9},
        {"reloadAndMark", E_COMMAND::reloadAndMark, 13},
        {"reloadLevel", E_COMMAND::reloadLevel, 11},
        {"reload", E_COMMAND::none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The length starts at 99, so a failed match must actively write 0 rather than leave the
        // value unchanged.
        std::size_t length = 99;
        EXPECT_EQ(CommandKeyWords().findPrefix(c.text, length), c.command);
        EXPECT_EQ(length, c.length);
    }
}

} // namespace
