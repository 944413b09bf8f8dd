/*
 * Tests the level writer. WriteText and WrittenText turn a level into CR LF lines, shaped by
 * WRITE_ option bits, a level number and a floor character. A table covers each option and several
 * combinations on one small titled level. Further tests give raw cell arrays straight to WriteText
 * for diagnostic characters, column headers and too-short input, and check BoardCharOfCell in both
 * character sets. Round-trip tests read written text back through BuiltLevel and RowsOfText and
 * compare the rebuilt cells.
 */
#include "core/cell.h"
#include "core/level.h"
#include "core/level_writer.h"
#include "level_test_support.h"

#include <gtest/gtest.h>

using level_test::BuiltLevel;
using level_test::RowsOfText;
using level_test::WrittenText;

namespace {

// Ends each line with "\r\n", as the writer does, so expected texts can be written as lists; an
// empty list gives an empty string.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

struct WriterCase {
    const char* name;
    // options is a bitwise OR of WRITE_ flags. A floorChar of 0 keeps the writer's own floor
    // character, as the plain and caller's-floor alternative cases show ('_' against '=').
    uint32_t options;
    int32_t levelNumber;
    char floorChar;
    std::string expected;
};

// Every text field is set and the mouse is off, so the keyword cases show all four keyword lines;
// firstLine and lastLine come out as the Start line and End line values.
std::unique_ptr<c_SqrTrovaskLevel> LevelWithTexts() {
    auto level = BuiltLevel({"######", "#@ $.#", "######"});
    level->title = "Small";
    level->author = "Ann";
    level->collection = "First steps";
    level->mouse = MOUSE_OFF;
    level->firstLine = 3;
    level->lastLine = 5;
    return level;
}

TEST(LevelWriter, EveryOptionWritesItsExpectedText) {
    // Full grid and hash surround both widen the 6 by 3 board to 8 by 5 with one more ring of
    // walls, which the diagnostic bit shows as 'W'. A negative level number puts the "; Level"
    // line before the board and a positive one after it. WRITE_NO_BOARD on its own writes nothing.
    const WriterCase cases[] = {
        {"plain", 0, 0, 0, Lines({"######", "#@ $.#", "######"})},
        {"frame", WRITE_FRAME, 0, 0,
         Lines({" ________", "/        \\", "| ###### |", "| #@ $.# |", "| ###### |",
                "\\________/"})},
        {"keywords", WRITE_KEYWORDS, 0, 0,
         Lines({"######", "#@ $.#", "######", "Title: Small", "Author: Ann",
                "Collection: First steps", "Mouse: OFF"})},
        {"full grid", WRITE_FULL_GRID, 0, 0,
         Lines({"########", "########", "##@ $.##", "########", "########"})},
        {"hash surround", WRITE_HASH_SURROUND, 0, 0,
         Lines({"########", "########", "##@ $.##", "########", "########"})},
        {"frame and hash surround", WRITE_FRAME | WRITE_HASH_SURROUND, 0, 0,
         Lines({" ________", "/########\\", "|########|", "|##@ $.##|", "|########|", "|########|",
                "\\________/"})},
        {"full grid with diagnostic characters", WRITE_FULL_GRID | WRITE_DIAGNOSTIC, 0, 0,
         Lines({"WWWWWWWW", "W######W", "W#@ $.#W", "W######W", "WWWWWWWW"})},
        {"line numbers", WRITE_LINE_NUMBERS, 0, 0,
         Lines({"######", "#@ $.#", "######", "", "Start line:     3", "End line:       5"})},
        {"no board", WRITE_NO_BOARD | WRITE_KEYWORDS | WRITE_LINE_NUMBERS, 7, 0,
         Lines({"Title: Small", "Author: Ann", "Collection: First steps", "Mouse: OFF", "",
                "Start line:     3", "End line:       5"})},
        {"no board alone", WRITE_NO_BOARD, 0, 0, ""},
        {"alternative set", WRITE_ALTERNATIVE_SET, 0, 0, Lines({"HHHHHH", "Ha_$.H", "HHHHHH"})},
        {"one line", WRITE_ONE_LINE, 0, 0, Lines({"######|#@-$.#|######"})},
        {"one line with keywords", WRITE_ONE_LINE | WRITE_KEYWORDS, 0, 0,
         Lines({"######|#@-$.#|######", "Title: Small", "Author: Ann", "Collection: First steps",
                "Mouse: OFF"})},
        {"column numbers", WRITE_COLUMN_NUMBERS, 0, 0,
         Lines({"   123456", " 1 ######", " 2 #@ $.#", " 3 ######"})},
        {"column letters", WRITE_COLUMN_LETTERS, 0, 0,
         Lines({"   ABCDEF", " 1 ######", " 2 #@ $.#", " 3 ######"})},
        {"numbers win over letters", WRITE_COLUMN_NUMBERS | WRITE_COLUMN_LETTERS, 0, 0,
         Lines({"   123456", " 1 ######", " 2 #@ $.#", " 3 ######"})},
        {"coordinates inside a frame", WRITE_COLUMN_NUMBERS | WRITE_FRAME, 0, 0,
         Lines({"     123456", " ___________", "/           \\", "|  1 ###### |", "|  2 #@ $.# |",
                "|  3 ###### |", "\\___________/"})},
        {"coordinates with hash surround", WRITE_COLUMN_LETTERS | WRITE_HASH_SURROUND, 0, 0,
         Lines({"    ABCDEF", "###########", "# 1 #######", "# 2 #@ $.##", "# 3 #######",
                "###########"})},
        {"negative level number before the board", 0, -12, 0,
         Lines({"; Level 12", "######", "#@ $.#", "######"})},
        {"positive level number after the board", WRITE_KEYWORDS, 12, 0,
         Lines({"######", "#@ $.#", "######", "; Level 12", "Title: Small", "Author: Ann",
                "Collection: First steps", "Mouse: OFF"})},
        {"caller's floor character", WRITE_ALTERNATIVE_SET, 0, '=',
         Lines({"HHHHHH", "Ha=$.H", "HHHHHH"})},
    };
    const auto level = LevelWithTexts();
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrittenText(*level, c.options, c.levelNumber, c.floorChar), c.expected);
    }
}

