#pragma once

#include "core/move_text.h"
#include "core/symmetry.h"

#include <cstdint>
#include <string>
#include <string_view>

// Moves histories and replay buffers as the controller keeps them: move letters with spaces and
// tabs between recorded segments; a replay buffer holds its moves in reverse, the next one last.

// True when the text holds anything but separators.
inline bool HasMoves(std::string_view moves) {
    return moves.find_first_not_of(" \t") != std::string_view::npos;
}

// A history turned into a replay buffer, or back.
inline std::string Reversed(std::string_view moves) {
    return std::string(moves.rbegin(), moves.rend());
}

// Moves made on the board as shown, for the level as stored: plain letters without separators,
// turned back from the orientation the board is shown in.
inline std::string PlainMovesOfLevel(std::string moves, uint8_t shownOrientation) {
    PlainMoves(moves);
    return TransformMovesBack(moves, shownOrientation);
}
