#pragma once

#include "core/level.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class c_File;
class c_TrovaskCollection;

// Splits a level text into levels, one level per call: decides which lines are board rows and
// which are keyword or comment lines, keeps the line numbers of every board and hands each keyword
// line to the level it belongs to.
class c_LevelTextReader {
public:
    // Switches the stream's encoding detection on. The recognised text (board rows and recognised
    // keyword lines, each ended by a line feed, keyword values in UTF-8) is appended to
    // recognisedText when one is given; both must outlive the reader.
    c_LevelTextReader(c_File& stream, const r_LevelTextOptions& options,
                      std::string* recognisedText = nullptr);

    // Reads the next level into an empty level and builds its board. Title, author and mouse
    // lines that stand before its board belong to previous, or for the first level of the text to
    // the header. False, with the level left without board, when the text ended before another
    // board began.
    bool ReadLevel(c_TrovaskLevel& level, c_TrovaskLevel* previous);

    // True when the text has no second line; such a text holds no level. Reads the first line
    // when nothing was read yet.
    bool HoldsOneLineAtMost();
    // True once every line has been read and no line waits for the next level.
    bool Finished() const { return endOfData_ && !pending_; }
    // Number of the latest line read, counting from 1.
    int32_t LineNumber() const { return lineNumber_; }

    // The keyword values that stood before the first board: title (from "Title" or "Collection"
    // lines, the first one wins), author and mouse.
    const c_TrovaskLevel& Header() const { return header_; }

private:
    enum class E_Board { NotStarted, Open, Closed };

    struct r_Line {
        std::string text;
        int32_t number = 0;
    };

    // The state of the board of the level being read.
    struct r_Board {
        E_Board state = E_Board::NotStarted;
        std::vector<std::string> rows; // at most one row more than a board may have
        int32_t rowCount = 0;          // rows read, including those not kept
        int32_t provisional = 0;       // floor-only rows at the end of the board
        int32_t firstLine = 0;
        int32_t lastRowLine = 0;
        bool hasMan = false;

        // Forgets the board read so far, keeping the room of its rows for the next one.
        void Discard() {
            rows.clear();
            state = E_Board::NotStarted;
            rowCount = provisional = firstLine = lastRowLine = 0;
            hasMan = false;
        }
    };

    bool NextLine(r_Line& line);
    void StoreRow(r_Board& board, int32_t lineNumber, std::string row, bool floorOnly, bool hasMan);
    void CloseBoard(r_Board& board, bool atEndOfData);
    void DropTrailingFloorRows(r_Board& board);
    void ReadTextLine(c_TrovaskLevel& level, c_TrovaskLevel* previous, bool boardStarted,
                      const r_Line& line);
    bool ReadKeywordLine(c_TrovaskLevel& level, c_TrovaskLevel* previous, bool boardStarted,
                         std::string_view key, std::string_view value, int32_t lineNumber);
    void Echo(std::string_view text);

    c_File& stream_;
    r_LevelTextOptions options_;
    std::string* recognisedText_;
    c_SqrTrovaskLevel header_;
    // The board of the level being read; kept between levels for the room of its rows.
    r_Board board_;
    std::optional<r_Line> pending_; // the first row of the next level, handed back
    r_Line line_;
    int32_t lineNumber_ = 0;
    bool endOfData_ = false;
    bool rowEchoedLast_ = false; // the recognised text ends with a board row
};

// Reads every level of a text into an empty collection: its levels (each with its board built),
// title, author and mouse default. Levels without a mouse setting take the collection's. A text
// of one line at most holds no level.
void ReadCollection(c_TrovaskCollection& collection, c_File& stream,
                    std::string* recognisedText = nullptr, const r_LevelTextOptions& options = {});

// The same over text in memory; returns the text encoding found (E_TEXT_ENCODING). Text beyond
// 4 GiB - 1 bytes is not read.
int32_t ReadCollectionFromText(c_TrovaskCollection& collection, std::string_view text,
                               std::string* recognisedText = nullptr,
                               const r_LevelTextOptions& options = {});

// The largest collection file read: far above any real collection, and small enough to be read
// whole into memory without the risk of running out of it.
inline constexpr uint32_t MAX_COLLECTION_FILE_BYTES = 512u << 20;
// Why a larger file is refused, for the message that names it.
inline constexpr std::string_view COLLECTION_TOO_LARGE_TEXT =
    "The file is larger than 512 MiB, more than any collection holds.";

enum class E_COLLECTION_FILE { read, cannotOpen, tooLarge };

// The same over a file, read whole into memory first: one read instead of a seek per line. The
// collection stays empty when the file is not a regular file, cannot be read to its end or is
// larger than MAX_COLLECTION_FILE_BYTES.
E_COLLECTION_FILE ReadCollectionFromFile(c_TrovaskCollection& collection, const std::string& path,
                                         const r_LevelTextOptions& options = {});
