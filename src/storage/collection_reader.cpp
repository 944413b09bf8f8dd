#include "storage/collection_reader.h"

#include "core/cell.h"
#include "storage/ascii_text.h"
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

// Classes of the characters of a line, looked up in one table: a line is scanned once, and
// searching character sets byte by byte is slow enough to matter on large collections.
enum : uint8_t {
    CLASS_ROW = 0x01,
    CLASS_FLOOR = 0x02,
    CLASS_FLOOR_ROW_MARK = 0x04,
    CLASS_SHORT_BOARD_MAN = 0x08,
    CLASS_ROW_START = 0x10,
};

constexpr std::array<uint8_t, 256> CharacterClasses() {
    std::array<uint8_t, 256> classes{};
    const std::pair<std::string_view, uint8_t> sets[] = {
        {BOARD_ROW_CHARACTERS, CLASS_ROW},       {BOARD_FLOOR_CHARACTERS, CLASS_FLOOR},
        {FLOOR_ROW_MARKS, CLASS_FLOOR_ROW_MARK}, {SHORT_BOARD_MEN, CLASS_SHORT_BOARD_MAN},
        {ROW_STARTS, CLASS_ROW_START},
    };
    for (const auto& [characters, characterClass] : sets) {
        for (const char ch : characters) {
            classes[static_cast<uint8_t>(ch)] |= characterClass;
        }
    }
    return classes;
}

constexpr std::array<uint8_t, 256> CHARACTER_CLASSES = CharacterClasses();

// What one pass over a line finds. The pass stops at the first character that makes the line
// text, so that comments and keyword lines cost little.
struct r_LineScan {
    bool text = false;        // not a row whatever a board needs
    size_t contentStart = 0;  // first character that is not floor; the length for floor only
    size_t contentEnd = 0;    // just past the last character that is not floor; 0 for floor only
    uint8_t anyCharacter = 0; // classes of at least one character

    bool FloorOnly() const { return contentEnd == 0; }
};

// A row starts, after its indent, with a wall or a box on a target and holds row characters
// only; anything else is text.
r_LineScan ScanLine(std::string_view line) {
    size_t contentStart = line.size();
    size_t contentEnd = 0;
    uint8_t anyCharacter = 0;
    for (size_t position = 0; position < line.size(); ++position) {
        const uint8_t characterClass = CHARACTER_CLASSES[static_cast<uint8_t>(line[position])];
        const bool content = (characterClass & CLASS_FLOOR) == 0;
        const bool firstContent = content && contentEnd == 0;
        if ((characterClass & CLASS_ROW) == 0 ||
            (firstContent && (characterClass & CLASS_ROW_START) == 0)) {
            return {true};
        }
        if (firstContent) {
            contentStart = position;
        }
        if (content) {
            contentEnd = position + 1;
        }
        anyCharacter |= characterClass;
    }
    return {false, contentStart, contentEnd, anyCharacter};
}

enum class E_Line { Row, FloorRow, Text };

// While a board is open, floor alone with a "-" or "_" in it is a row too.
E_Line Classify(const r_LineScan& scan, bool boardOpen) {
    if (scan.text) {
        return E_Line::Text;
    }
    if (scan.FloorOnly()) {
        const bool floorRow = boardOpen && (scan.anyCharacter & CLASS_FLOOR_ROW_MARK) != 0;
        return floorRow ? E_Line::FloorRow : E_Line::Text;
    }
    return E_Line::Row;
}

// Keywords that stand before a board belong to the level before it (or to the collection).
bool BelongsBeforeBoard(std::string_view upperKey) {
    return upperKey == "TITLE" || upperKey == "AUTHOR" || upperKey == "MOUSE" ||
           upperKey == "COLLECTION";
}

// A row as the board builder takes it: without trailing floor, and never empty. Rows too wide
// for any board are cut just past the widest board, which keeps them too wide while bounding the
// memory a hostile line can take.
std::string StoredRow(std::string_view line, const r_LineScan& scan) {
    if (scan.FloorOnly()) {
        return std::string(EMPTY_ROW);
    }
    const size_t widest = scan.contentStart + static_cast<size_t>(MAX_BOARD_COLUMNS) + 1;
    return std::string(line.substr(0, std::min(scan.contentEnd, widest)));
}

} // namespace

c_LevelTextReader::c_LevelTextReader(c_File& stream, const r_LevelTextOptions& options,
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
    if (!stream_.ReadNextLine(line.text, TAB_STOPS)) {
        endOfData_ = true;
        return false;
    }
    line.number = ++lineNumber_;
    endOfData_ = stream_.AtEnd();
    return true;
}

bool c_LevelTextReader::HoldsOneLineAtMost() {
    if (lineNumber_ == 0 && !pending_) {
        r_Line first;
        if (NextLine(first)) {
            pending_ = std::move(first);
        }
    }
    return lineNumber_ <= 1 && endOfData_;
}

