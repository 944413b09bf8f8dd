/*
 * Turns a level's cells into its text form. BoardCharOfCell maps each cell to a character under
 * the writer options. BoardBlock lays the rows out as lines with optional coordinates, a "#" ring
 * and a drawn frame, and WriteBoard writes those lines one by one or joins them into a single
 * line. WriteLevelText adds the level-number line, the keyword lines and the line range. The three
 * WriteText methods feed it the level's own board, a given board, or the normalised board with a
 * frame added.
 */
#include "core/level_writer.h"

#include "core/cell.h"
#include "core/level.h"
#include "core/normalised_level.h"
#include "core/packed_board.h"
#include "storage/stream.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t LINE_NUMBER_FIELD = 5;

// An explicit floorChar wins; otherwise one-line output uses "-", and the alternative set uses
// "_".
char FloorChar(uint32_t options, char floorChar) {
    if (floorChar != 0) {
        return floorChar;
    }
    if ((options & WRITE_ONE_LINE) != 0) {
        return '-';
    }
    return (options & WRITE_ALTERNATIVE_SET) != 0 ? '_' : ' ';
}

// Used only with WRITE_DIAGNOSTIC: each listed wall kind gets its own letter, and any other wall
// keeps the normal wall character.
char DiagnosticWallChar(uint8_t cell, char wallChar) {
    switch (cell) {
    case WALL_FROZEN_BOX:
        return 'D';
    case WALL_NORMALISE_WORK:
        return 'F';
    case WALL_UNREACHABLE:
        return '-';
    case WALL_OUTSIDE:
        return '=';
    case WALL_FRAME:
        return 'W';
    default:
        return wallChar;
    }
}

// Pads on the left only; text longer than the field is returned whole.
std::string RightAligned(std::string text, size_t fieldWidth) {
    if (text.size() < fieldWidth) {
        text.insert(0, fieldWidth - text.size(), ' ');
    }
    return text;
}

// Spreadsheet-style letters: 1 is "A", 26 is "Z", 27 is "AA".
std::string ColumnLetters(int32_t column) {
    std::string label;
    while (column > 0) {
        // Decrementing first makes the letters run without a zero digit. For 27: 26 gives "A" and
        // leaves 1, then 0 gives another "A", so "AA"; for 26: 25 gives "Z" and leaves 0.
        --column;
        label.insert(label.begin(), static_cast<char>('A' + column % 26));
        column /= 26;
    }
    return label;
}

// Column labels written downwards, one line per character, aligned at the bottom line.
std::vector<std::string> ColumnHeaderLines(int32_t columns, bool numbers, size_t indent) {
    std::vector<std::string> labels;
    size_t lineCount = 0;
    for (int32_t column = 1; column <= columns; ++column) {
        labels.push_back(numbers ? std::to_string(column) : ColumnLetters(column));
        lineCount = std::max(lineCount, labels.back().size());
    }
    // Labels are bottom-aligned. With 12 numbered columns lineCount is 2: "7" puts a space on the
    // first line and "7" on the second, while "12" puts "1" and "2".
    std::vector<std::string> lines(lineCount, std::string(indent, ' '));
    for (const std::string& label : labels) {
        const size_t blankLines = lineCount - label.size();
        for (size_t line = 0; line < lineCount; ++line) {
            lines[line] += line < blankLines ? ' ' : label[line - blankLines];
        }
    }
    return lines;
}

// A row of only spaces would not be read back as a board row; "-" keeps it one.
std::string BoardRowText(std::span<const uint8_t> rowCells, uint32_t options, char floorChar) {
    std::string text;
    text.reserve(rowCells.size());
    for (const uint8_t cell : rowCells) {
        text += BoardCharOfCell(cell, options, floorChar);
    }
    // An empty row becomes "-"; a row of spaces gets "-" as its first character.
    if (text.find_first_not_of(' ') == std::string::npos) {
        if (text.empty()) {
            text = "-";
        } else {
            text[0] = '-';
        }
    }
    return text;
}

