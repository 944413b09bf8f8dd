/*
 * Moves cells, boards, directions and move letters through the eight grid transformations
 * (transpose, then mirror columns, then mirror rows) and composes transformations and display
 * steps. MapColumnRow holds the one geometric rule: MapCell and TransformBoard place cells by it,
 * while Signature and CompositionTable use it in constant evaluation to fill COMPOSITION.
 * ComposeTransformations, OrientationAfterStep and StepBetween read that table. TransformDirection
 * and the letter helpers rewrite move text so that it plays the same way on the transformed grid.
 */
#include "core/symmetry.h"

#include <algorithm>
#include <array>

namespace {

struct r_Cell {
    int32_t column;
    int32_t row;
};

// A cell of a width x height grid after transformation t, with the size of the new grid.
constexpr r_Cell MapColumnRow(r_Cell cell, int32_t& width, int32_t& height,
                              uint8_t transformation) {
    // The transpose comes first and swaps width and height, so the mirrors below use the new
    // grid's size. For example, on a 3 x 2 grid, t = 4 sends (2,0) to (0,2) on a 2 x 3 grid.
    if ((transformation & XFORM_TRANSPOSE) != 0) {
        std::swap(cell.column, cell.row);
        std::swap(width, height);
    }
    if ((transformation & XFORM_MIRROR_COLUMNS) != 0) {
        cell.column = width - 1 - cell.column;
    }
    if ((transformation & XFORM_MIRROR_ROWS) != 0) {
        cell.row = height - 1 - cell.row;
    }
    return cell;
}

// The effect of every transformation on the corners of a 3 x 2 grid tells all eight apart.
constexpr std::array<r_Cell, 2> Signature(std::array<uint8_t, 2> transformations) {
    std::array<r_Cell, 2> corners{r_Cell{0, 0}, r_Cell{2, 0}};
    for (r_Cell& corner : corners) {
        // Width and height restart for each corner because MapColumnRow swaps them in place; this
        // lets the second transformation see the grid size that the first one left.
        int32_t width = 3;
        int32_t height = 2;
        for (const uint8_t transformation : transformations) {
            corner = MapColumnRow(corner, width, height, transformation);
        }
    }
    return corners;
}

constexpr bool SameCells(const std::array<r_Cell, 2>& a, const std::array<r_Cell, 2>& b) {
    return a[0].column == b[0].column && a[0].row == b[0].row && a[1].column == b[1].column &&
           a[1].row == b[1].row;
}

// For each ordered pair, the table holds the single transformation whose corner images equal those
// of the pair. Transformation 0 changes nothing, so Signature({single, 0}) is the single one
// alone.
constexpr std::array<std::array<uint8_t, 8>, 8> CompositionTable() {
    std::array<std::array<uint8_t, 8>, 8> table{};
    for (uint8_t first = 0; first < TRANSFORMATION_COUNT; ++first) {
        for (uint8_t second = 0; second < TRANSFORMATION_COUNT; ++second) {
            const auto wanted = Signature({first, second});
            for (uint8_t single = 0; single < TRANSFORMATION_COUNT; ++single) {
                if (SameCells(Signature({single, 0}), wanted)) {
                    table[first][second] = single;
                }
            }
        }
    }
    return table;
}

constexpr std::array<std::array<uint8_t, 8>, 8> COMPOSITION = CompositionTable();

char TransformLetter(char letter, uint8_t transformation, bool back) {
    const std::optional<r_MoveLetter> move = DecodeMoveLetter(letter);
    if (!move) {
        return letter;
    }
    const E_DIRECTION direction = back ? TransformDirectionBack(move->direction, transformation)
                                       : TransformDirection(move->direction, transformation);
    const auto mapped = static_cast<uint8_t>(MoveLetter(move->set, direction, move->push));
    // The input letter's mark bit is put back on the mapped letter. Characters that are not move
    // letters were returned unchanged above.
    return static_cast<char>(move->marked ? mapped | MOVE_MARK_BIT : mapped);
}

std::string TransformLetters(std::string_view moves, uint8_t transformation, bool back) {
    std::string result(moves);
    for (char& letter : result) {
        letter = TransformLetter(letter, transformation, back);
    }
    return result;
}

} // namespace