TEST(LevelWriter, KeywordLinesOnlyForGivenTexts) {
    auto level = BuiltLevel({"#####", "#@$.#", "#####"});
    const std::string board = Lines({"#####", "#@$.#", "#####"});
    EXPECT_EQ(WrittenText(*level, WRITE_KEYWORDS), board);
    // With MOUSE_ON no Mouse line appears, while MOUSE_OFF wrote "Mouse: OFF", so after this
    // change only the author line follows the board.
    level->mouse = MOUSE_ON;
    level->author = "Bo";
    EXPECT_EQ(WrittenText(*level, WRITE_KEYWORDS), board + Lines({"Author: Bo"}));
}

TEST(LevelWriter, EmptyBoardWritesOnlyTheEmptyLevelLine) {
    c_SqrTrovaskLevel level;
    level.title = "Nothing";
    // With no cells, every option collapses to the single empty-level line, even with a frame and
    // a level number.
    EXPECT_EQ(WrittenText(level, WRITE_KEYWORDS | WRITE_LINE_NUMBERS | WRITE_FRAME, -3),
              Lines({"*** Empty level"}));

    const auto built = BuiltLevel({"#####", "#@$.#", "#####"});
    const uint8_t tooFew[] = {CELL_WALL, CELL_WALL};
    c_StringFile out;
    // Two cells cannot fill a 3 by 3 grid, so WriteText also falls back to the empty-level line
    // when the array is shorter than width times height.
    built->WriteText(out, tooFew, 3, 3, 0);
    EXPECT_EQ(out.text, Lines({"*** Empty level"}));
}

TEST(LevelWriter, DiagnosticCharactersShowSpecialCells) {
    const auto level = BuiltLevel({"#@#"});
    // Nine special values, one per output column of the single written row.
    const uint8_t cells[] = {CELL_FILL_MARK,   WALL_FROZEN_BOX, WALL_NORMALISE_WORK,
                             WALL_UNREACHABLE, WALL_OUTSIDE,    WALL_FRAME,
                             WALL_CORNER_WORK, WALL_ORDINARY,   CELL_UNVISITED};
    struct DiagnosticCase {
        uint32_t options;
        std::string expected;
    };
    // With the diagnostic bit each value gets its own character. Without it, the fill mark and
    // unvisited cells read as floor and the seven wall kinds read as '#'. The alternative set
    // changes only the last three columns, to 'H' and '_'.
    const DiagnosticCase cases[] = {
        {WRITE_FULL_GRID | WRITE_DIAGNOSTIC, Lines({"%DF-=W## "})},
        {WRITE_FULL_GRID, Lines({" ####### "})},
        {WRITE_FULL_GRID | WRITE_DIAGNOSTIC | WRITE_ALTERNATIVE_SET, Lines({"%DF-=WHH_"})},
    };
    for (const DiagnosticCase& c : cases) {
        SCOPED_TRACE(c.expected);
        c_StringFile out;
        level->WriteText(out, cells, 9, 1, c.options);
        EXPECT_EQ(out.text, c.expected);
    }
}

TEST(LevelWriter, CellCharactersOfBothSets) {
    struct CharCase {
        uint8_t cell;
        char normal;
        char alternative;
    };
    // Targets and boxes look the same in both sets. Flag bits added to a box leave it a '$', and
    // the fill mark reads as floor.
    const CharCase cases[] = {
        {CELL_FLOOR, ' ', '_'},
        {CELL_WALL, '#', 'H'},
        {CELL_TARGET, '.', '.'},
        {CELL_BOX, '$', '$'},
        {CELL_BOX_ON_TARGET, '*', '*'},
        {CELL_MAN, '@', 'a'},
        {CELL_MAN_ON_TARGET, '+', 'x'},
        {CELL_BOX | CELL_UNTOUCHED_BOX | CELL_MARK4 | CELL_UNVISITED, '$', '$'},
        {CELL_FILL_MARK, ' ', '_'},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cell));
        EXPECT_EQ(BoardCharOfCell(c.cell, 0, 0), c.normal);
        EXPECT_EQ(BoardCharOfCell(c.cell, WRITE_ALTERNATIVE_SET, 0), c.alternative);
    }
}

