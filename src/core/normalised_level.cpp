#include "core/normalised_level.h"

#include "core/cell.h"
#include "core/level.h"
#include "core/packed_board.h"
#include "core/path_search.h"
#include "core/symmetry.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// Marks the play leaves on cells; the canonical board carries none of them.
constexpr uint8_t PLAY_MARKS = CELL_FILL_MARK | CELL_UNTOUCHED_BOX | CELL_MARK4 | CELL_UNVISITED;

constexpr uint8_t WALL_OR_BOX = CELL_WALL | CELL_BOX;

// The board of the level as built from its text: the root level's cells without play marks,
// with the man as a cell bit even when the level was prepared for play, and with its frame, which
// keeps every search and every neighbour inside the grid.
std::vector<uint8_t> BuiltBoard(const c_TrovaskLevel& root) {
    std::vector<uint8_t> cells = root.cells;
    bool manBit = false;
    for (size_t index = 0; index < cells.size(); ++index) {
        uint8_t& cell = cells[index];
        const auto column = static_cast<int32_t>(index % static_cast<size_t>(root.width));
        const auto row = static_cast<int32_t>(index / static_cast<size_t>(root.width));
        if (row == 0 || row == root.height - 1 || column == 0 || column == root.width - 1) {
            cell = WALL_FRAME;
        } else if (!IsWall(cell)) {
            cell &= static_cast<uint8_t>(~PLAY_MARKS);
            manBit = manBit || HasMan(cell);
        }
    }
    const bool manIndexOnBoard = root.men > 0 && root.man > 0 &&
                                 static_cast<size_t>(root.man) < cells.size() &&
                                 !IsWall(cells[static_cast<size_t>(root.man)]);
    if (!manBit && manIndexOnBoard) {
        cells[static_cast<size_t>(root.man)] |= CELL_MAN;
    }
    return cells;
}

bool HasGrid(const c_TrovaskLevel& level) {
    return level.width >= 3 && level.height >= 3 &&
           level.cells.size() ==
               static_cast<size_t>(level.width) * static_cast<size_t>(level.height);
}

// Where the men of a candidate board go by the canonical man placement, and the board with them.
struct r_Placement {
    r_Board completed;
    int32_t realManCell = -1;      // the man's cell on the candidate board
    int32_t canonicalManCell = -1; // the first cell of his area in row-major order
    std::string walk;              // from the man's cell to the canonical one
};

// Compares two boards as byte strings of equal length; the greater wins.
int CompareBytes(const r_Board& a, const r_Board& b) {
    return std::memcmp(a.cells.data(), b.cells.data(), a.cells.size());
}

class c_Normaliser {
public:
    c_Normaliser(std::vector<uint8_t> cells, int32_t width, int32_t height)
        : cells_(std::move(cells)), width_(width), height_(height), men_(ManCells()) {}

    // Fills the form; returns true when the board has a man.
    bool Run(r_NormalisedForm& form);

private:
    std::vector<int32_t> ManCells() const;
    void MarkUnreachable();
    void FillDeadEnds(bool manMayMove, r_NormalisedForm& form);
    bool StepOutOfDeadEnd(int32_t manCell, r_NormalisedForm& form);
    bool PlacesEveryBox() const;
    bool FreezeStuckBoxes();
    bool FreeOnAxis(int32_t cell, int32_t step, const std::vector<uint8_t>& candidate) const;
    int32_t WallsAround(int32_t cell) const;
    std::optional<r_Board> Crop(r_NormalisedForm& form) const;
    r_Placement PlaceMan(const r_Board& board, std::span<const int32_t> menCells);

    c_PathSearch search_;
    std::vector<uint8_t> cells_;
    int32_t width_;
    int32_t height_;
    std::vector<int32_t> men_; // the man cells; walls never grow where a man stands
};

