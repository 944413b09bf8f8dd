/*
 * Applies one display step, a turn or a mirror, to a level or a play state. For the level, its
 * cells, man, corner shapes and orientation are changed together. The play state version also maps
 * the pushes and move texts it keeps. It must read the old width and height before transforming
 * the level, since pushes are mapped with the old grid size.
 */
#include "core/display_transform.h"

#include "core/level.h"
#include "core/play_state.h"
#include "core/symmetry.h"

namespace {

bool HasGrid(const c_TrovaskLevel& level) {
    // A grid whose cells do not match its size is left untouched.
    return level.width > 0 && level.height > 0 &&
           level.cells.size() ==
               static_cast<size_t>(level.width) * static_cast<size_t>(level.height);
}

// A last push, (box cell) * 4 + direction, as it lies on the transformed grid.
int32_t TransformedPush(int32_t push, int32_t width, int32_t height, uint8_t transformation) {
    // A negative value stands for no push and passes through unchanged.
    if (push < 0) {
        return push;
    }
    // Example: push 23 is cell 5 with direction 3. The cell and the direction are mapped
    // separately, then packed again as cell * 4 + direction.
    const int32_t cell = MapCell(push / 4, width, height, transformation);
    const E_DIRECTION direction =
        TransformDirection(static_cast<E_DIRECTION>(push % 4), transformation);
    return cell * 4 + direction;
}

} // namespace

void TransformLevelDisplay(c_TrovaskLevel& level, char step, uint8_t cornerStyle) {
    const std::optional<uint8_t> transformation = TransformationOfStep(step);
    if (!transformation || !HasGrid(level)) {
        return;
    }
    const int32_t width = level.width;
    const int32_t height = level.height;
    r_Board turned = TransformBoard(level.cells, width, height, *transformation);
    level.cells = std::move(turned.cells);
    level.width = turned.width;
    level.height = turned.height;
    // The man index is mapped only when the level has a man; otherwise it is left as it is.
    if (level.men > 0) {
        level.man = MapCell(level.man, width, height, *transformation);
    }
    // The shapes follow from the walls alone, so making them again turns them exactly.
    level.ComputeCornerShapes(cornerStyle);
    level.orientation = OrientationAfterStep(level.orientation, step);
}

void TurnLevelToOrientation(c_TrovaskLevel& level, uint8_t orientation, uint8_t cornerStyle) {
    TransformLevelDisplay(level, StepBetween(level.orientation, orientation), cornerStyle);
}

void c_PlayState::TransformDisplay(char step, uint8_t cornerStyle) {
    const std::optional<uint8_t> transformation = TransformationOfStep(step);
    if (!level_ || !transformation || !HasGrid(*level_)) {
        return;
    }
    // The size is kept before the level is turned, because a quarter turn swaps width and height.
    const int32_t width = level_->width;
    const int32_t height = level_->height;
    TransformLevelDisplay(*level_, step, cornerStyle);
    lastPush_ = TransformedPush(lastPush_, width, height, *transformation);
    for (int32_t& push : pushStack_) {
        push = TransformedPush(push, width, height, *transformation);
    }
    // History and redo are turned with the board, so undo and redo replay in the new orientation.
    history_ = TransformMoves(history_, *transformation);
    redo_ = TransformMoves(redo_, *transformation);
}