// The board with coordinates, "#" ring and frame as asked, one entry per output line.
std::vector<std::string> BoardBlock(std::span<const uint8_t> cells, int32_t width, int32_t height,
                                    uint32_t options, char floorChar) {
    // Without WRITE_FULL_GRID, one cell is dropped on each side. A 7 by 5 grid writes 5 columns by
    // 3 rows.
    const int32_t margin = (options & WRITE_FULL_GRID) != 0 ? 0 : 1;
    const int32_t rows = std::max(0, height - 2 * margin);
    const int32_t columns = std::max(0, width - 2 * margin);
    const bool coordinates = (options & (WRITE_COLUMN_NUMBERS | WRITE_COLUMN_LETTERS)) != 0;
    const bool frame = (options & WRITE_FRAME) != 0;
    const bool surround = (options & WRITE_HASH_SURROUND) != 0;
    // Row numbers are right-aligned in a field one wider than the largest number, followed by a
    // space. For 12 rows the field is 3, so the prefix is 4 characters.
    const size_t numberField = coordinates ? std::to_string(rows).size() + 1 : 0;
    const size_t prefixWidth = coordinates ? numberField + 1 : 0;

    std::vector<std::string> boardLines;
    for (int32_t row = 0; row < rows; ++row) {
        // Row-major index into the full grid, skipping the margin. The subspan relies on cells
        // holding width times height cells, which WriteLevelText checks.
        const size_t start = static_cast<size_t>(row + margin) * static_cast<size_t>(width) +
                             static_cast<size_t>(margin);
        std::string line =
            coordinates ? RightAligned(std::to_string(row + 1), numberField) + ' ' : std::string();
        line +=
            BoardRowText(cells.subspan(start, static_cast<size_t>(columns)), options, floorChar);
        boardLines.push_back(std::move(line));
    }
    // Every row has the same width, so the first row sets it. innerWidth adds two for the ring or
    // padding character on each side.
    const size_t lineWidth =
        boardLines.empty() ? prefixWidth + static_cast<size_t>(columns) : boardLines[0].size();
    const size_t innerWidth = lineWidth + 2;

    std::vector<std::string> block;
    if (coordinates) {
        // The indent lines the header characters up over the board columns: a frame adds "| " or
        // "|#", and a ring alone adds "#".
        const size_t indent = prefixWidth + (frame ? 2 : surround ? 1 : 0);
        block = ColumnHeaderLines(columns, (options & WRITE_COLUMN_NUMBERS) != 0, indent);
    }
    if (frame) {
        block.push_back(' ' + std::string(innerWidth, '_'));
        block.push_back('/' + std::string(innerWidth, surround ? '#' : ' ') + '\\');
    } else if (surround) {
        block.emplace_back(innerWidth, '#');
    }
    for (const std::string& line : boardLines) {
        if (frame) {
            block.push_back((surround ? "|#" : "| ") + line + (surround ? "#|" : " |"));
        } else if (surround) {
            block.push_back('#' + line + '#');
        } else {
            block.push_back(line);
        }
    }
    if (surround) {
        block.push_back(frame ? '|' + std::string(innerWidth, '#') + '|'
                              : std::string(innerWidth, '#'));
    }
    if (frame) {
        block.push_back('\\' + std::string(innerWidth, '_') + '/');
    }
    return block;
}

void WriteLine(c_Stream& out, std::string_view text) {
    out.WriteString(text);
    out.WriteNewLines(1);
}

void WriteLevelNumberLine(c_Stream& out, int32_t levelNumber) {
    // Computed in 64 bits so that the magnitude of the lowest int32 value does not overflow; the
    // sign only decides whether the line goes before or after the board.
    const int64_t magnitude = levelNumber < 0 ? -static_cast<int64_t>(levelNumber) : levelNumber;
    WriteLine(out, "; Level " + std::to_string(magnitude));
}

void WriteBoard(c_Stream& out, std::span<const uint8_t> cells, int32_t width, int32_t height,
                uint32_t options, char floorChar) {
    const std::vector<std::string> block = BoardBlock(cells, width, height, options, floorChar);
    if ((options & WRITE_ONE_LINE) == 0) {
        for (const std::string& line : block) {
            WriteLine(out, line);
        }
        return;
    }
    std::string joined;
    for (const std::string& line : block) {
        // Block lines are joined with "|" between them and none after the last.
        joined += joined.empty() ? line : '|' + line;
    }
    WriteLine(out, joined);
}