std::vector<int32_t> c_Normaliser::ManCells() const {
    std::vector<int32_t> men;
    for (size_t index = 0; index < cells_.size(); ++index) {
        if (!IsWall(cells_[index]) && HasMan(cells_[index])) {
            men.push_back(static_cast<int32_t>(index));
        }
    }
    return men;
}

// Every cell that no man reaches, even with the boxes taken away, becomes unreachable wall.
void c_Normaliser::MarkUnreachable() {
    // The fill passes through boxes; its marks are taken off again right away.
    for (const int32_t man : men_) {
        FloodFill(cells_, width_, man, true);
    }
    for (uint8_t& cell : cells_) {
        if (IsWall(cell)) {
            continue;
        }
        if ((cell & CELL_FILL_MARK) == 0) {
            cell = WALL_UNREACHABLE;
        } else {
            cell &= static_cast<uint8_t>(~CELL_FILL_MARK);
        }
    }
}

int32_t c_Normaliser::WallsAround(int32_t cell) const {
    int32_t walls = 0;
    for (int32_t direction = 0; direction < DIRECTION_COUNT; ++direction) {
        walls += IsWall(cells_[static_cast<size_t>(cell + DirectionOffset(direction, width_))]);
    }
    return walls;
}

bool c_Normaliser::PlacesEveryBox() const {
    int32_t boxesOffTarget = 0;
    int32_t emptyTargets = 0;
    for (const uint8_t cell : cells_) {
        if (IsWall(cell)) {
            continue;
        }
        boxesOffTarget += HasBox(cell) && !HasTarget(cell);
        emptyTargets += HasTarget(cell) && !HasBox(cell);
    }
    return std::min(boxesOffTarget, emptyTargets) == 0;
}

// The man leaves the dead end by the first way out (left, right, up, down), pushing a box when
// the cell beyond it is free. False when he cannot move.
bool c_Normaliser::StepOutOfDeadEnd(int32_t manCell, r_NormalisedForm& form) {
    for (int32_t direction = 0; direction < DIRECTION_COUNT; ++direction) {
        const int32_t offset = DirectionOffset(direction, width_);
        const auto next = static_cast<size_t>(manCell + offset);
        if (IsWall(cells_[next])) {
            continue;
        }
        const bool push = HasBox(cells_[next]);
        if (push) {
            const auto beyond = static_cast<size_t>(manCell + 2 * offset);
            if ((cells_[beyond] & WALL_OR_BOX) != 0) {
                continue;
            }
            cells_[next] &= static_cast<uint8_t>(~CELL_BOX);
            cells_[beyond] |= CELL_BOX;
        }
        cells_[static_cast<size_t>(manCell)] &= static_cast<uint8_t>(~CELL_MAN);
        cells_[next] |= CELL_MAN;
        std::replace(men_.begin(), men_.end(), manCell, manCell + offset);
        form.prefixWalk += MoveLetter(LETTERS_PLAIN, static_cast<E_DIRECTION>(direction), false);
        if (push && PlacesEveryBox()) {
            form.solvedByForcedSteps = SOLVED_BY_FORCED_STEPS;
        }
        return true;
    }
    return false;
}

// A cell off target with walls on three sides can only be entered to leave it again: it becomes
// a wall, and so do the cells that this turns into dead ends. A man standing in one steps out
// when he may move; those steps are forced at the start of every solution.
void c_Normaliser::FillDeadEnds(bool manMayMove, r_NormalisedForm& form) {
    int32_t boxes = 0;
    int32_t targets = 0;
    for (const uint8_t cell : cells_) {
        if (!IsWall(cell)) {
            boxes += HasBox(cell);
            targets += HasTarget(cell);
        }
    }
    if (men_.size() != 1 || targets < boxes) {
        return;
    }
    std::vector<int32_t> pending;
    for (int32_t cell = width_; cell < width_ * (height_ - 1); ++cell) {
        if (!IsWall(cells_[static_cast<size_t>(cell)])) {
            pending.push_back(cell);
        }
    }
    while (!pending.empty()) {
        const int32_t cell = pending.back();
        pending.pop_back();
        const uint8_t value = cells_[static_cast<size_t>(cell)];
        if (IsWall(value) || HasTarget(value) || WallsAround(cell) < 3) {
            continue;
        }
        if (HasMan(value)) {
            if (!manMayMove || !StepOutOfDeadEnd(cell, form)) {
                continue;
            }
        }
        cells_[static_cast<size_t>(cell)] = WALL_NORMALISE_WORK;
        for (int32_t direction = 0; direction < DIRECTION_COUNT; ++direction) {
            pending.push_back(cell + DirectionOffset(direction, width_));
        }
    }
}

