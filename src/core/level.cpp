#include "core/level.h"

#include "core/cell.h"
#include "core/path_search.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Characters that make up a row's indent. The circumflex reads as floor but is content here.
constexpr std::string_view INDENT_CHARACTERS = "-=_ ";

// Rows are read through tables: one lookup per character is cheaper than searching a set or
// going through a switch, and the boards of a large collection have millions of characters.
constexpr std::array<bool, 256> IndentTable() {
    std::array<bool, 256> table{};
    for (const char ch : INDENT_CHARACTERS) {
        table[static_cast<uint8_t>(ch)] = true;
    }
    return table;
}

constexpr std::array<uint8_t, 256> BoardCellTable() {
    std::array<uint8_t, 256> table{};
    for (size_t ch = 0; ch < table.size(); ++ch) {
        table[ch] = CellFromBoardChar(static_cast<char>(ch));
    }
    return table;
}

constexpr std::array<bool, 256> IS_INDENT = IndentTable();
constexpr std::array<uint8_t, 256> BOARD_CELLS = BoardCellTable();

// Position of the first character that is not indent, or none for a row of only indent.
std::optional<size_t> RowIndent(std::string_view row) {
    size_t position = 0;
    while (position < row.size() && IS_INDENT[static_cast<uint8_t>(row[position])]) {
        ++position;
    }
    if (position == row.size()) {
        return std::nullopt;
    }
    return position;
}

// Special wall values carry bit 0 too; only non-wall cells can hold the fill mark.
bool IsFillMarked(uint8_t cell) {
    return !IsWall(cell) && (cell & CELL_FILL_MARK) != 0;
}

struct r_BoardCounts {
    int32_t boxesOffTarget = 0;
    int32_t boxesOnTarget = 0;
    int32_t emptyTargets = 0; // a man on a target leaves the target empty

    void Count(uint8_t cell) {
        if (HasBox(cell)) {
            ++(HasTarget(cell) ? boxesOnTarget : boxesOffTarget);
        } else if (HasTarget(cell)) {
            ++emptyTargets;
        }
    }
    int32_t Boxes() const { return boxesOnTarget + boxesOffTarget; }
    int32_t Targets() const { return boxesOnTarget + emptyTargets; }
    int32_t Remaining() const { return std::min(boxesOffTarget, emptyTargets); }
};

// A grid with an interior whose cells match its size; anything else has nothing to prepare.
bool HasInteriorGrid(const c_TrovaskLevel& level) {
    return level.width >= 3 && level.height >= 3 &&
           level.cells.size() ==
               static_cast<size_t>(level.width) * static_cast<size_t>(level.height);
}

// Spreads a fill from the cells on the stack, which it has entered already, to every cell it
// reaches through cells without the blocking bits. Only the index is checked against the grid:
// the frame of walls keeps a fill from running off the end of one row into the next. The stack
// is explicit because a recursive fill would overflow the call stack on large boards.
template <typename Enter>
void SpreadFill(std::span<uint8_t> cells, int64_t stride, uint8_t blocking,
                std::vector<int64_t>& pending, Enter enter) {
    const int64_t count = static_cast<int64_t>(cells.size());
    const std::array<int64_t, 4> offsets{-1, 1, -stride, stride};
    while (!pending.empty()) {
        const int64_t index = pending.back();
        pending.pop_back();
        for (const int64_t offset : offsets) {
            const int64_t next = index + offset;
            if (next < 0 || next >= count || (cells[static_cast<size_t>(next)] & blocking) != 0) {
                continue;
            }
            enter(cells[static_cast<size_t>(next)]);
            pending.push_back(next);
        }
    }
}

// Gives the fill mark to everything that the outermost interior rows and columns reach through
// cells that are not walls: the floor outside the walls and whatever stands on it. One fill
// seeded from all of those cells at once does the work of one fill for each of them. Returns
// true when a man was reached.
bool MarkOutside(std::span<uint8_t> cells, int32_t width, int32_t height) {
    std::vector<int64_t> pending;
    bool manReached = false;
    auto enter = [&manReached](uint8_t& cell) {
        cell |= CELL_FILL_MARK;
        manReached = manReached || HasMan(cell);
    };
    auto seed = [&](int32_t row, int32_t column) {
        const int64_t index = static_cast<int64_t>(row) * width + column;
        uint8_t& cell = cells[static_cast<size_t>(index)];
        if (!IsWall(cell)) {
            enter(cell);
            pending.push_back(index);
        }
    };
    for (int32_t column = 1; column < width - 1; ++column) {
        seed(1, column);
        seed(height - 2, column);
    }
    for (int32_t row = 1; row < height - 1; ++row) {
        seed(row, 1);
        seed(row, width - 2);
    }
    SpreadFill(cells, width, CELL_FILL_BLOCKING, pending, enter);
    return manReached;
}

