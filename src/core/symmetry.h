#pragma once

#include "core/board_grid.h"
#include "core/move_letters.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A transformation index t = 4*T + 2*X + Y (0..7): T transposes (rows become columns), then X
// mirrors the columns and Y the rows of the transposed grid.
inline constexpr uint8_t TRANSFORMATION_COUNT = 8;
inline constexpr uint8_t XFORM_MIRROR_ROWS = 1;    // Y: top and bottom exchanged
inline constexpr uint8_t XFORM_MIRROR_COLUMNS = 2; // X: left and right exchanged
inline constexpr uint8_t XFORM_TRANSPOSE = 4;      // T: columns and rows exchanged

// The single steps that change the displayed orientation: "H" flips the rows, "V" the columns,
// "\" transposes, "/" transposes against the other diagonal, "U" turns by 180 degrees, "R" and
// "L" rotate right and left.
inline constexpr std::string_view TRANSFORMATION_STEPS = "HVU\\LR/";

// The transformation a step character stands for; nothing for any other character.
std::optional<uint8_t> TransformationOfStep(char step);

// The transformation that does first `first`, then `second`.
uint8_t ComposeTransformations(uint8_t first, uint8_t second);

// The orientation of the display after one step from orientation o.
uint8_t OrientationAfterStep(uint8_t orientation, char step);

// The one step that turns orientation `from` into orientation `to`; 0 when they are equal.
char StepBetween(uint8_t from, uint8_t to);

// Where cell `index` of a grid of width x height lands when the grid is transformed by t.
int32_t MapCell(int32_t index, int32_t width, int32_t height, uint8_t transformation);

// The grid transformed by t; for a transposing t, width and height are exchanged.
r_Board TransformBoard(std::span<const uint8_t> cells, int32_t width, int32_t height,
                       uint8_t transformation);

// A direction seen on a grid transformed by t, and back.
E_DIRECTION TransformDirection(E_DIRECTION direction, uint8_t transformation);

// Every move letter of a text mapped to the direction it has on a grid transformed by t; each
// letter keeps its set, its case and bit 7, other characters stay as they are.
std::string TransformMoves(std::string_view moves, uint8_t transformation);
// The inverse of TransformMoves with the same t.
std::string TransformMovesBack(std::string_view moves, uint8_t transformation);

// The walk back: the letters in reverse order, each turned to the opposite direction.
std::string ReverseWalk(std::string_view walk);