// Free along an axis: neither neighbour on it is a wall or a box that is still thought stuck.
bool c_Normaliser::FreeOnAxis(int32_t cell, int32_t step,
                              const std::vector<uint8_t>& candidate) const {
    for (const int32_t neighbour : {cell - step, cell + step}) {
        const auto index = static_cast<size_t>(neighbour);
        if (IsWall(cells_[index]) || candidate[index] != 0) {
            return false;
        }
    }
    return true;
}

// Boxes that can never move again become walls. A box blocked on both axes by walls or boxes is
// a candidate; candidates that are free on an axis once the released ones no longer count are
// released, until none is; the rest are stuck for good. Returns true when a box was frozen.
bool c_Normaliser::FreezeStuckBoxes() {
    bool frozeAny = false;
    std::vector<uint8_t> candidate(cells_.size(), 0);
    for (;;) {
        auto blocked = [this](int32_t cell, int32_t step) {
            return (cells_[static_cast<size_t>(cell - step)] & WALL_OR_BOX) != 0 ||
                   (cells_[static_cast<size_t>(cell + step)] & WALL_OR_BOX) != 0;
        };
        std::vector<int32_t> stuck;
        for (int32_t cell = width_; cell < width_ * (height_ - 1); ++cell) {
            const uint8_t value = cells_[static_cast<size_t>(cell)];
            if (!IsWall(value) && HasBox(value) && blocked(cell, 1) && blocked(cell, width_)) {
                stuck.push_back(cell);
                candidate[static_cast<size_t>(cell)] = 1;
            }
        }
        // A release can free the neighbours only; they are looked at again, so that a long
        // chain of releases costs no more than its length.
        std::vector<int32_t> pending = stuck;
        while (!pending.empty()) {
            const int32_t cell = pending.back();
            pending.pop_back();
            if (candidate[static_cast<size_t>(cell)] == 0 ||
                (!FreeOnAxis(cell, 1, candidate) && !FreeOnAxis(cell, width_, candidate))) {
                continue;
            }
            candidate[static_cast<size_t>(cell)] = 0;
            for (int32_t direction = 0; direction < DIRECTION_COUNT; ++direction) {
                pending.push_back(cell + DirectionOffset(direction, width_));
            }
        }
        std::erase_if(stuck, [&candidate](int32_t cell) {
            return candidate[static_cast<size_t>(cell)] == 0;
        });
        if (stuck.empty()) {
            return frozeAny;
        }
        for (const int32_t cell : stuck) {
            cells_[static_cast<size_t>(cell)] = WALL_FROZEN_BOX;
            candidate[static_cast<size_t>(cell)] = 0;
        }
        frozeAny = true;
    }
}

