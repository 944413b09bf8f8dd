/*
 * Turns a board's cells into a run-length stream of 4-bit codes and back, and derives the checksum
 * and base-36 hash code from the packed bytes. PackBoard classifies each cell through a lookup
 * table built at compile time from ClassOfCell. It groups neighbouring cells of one class into
 * runs and splits each run into codes no longer than that class allows, writing them after the
 * size header. UnpackBoard reads the same header with ReadSize and expands each code through
 * CODES, the inverse table. The checksum and hash code are computed from the packed bytes, so they
 * depend only on what PackBoard keeps of a cell.
 */
#include "core/packed_board.h"

#include "core/cell.h"
#include "core/level.h"
#include "core/nibble_writer.h"
#include "core/rotate_add_checksum.h"

#include <algorithm>
#include <array>

namespace {

// The classes of cells the packed form tells apart, each with its first code, its longest run
// and the cell value it unpacks to.
struct r_CellClass {
    // The code for a run of 1; a run of n uses firstCode + n - 1, so a wall run of 3 is 4 + 3 - 1
    // = 6.
    uint8_t firstCode;
    int32_t longestRun;
    uint8_t cell;
};

// The order must match CELL_CLASSES, since ClassOfCell's result indexes that array.
enum E_CELL_CLASS : uint8_t {
    CLASS_FLOOR,
    CLASS_WALL,
    CLASS_TARGET,
    CLASS_BOX,
    CLASS_BOX_ON_TARGET,
    CLASS_MAN,
    CLASS_MAN_ON_TARGET,
};

// Each firstCode plus longestRun is the next class's firstCode (0+4=4, ..., 15+1=16), so the 16
// codes are each used exactly once.
constexpr std::array<r_CellClass, 7> CELL_CLASSES = {{
    {0, 4, CELL_FLOOR},
    {4, 4, CELL_WALL},
    {8, 2, CELL_TARGET},
    {10, 2, CELL_BOX},
    {12, 2, CELL_BOX_ON_TARGET},
    {14, 1, CELL_MAN},
    {15, 1, CELL_MAN_ON_TARGET},
}};

constexpr uint8_t LARGEST_ONE_BYTE_SIZE = 127;
constexpr uint8_t TWO_BYTE_SIZE_FLAG = 0x80;

// A wall bit decides before anything else, and a box before a man; bits that are not tested here
// do not change the class.
constexpr E_CELL_CLASS ClassOfCell(uint8_t cell) {
    if (IsWall(cell)) {
        return CLASS_WALL;
    }
    const bool target = HasTarget(cell);
    if (HasBox(cell)) {
        return target ? CLASS_BOX_ON_TARGET : CLASS_BOX;
    }
    if (HasMan(cell)) {
        return target ? CLASS_MAN_ON_TARGET : CLASS_MAN;
    }
    return target ? CLASS_TARGET : CLASS_FLOOR;
}

// Covers all 256 byte values, so PackBoard classifies a cell with a single lookup.
constexpr std::array<E_CELL_CLASS, 256> ClassTable() {
    std::array<E_CELL_CLASS, 256> table{};
    for (size_t cell = 0; cell < table.size(); ++cell) {
        table[cell] = ClassOfCell(static_cast<uint8_t>(cell));
    }
    return table;
}

constexpr std::array<E_CELL_CLASS, 256> CLASS_OF_CELL = ClassTable();

// The class and run length of each code.
struct r_Code {
    E_CELL_CLASS cellClass;
    int32_t run;
};

// The inverse of packing: for example, code 9 gives class target with a run of 2.
constexpr std::array<r_Code, 16> CodeTable() {
    std::array<r_Code, 16> table{};
    for (uint8_t c = 0; c < CELL_CLASSES.size(); ++c) {
        for (int32_t run = 1; run <= CELL_CLASSES[c].longestRun; ++run) {
            table[CELL_CLASSES[c].firstCode + run - 1] = {static_cast<E_CELL_CLASS>(c), run};
        }
    }
    return table;
}

constexpr std::array<r_Code, 16> CODES = CodeTable();

// For example, 300 (0x12C) is written as 0x81 and then 0x2C.
void AppendSize(std::vector<uint8_t>& packed, int32_t size) {
    if (size <= LARGEST_ONE_BYTE_SIZE) {
        packed.push_back(static_cast<uint8_t>(size));
        return;
    }
    packed.push_back(static_cast<uint8_t>(TWO_BYTE_SIZE_FLAG | ((size >> 8) & 0x7F)));
    packed.push_back(static_cast<uint8_t>(size & 0xFF));
}

// Reads one size of the header at position; nothing when the bytes end first.
std::optional<int32_t> ReadSize(std::span<const uint8_t> packed, size_t& position) {
    if (position >= packed.size()) {
        return std::nullopt;
    }
    const uint8_t first = packed[position++];
    if ((first & TWO_BYTE_SIZE_FLAG) == 0) {
        return first;
    }
    if (position >= packed.size()) {
        return std::nullopt;
    }
    // 0x81 followed by 0x2C reads back as 1 * 256 + 44 = 300.
    return (first & 0x7F) * 256 + packed[position++];
}

} // namespace