std::optional<uint8_t> TransformationOfStep(char step) {
    const size_t position = TRANSFORMATION_STEPS.find(step);
    // For example, 'U' sits at position 2, so it stands for 3: both columns and rows mirrored.
    if (step == '\0' || position == std::string_view::npos) {
        return std::nullopt;
    }
    // The steps are listed in the order of the transformations 1..7 they stand for.
    return static_cast<uint8_t>(position + 1);
}

uint8_t ComposeTransformations(uint8_t first, uint8_t second) {
    // Only the low three bits are used, which keeps any byte inside the 8 x 8 table.
    return COMPOSITION[first & 7][second & 7];
}

uint8_t OrientationAfterStep(uint8_t orientation, char step) {
    const std::optional<uint8_t> transformation = TransformationOfStep(step);
    // An unknown step character leaves the orientation as it was.
    return transformation ? ComposeTransformations(orientation, *transformation) : orientation;
}

char StepBetween(uint8_t from, uint8_t to) {
    if (from == to) {
        return 0;
    }
    // The seven steps are tried in order, and the first one that reaches `to` is returned; if none
    // does, the result is 0.
    for (const char step : TRANSFORMATION_STEPS) {
        if (OrientationAfterStep(from, step) == to) {
            return step;
        }
    }
    return 0;
}

int32_t MapCell(int32_t index, int32_t width, int32_t height, uint8_t transformation) {
    // The index is split by the source width, but the result is laid out with the width
    // MapColumnRow left. For example, on a 3 x 2 grid with t = 4, index 2 becomes (0,2) on width
    // 2, which is 4.
    const r_Cell mapped =
        MapColumnRow({index % width, index / width}, width, height, transformation);
    return mapped.row * width + mapped.column;
}

r_Board TransformBoard(std::span<const uint8_t> cells, int32_t width, int32_t height,
                       uint8_t transformation) {
    r_Board board;
    const bool transposed = (transformation & XFORM_TRANSPOSE) != 0;
    board.width = transposed ? height : width;
    board.height = transposed ? width : height;
    board.cells.resize(cells.size());
    // Walking the source row by row, the target moves by a fixed step per column.
    const int32_t firstCell = MapCell(0, width, height, transformation);
    const int32_t columnStep =
        width > 1 ? MapCell(1, width, height, transformation) - firstCell : 0;
    for (int32_t row = 0; row < height; ++row) {
        int32_t target = MapCell(row * width, width, height, transformation);
        const uint8_t* source = cells.data() + static_cast<size_t>(row) * width;
        for (int32_t column = 0; column < width; ++column) {
            board.cells[static_cast<size_t>(target)] = source[column];
            target += columnStep;
        }
    }
    return board;
}

E_DIRECTION TransformDirection(E_DIRECTION direction, uint8_t transformation) {
    int d = direction;
    if ((transformation & XFORM_TRANSPOSE) != 0) {
        d ^= 2; // left <-> up, right <-> down
    }
    // Once transposed, Y flips only the vertical directions and X only the horizontal ones; xor 1
    // swaps the two directions of a pair.
    if ((transformation & XFORM_MIRROR_ROWS) != 0 && d >= DIR_UP) {
        d ^= 1;
    }
    if ((transformation & XFORM_MIRROR_COLUMNS) != 0 && d <= DIR_RIGHT) {
        d ^= 1;
    }
    return static_cast<E_DIRECTION>(d);
}

std::string TransformMoves(std::string_view moves, uint8_t transformation) {
    return TransformLetters(moves, transformation, false);
}

std::string TransformMovesBack(std::string_view moves, uint8_t transformation) {
    return TransformLetters(moves, transformation, true);
}

std::string ReverseWalk(std::string_view walk) {
    // Each letter keeps its set and its push flag, and characters that are not move letters stay
    // in the reversed order.
    std::string reversed(walk.rbegin(), walk.rend());
    for (char& letter : reversed) {
        if (const std::optional<r_MoveLetter> move = DecodeMoveLetter(letter)) {
            letter = MoveLetter(move->set, OppositeDirection(move->direction), move->push);
        }
    }
    return reversed;
}