// A part of a level made on first use.
template <typename T> T& MadeOnFirstUse(std::unique_ptr<T>& part) {
    if (!part) {
        part = std::make_unique<T>();
    }
    return *part;
}

// A part of a level as read: an empty one shared by every level that has not made its own.
template <typename T> const T& PartOrEmpty(const std::unique_ptr<T>& part) {
    static const T empty;
    return part ? *part : empty;
}

} // namespace

bool ManCanWalkOut(const c_TrovaskLevel& level) {
    if (!HasInteriorGrid(level)) {
        return false;
    }
    std::vector<uint8_t> scratch = level.cells;
    return MarkOutside(scratch, level.width, level.height);
}

c_TrovaskLevel::~c_TrovaskLevel() = default;

r_NormalisedForm& c_TrovaskLevel::Normalised() {
    return MadeOnFirstUse(normalised_);
}

const r_NormalisedForm& c_TrovaskLevel::Normalised() const {
    return PartOrEmpty(normalised_);
}

c_SolutionStore& c_TrovaskLevel::SolutionStore() {
    return MadeOnFirstUse(solutionStore_);
}

const c_SolutionStore& c_TrovaskLevel::SolutionStore() const {
    return PartOrEmpty(solutionStore_);
}

r_CornerShapes& c_TrovaskLevel::CornerShapes() {
    return MadeOnFirstUse(cornerShapes_);
}

const r_CornerShapes& c_TrovaskLevel::CornerShapes() const {
    return PartOrEmpty(cornerShapes_);
}

c_TrovaskLevel& c_TrovaskLevel::RootLevel() {
    c_TrovaskLevel* level = this;
    while (level->source != nullptr) {
        level = level->source;
    }
    return *level;
}

const c_TrovaskLevel& c_TrovaskLevel::RootLevel() const {
    const c_TrovaskLevel* level = this;
    while (level->source != nullptr) {
        level = level->source;
    }
    return *level;
}

void c_TrovaskLevel::HandleUnknownKeyword(std::string_view, std::string_view) {}

void c_TrovaskLevel::CopyLevelFrom(c_TrovaskLevel& from) {
    kind = from.kind;
    firstLine = from.firstLine;
    lastLine = from.lastLine;
    mouse = from.mouse;
    author = from.author;
    title = from.title;
    men = from.men;
    width = from.width;
    height = from.height;
    cells = from.cells;
    man = from.man;
    remaining = from.remaining;
    orientation = from.orientation;
    source = &from;
}

c_SqrTrovaskLevel::c_SqrTrovaskLevel() {
    kind = LEVEL_KIND_SQUARE;
}

c_SqrTrovaskLevel::~c_SqrTrovaskLevel() = default;

c_SqrTrovaskLevelStatus::~c_SqrTrovaskLevelStatus() = default;

std::unique_ptr<c_SqrTrovaskLevel> c_SqrTrovaskLevel::MakePlayCopy(uint8_t cornerStyle) {
    cornerShapes_.reset();
    auto copy = std::make_unique<c_SqrTrovaskLevel>();
    copy->CopyLevelFrom(*this);
    copy->PrepareForPlay(cornerStyle);
    return copy;
}

