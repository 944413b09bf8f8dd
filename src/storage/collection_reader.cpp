#include "storage/collection_reader.h"

#include "core/cell.h"
#include "storage/collection.h"
#include "storage/stream.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Lines are read with tabs expanded to stops of this many columns.
constexpr int TAB_STOPS = 8;

// Boards of one or two rows count only with one of these men in them.
constexpr std::string_view SHORT_BOARD_MEN = "@+";
// Characters that turn a line of floor characters into a board row while a board is open.
constexpr std::string_view FLOOR_ROW_MARKS = "-_";
// A row must start, after its indent, with one of these.
constexpr std::string_view ROW_STARTS = "#*";
// A row left empty by removing its trailing floor is kept as this.
constexpr std::string_view EMPTY_ROW = "-";

constexpr std::string_view SPACES_AND_TABS = " \t";

constexpr std::array<bool, 256> CharacterSet(std::string_view characters) {
    std::array<bool, 256> set{};
    for (const char ch : characters) {
        set[static_cast<uint8_t>(ch)] = true;
    }
    return set;
}

// Lines are scanned through tables: searching a set of characters per byte is slow enough to
// matter on collections of many megabytes.
constexpr std::array<bool, 256> ROW_CHARACTER = CharacterSet(BOARD_ROW_CHARACTERS);
constexpr std::array<bool, 256> FLOOR_CHARACTER = CharacterSet(BOARD_FLOOR_CHARACTERS);
constexpr std::array<bool, 256> FLOOR_ROW_MARK = CharacterSet(FLOOR_ROW_MARKS);
constexpr std::array<bool, 256> SHORT_BOARD_MAN = CharacterSet(SHORT_BOARD_MEN);

bool IsRowCharacter(char ch) {
    return ROW_CHARACTER[static_cast<uint8_t>(ch)];
}

bool IsFloorCharacter(char ch) {
    return FLOOR_CHARACTER[static_cast<uint8_t>(ch)];
}

bool IsFloorRowMark(char ch) {
    return FLOOR_ROW_MARK[static_cast<uint8_t>(ch)];
}

bool IsShortBoardMan(char ch) {
    return SHORT_BOARD_MAN[static_cast<uint8_t>(ch)];
}

// Position of the first character that is not floor, or the length for a line of floor only.
size_t ContentStart(std::string_view line) {
    return static_cast<size_t>(std::find_if_not(line.begin(), line.end(), IsFloorCharacter) -
                               line.begin());
}

// Position just past the last character that is not floor; 0 for a line of floor only.
size_t ContentEnd(std::string_view line) {
    return static_cast<size_t>(
        std::find_if_not(line.rbegin(), line.rend(), IsFloorCharacter).base() - line.begin());
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(SPACES_AND_TABS);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(SPACES_AND_TABS) - first + 1);
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return upper;
}

// Keywords that stand before a board belong to the level before it (or to the collection).
bool BelongsBeforeBoard(std::string_view upperKey) {
    return upperKey == "TITLE" || upperKey == "AUTHOR" || upperKey == "MOUSE" ||
           upperKey == "COLLECTION";
}

// A row as stored: trailing floor removed, so that boards compare by content alone. Rows too
// wide for any board are cut just past the widest board, which keeps them too wide while
// bounding the memory a hostile line can take.
std::string StoredRow(std::string_view line) {
    const size_t end = ContentEnd(line);
    if (end == 0) {
        return std::string(EMPTY_ROW);
    }
    const size_t widest = ContentStart(line) + static_cast<size_t>(MAX_BOARD_COLUMNS) + 1;
    return std::string(line.substr(0, std::min(end, widest)));
}

} // namespace

c_LevelTextReader::c_LevelTextReader(c_Stream& stream, const r_LevelTextOptions& options,
                                     std::string* recognisedText)
    : stream_(stream), options_(options), recognisedText_(recognisedText) {
    stream_.flags |= STREAM_DETECT_BOM | STREAM_UNDECIDED_WITHOUT_BOM;
}

bool c_LevelTextReader::NextLine(r_Line& line) {
    if (pending_) {
        std::swap(line, *pending_);
        pending_.reset();
        return true;
    }
    if (endOfData_) {
        return false;
    }
    if (!stream_.ReadLine(&line.text, TAB_STOPS)) {
        endOfData_ = true;
        return false;
    }
    line.number = ++lineNumber_;
    endOfData_ = stream_.AtEnd();
    return true;
}

c_LevelTextReader::E_Line c_LevelTextReader::Classify(std::string_view line, bool boardOpen) {
    const size_t first = ContentStart(line);
    if (first == line.size()) {
        const bool floorRow = boardOpen && std::any_of(line.begin(), line.end(), IsFloorRowMark);
        return floorRow ? E_Line::FloorRow : E_Line::Text;
    }
    if (ROW_STARTS.find(line[first]) == std::string_view::npos) {
        return E_Line::Text;
    }
    // Floor characters around the content are row characters too.
    const bool allRowCharacters =
        std::all_of(line.begin() + static_cast<ptrdiff_t>(first), line.end(), IsRowCharacter);
    return allRowCharacters ? E_Line::Row : E_Line::Text;
}

