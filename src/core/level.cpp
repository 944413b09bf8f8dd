#include "core/level.h"

#include "core/cell.h"

#include <algorithm>
#include <optional>

namespace {

// Characters that make up a row's indent. The circumflex reads as floor but is content here.
constexpr std::string_view INDENT_CHARACTERS = "-=_ ";

// Position of the first character that is not indent, or none for a row of only indent.
std::optional<size_t> RowIndent(const std::string& row) {
    const size_t position = row.find_first_not_of(INDENT_CHARACTERS);
    if (position == std::string::npos) {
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

} // namespace

c_TrovaskLevel::~c_TrovaskLevel() = default;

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
    cornerShapes.Release();
    auto copy = std::make_unique<c_SqrTrovaskLevel>();
    copy->CopyLevelFrom(*this);
    copy->PrepareForPlay(cornerStyle);
    return copy;
}

void c_SqrTrovaskLevel::PrepareForPlay(uint8_t cornerStyle) {
    insideFloor = 0;
    notClosed = false;
    if (width < 3 || height < 3 ||
        cells.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        boxes = targets = remaining = 0;
        return;
    }
    auto interiorIndex = [this](int32_t row, int32_t column) {
        return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    };

    // Everything the border rows and columns reach through non-wall cells lies outside.
    for (int32_t column = 1; column < width - 1; ++column) {
        FloodFill(cells, width, static_cast<int32_t>(interiorIndex(1, column)), true);
        FloodFill(cells, width, static_cast<int32_t>(interiorIndex(height - 2, column)), true);
    }
    for (int32_t row = 1; row < height - 1; ++row) {
        FloodFill(cells, width, static_cast<int32_t>(interiorIndex(row, 1)), true);
        FloodFill(cells, width, static_cast<int32_t>(interiorIndex(row, width - 2)), true);
    }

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
    cornerShapes = ComputeCornerShapeArrays(cells, width, height, variant);
}

bool c_SqrTrovaskLevel::BuildBoardFromRows(const std::vector<std::string>& rows) {
    if (rows.empty()) {
        return false;
    }
    cornerShapes.Release();
    cells.clear();
    width = height = men = man = boxes = targets = remaining = insideFloor = 0;
    notClosed = false;
    boardTooLarge = rows.size() > static_cast<size_t>(MAX_BOARD_ROWS);
    if (boardTooLarge) {
        return false;
    }

    std::vector<std::optional<size_t>> indents;
    indents.reserve(rows.size());
    size_t commonIndent = rows.front().size();
    size_t longestRow = 0;
    for (const std::string& row : rows) {
        indents.push_back(RowIndent(row));
        if (indents.back()) {
            commonIndent = std::min(commonIndent, *indents.back());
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
    for (int32_t column = 0; column < width; ++column) {
        cells[static_cast<size_t>(column)] = WALL_FRAME;
        cells[static_cast<size_t>((height - 1) * width + column)] = WALL_FRAME;
    }
    for (int32_t row = 0; row < height; ++row) {
        cells[static_cast<size_t>(row * width)] = WALL_FRAME;
        cells[static_cast<size_t>(row * width + width - 1)] = WALL_FRAME;
    }

    r_BoardCounts counts;
    for (size_t rowIndex = 0; rowIndex < rows.size(); ++rowIndex) {
        if (!indents[rowIndex]) {
            continue;
        }
        const std::string& row = rows[rowIndex];
        const size_t indent = *indents[rowIndex];
        size_t index = (rowIndex + 1) * static_cast<size_t>(width) + (indent - commonIndent + 1);
        for (size_t position = indent; position < row.size(); ++position, ++index) {
            const uint8_t cell = CellFromBoardChar(row[position]);
            cells[index] = cell;
            counts.Count(cell);
            if (HasMan(cell)) {
                if (men == 0) {
                    man = static_cast<int32_t>(index);
                }
                ++men;
            }
        }
    }
    boxes = counts.Boxes();
    targets = counts.Targets();
    remaining = counts.Remaining();
    return men > 0;
}

void c_SqrTrovaskLevel::FloodFill(std::span<uint8_t> fillCells, int32_t stride, int32_t start,
                                  bool keepContents) const {
    const int64_t count = static_cast<int64_t>(fillCells.size());
    if (start < 0 || start >= count || stride <= 0) {
        return;
    }
    const uint8_t blocking = keepContents ? CELL_FILL_BLOCKING : CELL_WALK_BLOCKING;
    const uint8_t startBlocking = keepContents ? CELL_WALL : CELL_WALK_BLOCKING;
    if ((fillCells[static_cast<size_t>(start)] & startBlocking) != 0) {
        return;
    }
    auto enter = [&](int64_t index) {
        uint8_t& cell = fillCells[static_cast<size_t>(index)];
        cell = keepContents ? static_cast<uint8_t>(cell | CELL_FILL_MARK) : CELL_FILL_MARK;
    };

    // An explicit stack: a recursive fill would overflow the call stack on large boards.
    std::vector<int64_t> pending{start};
    enter(start);
    const int64_t offsets[] = {-1, 1, -static_cast<int64_t>(stride), stride};
    while (!pending.empty()) {
        const int64_t index = pending.back();
        pending.pop_back();
        for (const int64_t offset : offsets) {
            const int64_t next = index + offset;
            if (next < 0 || next >= count ||
                (fillCells[static_cast<size_t>(next)] & blocking) != 0) {
                continue;
            }
            enter(next);
            pending.push_back(next);
        }
    }
}