void c_LevelTextReader::StoreRow(r_Board& board, int32_t lineNumber, std::string row,
                                 bool floorOnly, bool hasMan) {
    if (board.state == E_Board::NotStarted) {
        board.state = E_Board::Open;
        board.firstLine = lineNumber;
        // A comment line that parted two boards is not kept: an empty line keeps them apart in
        // the recognised text, which would otherwise read as one board.
        if (rowEchoedLast_) {
            Echo({});
        }
    }
    Echo(row);
    rowEchoedLast_ = true;
    // Rows beyond the tallest board are counted, not kept: one row too many already refuses it.
    if (board.rows.size() <= static_cast<size_t>(MAX_BOARD_ROWS)) {
        board.rows.push_back(std::move(row));
    }
    ++board.rowCount;
    board.lastRowLine = lineNumber;
    board.provisional = floorOnly ? board.provisional + 1 : 0;
    board.hasMan = board.hasMan || hasMan;
}

// A board of one or two rows without a man is only a drawing in a comment, unless the text ends
// with it. Floor-only rows at its end still count here; they leave the board when the level ends.
void c_LevelTextReader::CloseBoard(r_Board& board, bool atEndOfData) {
    if (!atEndOfData && board.rowCount < 3 && !board.hasMan) {
        board.Discard();
        Echo({});
        return;
    }
    board.state = E_Board::Closed;
}

// Floor-only rows at the end are not part of the board, whatever line followed them.
void c_LevelTextReader::DropTrailingFloorRows(r_Board& board) {
    board.rowCount -= board.provisional;
    board.lastRowLine -= board.provisional;
    board.rows.resize(std::min(board.rows.size(), static_cast<size_t>(board.rowCount)));
    board.provisional = 0;
}

bool c_LevelTextReader::ReadLevel(c_TrovaskLevel& level, c_TrovaskLevel* previous) {
    r_Board& board = board_;
    board.Discard();
    while (NextLine(line_)) {
        const r_LineScan scan = ScanLine(line_.text);
        const E_Line kind = Classify(scan, board.state == E_Board::Open);
        if (kind != E_Line::Text) {
            if (board.state == E_Board::Closed) {
                pending_ = std::move(line_);
                break;
            }
            StoreRow(board, line_.number, StoredRow(line_.text, scan), kind == E_Line::FloorRow,
                     (scan.anyCharacter & CLASS_SHORT_BOARD_MAN) != 0);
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
    DropTrailingFloorRows(board);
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
            Echo(TrimSpacesAndTabs(text));
        }
        return;
    }
    const std::string_view key = TrimSpacesAndTabs(text.substr(0, colon));
    const std::string value = stream_.ToUtf8(TrimSpacesAndTabs(text.substr(colon + 1)));
    if (ReadKeywordLine(level, previous, boardStarted, key, value, line.number) &&
        recognisedText_ != nullptr) {
        Echo(std::string(key) + ':' + value);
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
    rowEchoedLast_ = false;
    if (recognisedText_ != nullptr) {
        *recognisedText_ += text;
        *recognisedText_ += '\n';
    }
}

void ReadCollection(c_TrovaskCollection& collection, c_File& stream, std::string* recognisedText,
                    const r_LevelTextOptions& options) {
    c_LevelTextReader reader(stream, options, recognisedText);
    if (reader.HoldsOneLineAtMost()) {
        return;
    }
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

namespace {

constexpr uint32_t FILE_READ_PIECE = 1u << 20;

// The whole content of a file into bytes. The limit is checked while reading too: the size a
// file reports may be smaller than what it holds, or grow while it is read.
E_COLLECTION_FILE ReadWholeFile(const std::string& path, std::string& bytes) {
    c_DiskFile file;
    if (!file.Open(path, OPEN_READ)) {
        return E_COLLECTION_FILE::cannotOpen;
    }
    const uint32_t size = file.Size();
    if (size > MAX_COLLECTION_FILE_BYTES) {
        return E_COLLECTION_FILE::tooLarge;
    }
    // One byte more than the size, so that a file that keeps its size ends in the first round.
    bytes.resize(size_t{size} + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(std::min<size_t>(filled + FILE_READ_PIECE, MAX_COLLECTION_FILE_BYTES + 1));
        }
        const auto wanted = static_cast<uint32_t>(bytes.size() - filled);
        const uint32_t count = file.Read(bytes.data() + filled, wanted);
        filled += count;
        if (file.state == STREAM_SYSTEM_ERROR) {
            return E_COLLECTION_FILE::cannotOpen;
        }
        if (filled > MAX_COLLECTION_FILE_BYTES) {
            return E_COLLECTION_FILE::tooLarge;
        }
        if (count < wanted) {
            break;
        }
    }
    bytes.resize(filled);
    return E_COLLECTION_FILE::read;
}

} // namespace

E_COLLECTION_FILE ReadCollectionFromFile(c_TrovaskCollection& collection, const std::string& path,
                                         const r_LevelTextOptions& options) {
    std::string text;
    const E_COLLECTION_FILE result = ReadWholeFile(path, text);
    if (result == E_COLLECTION_FILE::read) {
        ReadCollectionFromText(collection, text, nullptr, options);
    }
    return result;
}
