#pragma once

#include <cstdint>

class c_TrovaskLevel;

// Turns or mirrors a level shown for play by one step of TRANSFORMATION_STEPS (symmetry.h): its
// cells, its man, its corner shapes (made again with the given style) and its orientation.
// Nothing happens for another character. The play state has its own step that also turns the
// moves and pushes it keeps (c_PlayState::TransformDisplay).
void TransformLevelDisplay(c_TrovaskLevel& level, char step, uint8_t cornerStyle);

// Brings a level shown for play into the orientation (0..7) by the one step between the two.
void TurnLevelToOrientation(c_TrovaskLevel& level, uint8_t orientation, uint8_t cornerStyle);