void c_SqrTrovaskLevel::PrepareForPlay(uint8_t cornerStyle) {
    insideFloor = 0;
    notClosed = false;
    if (!HasInteriorGrid(*this)) {
        boxes = targets = remaining = 0;
        return;
    }
    auto interiorIndex = [this](int32_t row, int32_t column) {
        return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    };

    // Everything outside the walls is marked; the scan below turns its floor into outside cells.
    MarkOutside(cells, width, height);

    bool manOutside = false;
    r_BoardCounts counts;
    for (int32_t row = 1; row < height - 1; ++row) {
        for (int32_t column = 1; column < width - 1; ++column) {
            uint8_t& cell = cells[interiorIndex(row, column)];
            if (IsFillMarked(cell)) {
                cell &= static_cast<uint8_t>(~CELL_FILL_MARK);
                if (!manOutside) {
                    if (cell < 2) {
                        cell = WALL_OUTSIDE;
                    } else if (HasMan(cell)) {
                        manOutside = true;
                    }
                }
            } else if (!IsWall(cell) && !HasMan(cell)) {
                cell |= CELL_UNVISITED;
                ++insideFloor;
            }
            if (HasBox(cell)) {
                cell |= CELL_UNTOUCHED_BOX;
            }
            counts.Count(cell);
        }
    }

    const bool manOnBoard = men > 0 && man > 0 && static_cast<size_t>(man) < cells.size();
    if (manOnBoard && !manOutside) {
        // Floor the man cannot reach even when boxes are ignored can never be visited.
        FloodFill(cells, width, man, true);
        for (int32_t row = 1; row < height - 1; ++row) {
            for (int32_t column = 1; column < width - 1; ++column) {
                uint8_t& cell = cells[interiorIndex(row, column)];
                if (IsFillMarked(cell)) {
                    cell &= static_cast<uint8_t>(~CELL_FILL_MARK);
                } else if (cell < CELL_WALL) {
                    cell = WALL_UNREACHABLE;
                }
            }
        }
    }

    ComputeCornerShapes(cornerStyle);

    boxes = counts.Boxes();
    targets = counts.Targets();
    remaining = counts.Remaining();
    notClosed = manOutside;
    if (manOnBoard) {
        cells[static_cast<size_t>(man)] &= static_cast<uint8_t>(~CELL_MAN);
    }
}

void c_SqrTrovaskLevel::ComputeCornerShapes(uint8_t variant) {
    CornerShapes() = ComputeCornerShapeArrays(cells, width, height, variant);
}

bool c_SqrTrovaskLevel::BuildBoardFromRows(const std::vector<std::string>& rows) {
    if (rows.empty()) {
        return false;
    }
    cornerShapes_.reset();
    cells.clear();
    width = height = men = man = boxes = targets = remaining = insideFloor = 0;
    notClosed = false;
    boardTooLarge = rows.size() > static_cast<size_t>(MAX_BOARD_ROWS);
    if (boardTooLarge) {
        return false;
    }

    size_t commonIndent = rows.front().size();
    size_t longestRow = 0;
    for (const std::string& row : rows) {
        if (const std::optional<size_t> indent = RowIndent(row)) {
            commonIndent = std::min(commonIndent, *indent);
        }
        longestRow = std::max(longestRow, row.size());
    }
    const size_t contentWidth = longestRow - commonIndent;
    boardTooLarge = contentWidth > static_cast<size_t>(MAX_BOARD_COLUMNS);
    if (boardTooLarge) {
        return false;
    }

    width = static_cast<int32_t>(contentWidth) + 2;
    height = static_cast<int32_t>(rows.size()) + 2;
    cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), CELL_FLOOR);
    std::fill_n(cells.begin(), width, WALL_FRAME);
    std::fill_n(cells.end() - width, width, WALL_FRAME);
    for (int32_t row = 1; row < height - 1; ++row) {
        cells[static_cast<size_t>(row * width)] = WALL_FRAME;
        cells[static_cast<size_t>(row * width + width - 1)] = WALL_FRAME;
    }

    // Locals, not members, carry the men found: stores into the cell bytes may alias any
    // member, which would keep the compiler from holding them in registers.
    r_BoardCounts counts;
    int32_t menFound = 0;
    size_t firstMan = 0;
    const std::span<uint8_t> grid(cells);
    for (size_t rowIndex = 0; rowIndex < rows.size(); ++rowIndex) {
        const std::string_view row = rows[rowIndex];
        const std::optional<size_t> indent = RowIndent(row);
        if (!indent) {
            continue;
        }
        const std::string_view content = row.substr(*indent);
        const size_t start =
            (rowIndex + 1) * static_cast<size_t>(width) + (*indent - commonIndent + 1);
        const std::span<uint8_t> gridRow = grid.subspan(start, content.size());
        for (size_t column = 0; column < content.size(); ++column) {
            const uint8_t cell = BOARD_CELLS[static_cast<uint8_t>(content[column])];
            gridRow[column] = cell;
            // Most cells are floor or wall; only the others need counting.
            if ((cell & (CELL_BOX | CELL_TARGET | CELL_MAN)) == 0) {
                continue;
            }
            counts.Count(cell);
            if (HasMan(cell)) {
                if (menFound == 0) {
                    firstMan = start + column;
                }
                ++menFound;
            }
        }
    }
    men = menFound;
    man = static_cast<int32_t>(firstMan);
    boxes = counts.Boxes();
    targets = counts.Targets();
    remaining = counts.Remaining();
    return men > 0;
}

void c_SqrTrovaskLevel::FloodFill(std::span<uint8_t> fillCells, int32_t stride, int32_t start,
                                  bool keepContents) const {
    ::FloodFill(fillCells, stride, start, keepContents);
}