// The smallest rectangle holding every cell that is not a wall, with every wall in it plain.
std::optional<r_Board> c_Normaliser::Crop(r_NormalisedForm& form) const {
    int32_t firstColumn = width_;
    int32_t lastColumn = -1;
    int32_t firstRow = height_;
    int32_t lastRow = -1;
    for (int32_t row = 0; row < height_; ++row) {
        for (int32_t column = 0; column < width_; ++column) {
            if (!IsWall(cells_[static_cast<size_t>(row * width_ + column)])) {
                firstColumn = std::min(firstColumn, column);
                lastColumn = std::max(lastColumn, column);
                firstRow = std::min(firstRow, row);
                lastRow = std::max(lastRow, row);
            }
        }
    }
    if (lastRow < 0) {
        return std::nullopt;
    }
    r_Board cropped;
    cropped.width = lastColumn - firstColumn + 1;
    cropped.height = lastRow - firstRow + 1;
    cropped.cells.reserve(static_cast<size_t>(cropped.width) * static_cast<size_t>(cropped.height));
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            const uint8_t cell = cells_[static_cast<size_t>(row * width_ + column)];
            cropped.cells.push_back(IsWall(cell) ? WALL_ORDINARY : cell);
        }
    }
    form.cropColumn = firstColumn;
    form.cropRow = firstRow;
    return cropped;
}

// With exactly one man, he is placed on the first cell in row-major order that he can walk to;
// other men stay where they are.
r_Placement c_Normaliser::PlaceMan(const r_Board& board, std::span<const int32_t> menCells) {
    r_Placement placement;
    placement.completed = board;
    if (menCells.size() != 1) {
        for (const int32_t man : menCells) {
            placement.completed.cells[static_cast<size_t>(man)] |= CELL_MAN;
        }
        return placement;
    }
    // The ring of walls keeps the fill and the walk inside the board.
    const r_Board framed = FramedBoard(board, CELL_WALL);
    std::vector<uint8_t> area = framed.cells;
    const int32_t start = FramedIndex(menCells[0], board.width);
    FloodFill(area, framed.width, start, false);
    const auto first =
        static_cast<int32_t>(std::find(area.begin(), area.end(), CELL_FILL_MARK) - area.begin());
    placement.realManCell = menCells[0];
    placement.canonicalManCell = UnframedIndex(first, framed.width);
    search_.WalkTo(framed.cells, framed.width, start, first, placement.walk);
    placement.completed.cells[static_cast<size_t>(placement.canonicalManCell)] |= CELL_MAN;
    return placement;
}

bool c_Normaliser::Run(r_NormalisedForm& form) {
    const bool hasMan = !men_.empty();
    for (const bool manMayMove : {false, true}) {
        do {
            MarkUnreachable();
            FillDeadEnds(manMayMove, form);
        } while (FreezeStuckBoxes());
    }
    std::optional<r_Board> cropped = Crop(form);
    if (!cropped) {
        return hasMan;
    }
    std::vector<int32_t> menCells;
    for (size_t index = 0; index < cropped->cells.size(); ++index) {
        if (HasMan(cropped->cells[index])) {
            menCells.push_back(static_cast<int32_t>(index));
            cropped->cells[index] &= static_cast<uint8_t>(~CELL_MAN);
        }
    }
    auto menOn = [&](uint8_t transformation) {
        std::vector<int32_t> mapped;
        for (const int32_t man : menCells) {
            mapped.push_back(MapCell(man, cropped->width, cropped->height, transformation));
        }
        return mapped;
    };

    uint8_t bestTransformation = 0;
    r_Board best = *cropped;
    std::optional<r_Placement> bestPlacement;
    for (uint8_t transformation = TRANSFORMATION_COUNT - 1; transformation > 0; --transformation) {
        r_Board candidate =
            TransformBoard(cropped->cells, cropped->width, cropped->height, transformation);
        int order = CompareBytes(candidate, best);
        // Equal bytes in another shape (a row against a column): the wider board wins, so
        // that the choice does not depend on the orientation the level came in.
        if (order == 0) {
            order = candidate.width - best.width;
        }
        std::optional<r_Placement> candidatePlacement;
        if (order == 0) {
            if (!bestPlacement) {
                bestPlacement = PlaceMan(best, menOn(bestTransformation));
            }
            candidatePlacement = PlaceMan(candidate, menOn(transformation));
            order = CompareBytes(candidatePlacement->completed, bestPlacement->completed);
        }
        if (order > 0) {
            bestTransformation = transformation;
            best = std::move(candidate);
            bestPlacement = std::move(candidatePlacement);
        }
    }
    if (!bestPlacement) {
        bestPlacement = PlaceMan(best, menOn(bestTransformation));
    }

    const r_Board& canonical = bestPlacement->completed;
    form.transformation = bestTransformation;
    form.width = canonical.width;
    form.height = canonical.height;
    form.realManCell = bestPlacement->realManCell;
    form.canonicalManCell = bestPlacement->canonicalManCell;
    if (form.realManCell >= 0) {
        form.manColumnDifference = static_cast<int16_t>(form.canonicalManCell % form.width -
                                                        form.realManCell % form.width);
        form.manRowDifference = static_cast<int16_t>(form.canonicalManCell / form.width -
                                                     form.realManCell / form.width);
    }
    form.suffixWalk = TransformMovesBack(ReverseWalk(bestPlacement->walk), bestTransformation);
    form.packedBoard = PackBoard(canonical.cells, canonical.width, canonical.height);
    return hasMan;
}