// Column 10 and beyond need a second header line. With width 14, the 12 columns inside the border
// put '1' over columns 10 to 12. With width 30, letters run past 'Z' to "AA" and "AB" for columns
// 27 and 28.
TEST(LevelWriter, MultiLineColumnHeaders) {
    const auto level = BuiltLevel({"#@#"});
    std::vector<uint8_t> cells(28 * 3, CELL_WALL);
    struct HeaderCase {
        uint32_t options;
        int32_t width;
        std::string expected;
    };
    const HeaderCase cases[] = {
        {WRITE_COLUMN_NUMBERS, 14,
         Lines({"            111", "   123456789012", " 1 ############"})},
        {WRITE_COLUMN_LETTERS, 30,
         Lines({"                             AA", "   ABCDEFGHIJKLMNOPQRSTUVWXYZAB",
                " 1 ############################"})},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.width);
        // Width times 3 rows, border included, leaves one inner row, which is written as the
        // single " 1" line.
        cells.assign(static_cast<size_t>(c.width * 3), CELL_WALL);
        c_StringFile out;
        level->WriteText(out, cells, c.width, 3, c.options);
        EXPECT_EQ(out.text, c.expected);
    }
}

// Ten rows need two-digit row numbers, so the row field widens by one space: " 1" becomes "  1"
// and the header gains a leading space.
TEST(LevelWriter, RowNumberFieldGrowsWithTheRowCount) {
    std::vector<std::string> rows(10, "#.#");
    rows[0] = "#@#";
    const auto level = BuiltLevel(rows);
    const std::string text = WrittenText(*level, WRITE_COLUMN_NUMBERS);
    // The slice runs from the start to the end of the first board line, covering the header and
    // row 1.
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find(" 1 ") + 1)), "    123\r\n  1 #@#");
    EXPECT_NE(text.find("\r\n 10 #.#\r\n"), std::string::npos);
}

TEST(LevelWriter, AllFloorLineStartsWithMinus) {
    const auto level = BuiltLevel({"#####", "-", "# @ #", "#####"});
    // A row given as "-" is all floor. The writer pads it to the board width and starts it with
    // '-' so it is not a blank line, while in the alternative set its floor is '_' anyway.
    EXPECT_EQ(WrittenText(*level, 0), Lines({"#####", "-    ", "# @ #", "#####"}));
    EXPECT_EQ(WrittenText(*level, WRITE_ALTERNATIVE_SET),
              Lines({"HHHHH", "_____", "H_a_H", "HHHHH"}));
}

TEST(LevelWriter, WrittenBoardsReadBackToTheSameBoard) {
    struct RoundTripCase {
        const char* name;
        std::vector<std::string> rows;
        uint32_t options;
    };
    const RoundTripCase cases[] = {
        {"plain level", {"######", "#@ $.#", "######"}, 0},
        {"all-floor line", {"#####", "-", "# @ #", "#####"}, 0},
        {"indented rows", {"  ####", "###  #", "#@$. #", "#  *+#", "######"}, 0},
        {"alternative set", {"  ####", "###  #", "#@$. #", "######"}, WRITE_ALTERNATIVE_SET},
        {"man on target, alternative set", {"#####", "#x$ #", "#####"}, WRITE_ALTERNATIVE_SET},
        {"floor between walls", {"#######", "#@  $.#", "#  #  #", "#######"}, WRITE_KEYWORDS},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto level = BuiltLevel(c.rows);
        std::vector<std::string> rows = RowsOfText(WrittenText(*level, c.options));
        // height counts a border ring above and below, so 3 board rows give height 5. Cutting to
        // height - 2 drops the keyword lines after the board.
        rows.resize(static_cast<size_t>(level->height - 2));
        const auto again = BuiltLevel(rows);
        EXPECT_EQ(again->width, level->width);
        EXPECT_EQ(again->height, level->height);
        EXPECT_EQ(again->cells, level->cells);
    }
}

TEST(LevelWriter, OneLineFormSplitsIntoTheRows) {
    const auto level = BuiltLevel({"  ####", "###  #", "#@$. #", "######"});
    const std::string text = WrittenText(*level, WRITE_ONE_LINE);
    // In one-line form every floor cell, leading indentation included, becomes '-', and '|'
    // separates the rows.
    EXPECT_EQ(text, "--####|###--#|#@$.-#|######\r\n");
    std::vector<std::string> rows;
    // size - 2 drops the trailing "\r\n".
    std::string_view rest(text.data(), text.size() - 2);
    // Each '|' ends one row; the piece after the last bar is added after the loop.
    for (size_t bar = rest.find('|'); bar != std::string_view::npos; bar = rest.find('|')) {
        rows.emplace_back(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    rows.emplace_back(rest);
    EXPECT_EQ(BuiltLevel(rows)->cells, level->cells);
}

} // namespace
