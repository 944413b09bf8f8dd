#pragma once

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