std::vector<uint8_t> PackBoard(std::span<const uint8_t> cells, int32_t width, int32_t height) {
    std::vector<uint8_t> packed;
    // Room for two codes per byte plus up to four header bytes.
    packed.reserve(4 + cells.size() / 2);
    AppendSize(packed, width);
    AppendSize(packed, height);
    c_NibbleWriter codes(std::move(packed));
    size_t position = 0;
    while (position < cells.size()) {
        const E_CELL_CLASS cellClass = CLASS_OF_CELL[cells[position]];
        size_t end = position + 1;
        while (end < cells.size() && CLASS_OF_CELL[cells[end]] == cellClass) {
            ++end;
        }
        const r_CellClass& kind = CELL_CLASSES[cellClass];
        // A run of 5 walls becomes code 7 (four cells) and then code 4 (one cell); a run of 3
        // targets becomes 9 and then 8.
        for (size_t left = end - position; left > 0;) {
            const auto run = std::min(left, static_cast<size_t>(kind.longestRun));
            codes.Put(static_cast<uint8_t>(kind.firstCode + run - 1));
            left -= run;
        }
        position = end;
    }
    return codes.Finish(0);
}

std::optional<r_Board> UnpackBoard(std::span<const uint8_t> packed) {
    size_t position = 0;
    const std::optional<int32_t> width = ReadSize(packed, position);
    const std::optional<int32_t> height = ReadSize(packed, position);
    if (!width || !height || *width < 1 || *height < 1 || *width > MAX_BOARD_COLUMNS ||
        *height > MAX_BOARD_ROWS) {
        return std::nullopt;
    }
    // The grid starts as all floor, so cells that a short stream never reaches stay floor.
    r_Board board{std::vector<uint8_t>(static_cast<size_t>(*width) * *height, CELL_FLOOR), *width,
                  *height};
    size_t cell = 0;
    auto fill = [&board, &cell](uint8_t code) {
        const r_Code& run = CODES[code];
        // Clamped so that a run longer than the remaining cells stops at the grid's end.
        const size_t end = std::min(board.cells.size(), cell + static_cast<size_t>(run.run));
        std::fill(board.cells.begin() + static_cast<std::ptrdiff_t>(cell),
                  board.cells.begin() + static_cast<std::ptrdiff_t>(end),
                  CELL_CLASSES[run.cellClass].cell);
        cell = end;
    };
    // Stops once the grid is full, so bytes beyond that point, including the padding half byte,
    // are ignored.
    for (; position < packed.size() && cell < board.cells.size(); ++position) {
        fill(packed[position] >> 4);
        if (cell < board.cells.size()) {
            fill(packed[position] & 0x0F);
        }
    }
    return board;
}

uint32_t PackedBoardChecksum(std::span<const uint8_t> packed, int32_t width, int32_t height) {
    return RotateAddChecksum(packed,
                             (static_cast<uint32_t>(height) << 16) + static_cast<uint32_t>(width));
}

std::string HashCodeText(uint32_t checksum, int32_t width, int32_t height) {
    constexpr std::string_view DIGITS = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Checksum 1, width 20 and height 10 give 65536 + 5120 + 10 = 70666, which is written as
    // "1iiy".
    uint64_t value = (static_cast<uint64_t>(checksum) << 16) |
                     (static_cast<uint64_t>(width & 0xFF) << 8) |
                     static_cast<uint64_t>(height & 0xFF);
    std::string text;
    // The do-while writes "0" when the value is 0.
    do {
        text.insert(text.begin(), DIGITS[value % 36]);
        value /= 36;
    } while (value != 0);
    return text;
}
