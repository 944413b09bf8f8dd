#pragma once

#include "core/corner_shapes.h"
#include "core/normalised_form.h"
#include "core/solution_store.h"
#include "storage/object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class c_Stream;
class c_SqrTrovaskLevel;

// Board kind of the square grid, as stored with a level.
inline constexpr uint8_t LEVEL_KIND_SQUARE = 4;

// Values of the mouse setting of a level.
inline constexpr uint8_t MOUSE_OFF = 0;
inline constexpr uint8_t MOUSE_ON = 1;
inline constexpr uint8_t MOUSE_NOT_GIVEN = 255;

// Largest board content (frame not counted) that building a board accepts. Larger boards are
// refused before any grid is allocated, so that hostile input cannot exhaust memory.
inline constexpr int32_t MAX_BOARD_COLUMNS = 1000;
inline constexpr int32_t MAX_BOARD_ROWS = 1000;

// What the caller of the keyword reader wants from the level text.
struct r_LevelTextOptions {
    bool wantSolutions = false;    // read "Solution" and "ManPositions" lines and move lines
    bool acceptRunLengths = false; // solution lines may use counts and parentheses
};

// A puzzle level independent of the grid shape.
class c_TrovaskLevel : public c_Object {
public:
    c_TrovaskLevel() = default;
    // Copying a level takes only some fields (see CopyLevelFrom); a plain copy would be wrong.
    c_TrovaskLevel(const c_TrovaskLevel&) = delete;
    c_TrovaskLevel& operator=(const c_TrovaskLevel&) = delete;
    ~c_TrovaskLevel() override;

    // The level at the end of the chain of source pointers (this level when it has no source).
    c_TrovaskLevel& RootLevel();
    const c_TrovaskLevel& RootLevel() const;

    // Called with the upper-cased key of a keyword line the level does not know; ignored here.
    virtual void HandleUnknownKeyword(std::string_view key, std::string_view value);

    // The level's side of reading text. key is upper-cased and trimmed, value trimmed.
    // Returns true when the line was recognised (the reader then echoes it).
    bool ReadKeyword(std::string_view key, std::string_view value, int32_t lineNumber,
                     const r_LevelTextOptions& options);
    // A line without ":" that is not a board row: a move line when solutions are wanted.
    // Returns true when it was taken as moves.
    bool ReadMoveLine(std::string_view line, int32_t lineNumber, const r_LevelTextOptions& options);

    // A new level prepared for play, owned by the caller; this level only loses its corner
    // shapes.
    virtual std::unique_ptr<c_SqrTrovaskLevel> MakePlayCopy(uint8_t cornerStyle) = 0;
    virtual void ComputeCornerShapes(uint8_t variant) = 0;
    // Replaces the board by the given rows, top to bottom. Returns true when a man was found.
    virtual bool BuildBoardFromRows(const std::vector<std::string>& rows) = 0;

    // Writes the level's own board with the writer options of level_writer.h.
    void WriteText(c_Stream& out, uint32_t options, int32_t levelNumber = 0,
                   char floorChar = 0) const;
    // Writes the given board (empty cells: "*** Empty level") with this level's texts.
    void WriteText(c_Stream& out, std::span<const uint8_t> boardCells, int32_t boardWidth,
                   int32_t boardHeight, uint32_t options, int32_t levelNumber = 0,
                   char floorChar = 0) const;
    // Writes the normalised board (normalised_level.h), computed when needed, with this level's
    // texts; "*** Not normalized level" when the level has none.
    void WriteNormalisedText(c_Stream& out, uint32_t options, int32_t levelNumber = 0,
                             char floorChar = 0);

    // Marks the cells reachable from start. keepContents: adds the fill mark to every cell
    // reached through cells without wall or fill mark. Otherwise: writes 1 into every cell
    // reached through cells free for walking (a scratch copy).
    virtual void FloodFill(std::span<uint8_t> fillCells, int32_t stride, int32_t start,
                           bool keepContents) const = 0;

    // These three parts are made on first use by the accessors: most levels of a collection are
    // only read and listed, and would otherwise carry all three empty. The const accessors read
    // an empty part without making one.
    r_NormalisedForm& Normalised();
    const r_NormalisedForm& Normalised() const;
    // The level's solutions, best first by each measure.
    c_SolutionStore& SolutionStore();
    const c_SolutionStore& SolutionStore() const;
    r_CornerShapes& CornerShapes();
    const r_CornerShapes& CornerShapes() const;

    // The narrow fields come first so that they share one word instead of padding one each.
    uint8_t kind = 0;
    uint8_t mouse = MOUSE_NOT_GIVEN;
    uint8_t orientation = 0;
    bool notClosed = false;
    // Set when the rows exceeded MAX_BOARD_COLUMNS or MAX_BOARD_ROWS; no board was built.
    bool boardTooLarge = false;
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    int32_t men = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t man = 0;
    int32_t remaining = 0;
    int32_t boxes = 0;
    int32_t targets = 0;
    int32_t insideFloor = 0;
    std::string author;
    std::string title;
    std::string collection;
    std::vector<uint8_t> cells;
    c_TrovaskLevel* source = nullptr; // not owned: the collection owns its levels
    std::string hashCode;
    std::vector<std::string> solutionTexts;
    std::vector<int32_t> solutionLines;
    std::vector<int32_t> manPositions;

protected:
    // Takes the fields a play copy inherits and makes from the source of the copy.
    void CopyLevelFrom(c_TrovaskLevel& from);

    // Dropped whole when the board changes or a play copy takes over the painting.
    std::unique_ptr<r_CornerShapes> cornerShapes_;

private:
    void AppendSolutionMoves(std::string_view moves, int32_t lineNumber, bool continuesLast);

    int32_t lastSolutionLine_ = 0; // line of the latest move line read, for continuations
    std::unique_ptr<r_NormalisedForm> normalised_; // computed on demand by normalised_level.h
    std::unique_ptr<c_SolutionStore> solutionStore_;
};

// The square-grid level: the one the game plays.
class c_SqrTrovaskLevel : public c_TrovaskLevel {
public:
    c_SqrTrovaskLevel();
    ~c_SqrTrovaskLevel() override;

    std::unique_ptr<c_SqrTrovaskLevel> MakePlayCopy(uint8_t cornerStyle) override;
    void ComputeCornerShapes(uint8_t variant) override;
    bool BuildBoardFromRows(const std::vector<std::string>& rows) override;
    void FloodFill(std::span<uint8_t> fillCells, int32_t stride, int32_t start,
                   bool keepContents) const override;

private:
    void PrepareForPlay(uint8_t cornerStyle);
};

// True when a man of the built board can walk to the edge of the grid, which is what a play copy
// reports as not closed, found without preparing one. The level is not changed.
bool ManCanWalkOut(const c_TrovaskLevel& level);

// A level read from a solution state file: it also keeps the file, level and moves lines.
class c_SqrTrovaskLevelStatus : public c_SqrTrovaskLevel {
public:
    ~c_SqrTrovaskLevelStatus() override;

    void HandleUnknownKeyword(std::string_view key, std::string_view value) override;

    std::string fileName;
    int32_t levelNumber = 0;
    std::string moves;
};
