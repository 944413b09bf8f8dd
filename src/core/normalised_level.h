#pragma once

#include "core/normalised_form.h"

#include <cstdint>
#include <string>

class c_TrovaskLevel;

// Computes the normalised form of a level into the level (Normalised()). The form is always taken
// from the board as built from the level's text (the root level's board without play marks), so
// that a play copy, wherever its play has gone, gets the same form as its level. Returns true
// when the board has a man.
bool Normalise(c_TrovaskLevel& level);

// The level's normalised form, computed when it is missing or the board has changed since.
const r_NormalisedForm& NormalisedForm(c_TrovaskLevel& level);

// The checksum of the packed normalised board; 0 when the level has none.
uint32_t LevelChecksum(c_TrovaskLevel& level);

// The level hash code in base 36, cached in the level; empty when the level has no packed board.
const std::string& LevelHashCode(c_TrovaskLevel& level);

// The boxes on the normalised board, on a target or not; -1 when the level has none.
int32_t NormalisedBoxCount(c_TrovaskLevel& level);

// Where a cell of the level's grid as built lies on the normalised board; -1 when the level has
// no normalised board or the cell lies outside it.
int32_t MapCellToNormalised(c_TrovaskLevel& level, int32_t cell);
