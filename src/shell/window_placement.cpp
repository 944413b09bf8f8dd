#include "shell/window_placement.h"

#include <algorithm>

namespace {

// How many pixels decide whether a window edge still lies on the work area.
constexpr int32_t GRIP = 5;

// A start that moves the span [start, start + size) back from beyond the far end of the work
// area, so that its far edge meets the work area's far edge, without passing the near edge.
int32_t PulledBack(int32_t size, int32_t workStart, int32_t workEnd) {
    return std::max(workEnd - size, workStart);
}

} // namespace

c_Platform::r_Rect FitToWorkArea(const c_Platform::r_Rect& window, const c_Platform::r_Rect& work) {
    // The title bar must stay reachable, so the top edge is tested; sideways the window only has
    // to reach a few pixels into the work area.
    int32_t top = window.top;
    if (window.top + GRIP < work.top) {
        top = work.top;
    } else if (window.top > work.bottom - GRIP) {
        top = PulledBack(window.Height(), work.top, work.bottom);
    }
    int32_t left = window.left;
    if (window.right < work.left + GRIP) {
        left = work.left;
    } else if (window.left > work.right - GRIP) {
        left = PulledBack(window.Width(), work.left, work.right);
    }
    return {left, top, left + window.Width(), top + window.Height()};
}