bool IsCurrent(const r_NormalisedForm& form, const c_TrovaskLevel& root) {
    return form.computed && form.sourceWidth == root.width && form.sourceCells == root.cells;
}

} // namespace

bool Normalise(c_TrovaskLevel& level) {
    const c_TrovaskLevel& root = level.RootLevel();
    r_NormalisedForm form;
    form.sourceCells = root.cells;
    form.sourceWidth = root.width;
    form.computed = true;
    bool hasMan = false;
    if (HasGrid(root)) {
        hasMan = c_Normaliser(BuiltBoard(root), root.width, root.height).Run(form);
    }
    level.Normalised() = std::move(form);
    level.hashCode.clear();
    return hasMan;
}

const r_NormalisedForm& NormalisedForm(c_TrovaskLevel& level) {
    if (!IsCurrent(std::as_const(level).Normalised(), level.RootLevel())) {
        Normalise(level);
    }
    return level.Normalised();
}

uint32_t LevelChecksum(c_TrovaskLevel& level) {
    const r_NormalisedForm& form = NormalisedForm(level);
    if (form.packedBoard.empty()) {
        return 0;
    }
    return PackedBoardChecksum(form.packedBoard, form.width, form.height);
}

const std::string& LevelHashCode(c_TrovaskLevel& level) {
    const bool stale = !IsCurrent(std::as_const(level).Normalised(), level.RootLevel());
    if (stale || level.hashCode.empty()) {
        const r_NormalisedForm& form = NormalisedForm(level);
        if (!form.packedBoard.empty()) {
            level.hashCode = HashCodeText(LevelChecksum(level), form.width, form.height);
        }
    }
    return level.hashCode;
}

int32_t NormalisedBoxCount(c_TrovaskLevel& level) {
    const std::optional<r_Board> board = UnpackBoard(NormalisedForm(level).packedBoard);
    if (!board) {
        return -1;
    }
    return static_cast<int32_t>(std::count_if(board->cells.begin(), board->cells.end(), HasBox));
}

int32_t MapCellToNormalised(c_TrovaskLevel& level, int32_t cell) {
    const r_NormalisedForm& form = NormalisedForm(level);
    if (form.packedBoard.empty() || form.sourceWidth <= 0) {
        return -1;
    }
    const bool transposed = (form.transformation & XFORM_TRANSPOSE) != 0;
    const int32_t croppedWidth = transposed ? form.height : form.width;
    const int32_t croppedHeight = transposed ? form.width : form.height;
    const int32_t column = cell % form.sourceWidth - form.cropColumn;
    const int32_t row = cell / form.sourceWidth - form.cropRow;
    if (cell < 0 || column < 0 || row < 0 || column >= croppedWidth || row >= croppedHeight) {
        return -1;
    }
    return MapCell(row * croppedWidth + column, croppedWidth, croppedHeight, form.transformation);
}