void c_LevelTextReader::StoreRow(r_Board& board, const r_Line& line, bool floorOnly) {
    if (board.state == E_Board::NotStarted) {
        board = r_Board{};
        board.state = E_Board::Open;
        board.firstLine = line.number;
    }
    // Rows beyond the tallest board are counted, not kept: one row too many already refuses it.
    if (board.rows.size() <= static_cast<size_t>(MAX_BOARD_ROWS)) {
        board.rows.push_back(StoredRow(line.text));
        Echo(board.rows.back());
    } else {
        Echo(StoredRow(line.text));
    }
    ++board.rowCount;
    board.lastRowLine = line.number;
    board.provisional = floorOnly ? board.provisional + 1 : 0;
    board.hasMan = board.hasMan || std::any_of(line.text.begin(), line.text.end(), IsShortBoardMan);
}

// Floor-only rows at the end are not part of the board, whatever line follows them. A board of
// one or two rows without a man is only a drawing in a comment, unless the text ends with it.
void c_LevelTextReader::CloseBoard(r_Board& board, bool atEndOfData) {
    board.rowCount -= board.provisional;
    board.lastRowLine -= board.provisional;
    board.rows.resize(std::min(board.rows.size(), static_cast<size_t>(board.rowCount)));
    board.provisional = 0;
    if (!atEndOfData && board.rowCount < 3 && !board.hasMan) {
        board = r_Board{};
        Echo({});
        return;
    }
    board.state = E_Board::Closed;
}

bool c_LevelTextReader::ReadLevel(c_TrovaskLevel& level, c_TrovaskLevel* previous) {
    r_Board board;
    while (NextLine(line_)) {
        const E_Line kind = Classify(line_.text, board.state == E_Board::Open);
        if (kind != E_Line::Text) {
            if (board.state == E_Board::Closed) {
                pending_ = std::move(line_);
                break;
            }
            StoreRow(board, line_, kind == E_Line::FloorRow);
            continue;
        }
        if (board.state == E_Board::Open) {
            CloseBoard(board, false);
        }
        ReadTextLine(level, previous, board.state == E_Board::Closed, line_);
    }
    if (board.state == E_Board::Open) {
        CloseBoard(board, true);
    }
    if (board.state == E_Board::NotStarted) {
        return false;
    }
    level.firstLine = board.firstLine;
    level.lastLine = board.lastRowLine;
    level.BuildBoardFromRows(board.rows);
    return true;
}

void c_LevelTextReader::ReadTextLine(c_TrovaskLevel& level, c_TrovaskLevel* previous,
                                     bool boardStarted, const r_Line& line) {
    const std::string_view text = line.text;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        if (level.ReadMoveLine(text, line.number, options_)) {
            Echo(Trimmed(text));
        }
        return;
    }
    const std::string_view key = Trimmed(text.substr(0, colon));
    const std::string value = stream_.ToUtf8(Trimmed(text.substr(colon + 1)));
    if (ReadKeywordLine(level, previous, boardStarted, key, value, line.number) &&
        recognisedText_ != nullptr) {
        *recognisedText_ += key;
        *recognisedText_ += ':';
        *recognisedText_ += value;
        *recognisedText_ += '\n';
    }
}

bool c_LevelTextReader::ReadKeywordLine(c_TrovaskLevel& level, c_TrovaskLevel* previous,
                                        bool boardStarted, std::string_view key,
                                        std::string_view value, int32_t lineNumber) {
    const std::string upperKey = UpperAscii(key);
    if (boardStarted || !BelongsBeforeBoard(upperKey)) {
        return level.ReadKeyword(upperKey, value, lineNumber, options_);
    }
    // Before a board, a collection name names the whole collection, like its title.
    if (upperKey == "COLLECTION") {
        return header_.ReadKeyword("TITLE", value, lineNumber, options_);
    }
    c_TrovaskLevel& owner = previous != nullptr ? *previous : header_;
    return owner.ReadKeyword(upperKey, value, lineNumber, options_);
}

void c_LevelTextReader::Echo(std::string_view text) {
    if (recognisedText_ != nullptr) {
        *recognisedText_ += text;
        *recognisedText_ += '\n';
    }
}

void ReadCollection(c_TrovaskCollection& collection, c_Stream& stream, std::string* recognisedText,
                    const r_LevelTextOptions& options) {
    c_LevelTextReader reader(stream, options, recognisedText);
    while (!reader.Finished()) {
        auto level = std::make_unique<c_SqrTrovaskLevel>();
        c_TrovaskLevel* previous =
            collection.levels.empty() ? nullptr : collection.levels.back().get();
        if (!reader.ReadLevel(*level, previous)) {
            break;
        }
        collection.levels.push_back(std::move(level));
    }
    const c_TrovaskLevel& header = reader.Header();
    collection.title = header.title;
    collection.author = header.author;
    collection.mouse = header.mouse;
    for (const std::unique_ptr<c_SqrTrovaskLevel>& level : collection.levels) {
        if (level->mouse == MOUSE_NOT_GIVEN) {
            level->mouse = collection.mouse;
        }
    }
}

int32_t ReadCollectionFromText(c_TrovaskCollection& collection, std::string_view text,
                               std::string* recognisedText, const r_LevelTextOptions& options) {
    c_MemoryFile stream(text);
    ReadCollection(collection, stream, recognisedText, options);
    return stream.encoding;
}
