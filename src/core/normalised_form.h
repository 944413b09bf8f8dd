#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Marker of a level whose forced steps out of dead ends already place every box.
inline constexpr uint32_t SOLVED_BY_FORCED_STEPS = 0x80000000u;

// The canonical form of a level: the board with everything that does not change the puzzle
// taken away (unreachable floor, dead ends, boxes that can never move, the walls around it),
// turned to the greatest of its eight orientations and with the man on the first cell of his
// area. Two levels that differ only in these respects get the same packed board.
struct r_NormalisedForm {
    // The canonical board packed (packed_board.h); empty when the level has none.
    std::vector<uint8_t> packedBoard;
    int32_t width = 0; // size of the canonical board, which has no frame
    int32_t height = 0;
    // Where the cropped area begins in the level's grid as built from its text.
    int32_t cropColumn = 0;
    int32_t cropRow = 0;
    // The transformation that turns the cropped board into the canonical one.
    uint8_t transformation = 0;
    // Forced steps of the man out of dead ends ("lurd"), taken before the board was taken.
    std::string prefixWalk;
    // The walk from the canonical man cell to the man's cell, in the level's orientation.
    std::string suffixWalk;
    // Cells of the canonical board: where the man is placed, and where he stood.
    int32_t canonicalManCell = -1;
    int32_t realManCell = -1;
    int16_t manColumnDifference = 0; // canonical minus real
    int16_t manRowDifference = 0;
    uint32_t solvedByForcedSteps = 0;

    // The board this form was computed from; a different board makes it stale.
    std::vector<uint8_t> sourceCells;
    int32_t sourceWidth = 0;
    bool computed = false;
};
