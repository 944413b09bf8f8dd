#pragma once

#include "shell/platform.h"

// The window rectangle moved, keeping its size, so that it can be grabbed on the work area: a
// window whose top edge lies above the work area or below its bottom, or that lies beyond the
// left or right edge by all but a few pixels, is brought back inside.
c_Platform::r_Rect FitToWorkArea(const c_Platform::r_Rect& window, const c_Platform::r_Rect& work);