void WriteKeywordLines(c_Stream& out, const c_TrovaskLevel& level) {
    if (!level.title.empty()) {
        WriteLine(out, "Title: " + level.title);
    }
    if (!level.author.empty()) {
        WriteLine(out, "Author: " + level.author);
    }
    if (!level.collection.empty()) {
        WriteLine(out, "Collection: " + level.collection);
    }
    // Only OFF is written; ON and MOUSE_NOT_GIVEN write nothing.
    if (level.mouse == MOUSE_OFF) {
        WriteLine(out, "Mouse: OFF");
    }
}

void WriteLineNumbers(c_Stream& out, const c_TrovaskLevel& level) {
    // The blank line separates the line range from the text before it.
    WriteLine(out, "");
    WriteLine(out,
              "Start line: " + RightAligned(std::to_string(level.firstLine), LINE_NUMBER_FIELD));
    WriteLine(out,
              "End line:   " + RightAligned(std::to_string(level.lastLine), LINE_NUMBER_FIELD));
}

} // namespace

char BoardCharOfCell(uint8_t cell, uint32_t options, char floorChar) {
    const bool alternative = (options & WRITE_ALTERNATIVE_SET) != 0;
    const bool diagnostic = (options & WRITE_DIAGNOSTIC) != 0;
    // The order of tests decides the character: walls first, then the diagnostic fill mark, then
    // box before man.
    if (IsWall(cell)) {
        const char wallChar = alternative ? 'H' : '#';
        return diagnostic ? DiagnosticWallChar(cell, wallChar) : wallChar;
    }
    if (diagnostic && cell == CELL_FILL_MARK) {
        return '%';
    }
    if (HasBox(cell)) {
        return HasTarget(cell) ? '*' : '$';
    }
    if (HasMan(cell)) {
        if (HasTarget(cell)) {
            return alternative ? 'x' : '+';
        }
        return alternative ? 'a' : '@';
    }
    return HasTarget(cell) ? '.' : FloorChar(options, floorChar);
}

void WriteLevelText(c_Stream& out, const c_TrovaskLevel& level, std::span<const uint8_t> cells,
                    int32_t width, int32_t height, uint32_t options, int32_t levelNumber,
                    char floorChar) {
    // Refuses a board whose cell count differs from width times height, since BoardBlock's index
    // arithmetic relies on it.
    if (cells.empty() || width <= 0 || height <= 0 ||
        cells.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        WriteLine(out, "*** Empty level");
        return;
    }
    if ((options & WRITE_NO_BOARD) == 0) {
        // A negative number is written before the board, a positive one after it, and 0 writes no
        // number line.
        if (levelNumber < 0) {
            WriteLevelNumberLine(out, levelNumber);
        }
        WriteBoard(out, cells, width, height, options, floorChar);
        if (levelNumber > 0) {
            WriteLevelNumberLine(out, levelNumber);
        }
    }
    if ((options & WRITE_KEYWORDS) != 0) {
        WriteKeywordLines(out, level);
    }
    if ((options & WRITE_LINE_NUMBERS) != 0) {
        WriteLineNumbers(out, level);
    }
}

void c_TrovaskLevel::WriteText(c_Stream& out, uint32_t options, int32_t levelNumber,
                               char floorChar) const {
    WriteLevelText(out, *this, cells, width, height, options, levelNumber, floorChar);
}

void c_TrovaskLevel::WriteText(c_Stream& out, std::span<const uint8_t> boardCells,
                               int32_t boardWidth, int32_t boardHeight, uint32_t options,
                               int32_t levelNumber, char floorChar) const {
    WriteLevelText(out, *this, boardCells, boardWidth, boardHeight, options, levelNumber,
                   floorChar);
}

void c_TrovaskLevel::WriteNormalisedText(c_Stream& out, uint32_t options, int32_t levelNumber,
                                         char floorChar) {
    // An empty result means the level has no normalised board; the stored form is computed when
    // needed.
    const std::optional<r_Board> board = UnpackBoard(NormalisedForm(*this).packedBoard);
    if (!board) {
        WriteLine(out, "*** Not normalized level");
        return;
    }
    // The canonical board has no frame; the writer leaves the frame out unless asked for it.
    const r_Board framed = FramedBoard(*board, WALL_FRAME);
    WriteLevelText(out, *this, framed.cells, framed.width, framed.height, options, levelNumber,
                   floorChar);
}
