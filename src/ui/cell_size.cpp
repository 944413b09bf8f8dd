/*
 * Converts skin-slot size settings to a cell-size state and back, changes that state for zoom, the
 * fit button and sharp scaling, and derives the fitted cell size, the button caption and the
 * net-dot spacing. Every function works only on the values passed in and keeps nothing between
 * calls.
 */
#include "ui/cell_size.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Commands and stored values may hold any 16- or 32-bit number; beyond these the result is the
// same.
constexpr int32_t MAX_ZOOM_STEP = 100;

// std::abs(INT32_MIN) does not fit in int32_t, so that value is read as the largest size.
int32_t Magnitude(int32_t setting) {
    return setting == INT32_MIN ? MAX_CELL_SIZE : std::abs(setting);
}

bool AtOwnSize(const r_CellSizeState& state) {
    return state.cellSize == state.ownSize;
}

} // namespace

r_CellSizeState SizeStateForSetting(int32_t setting, int32_t ownSize, bool resizable) {
    r_CellSizeState state;
    state.ownSize = ownSize;
    state.cellSize = ownSize;
    state.resizable = resizable;
    if (!resizable) {
        return state;
    }
    // Examples: -1 is fitted and sharp, -48 is 48 pixels sharp, 600 is cut to 512, and -3 with a
    // 48-pixel skin becomes fitted with sharp switched off.
    const int32_t magnitude = Magnitude(setting);
    state.sharp = setting < 0;
    state.fit = magnitude == SIZE_SETTING_FIT;
    if (magnitude >= SIZE_SETTING_FIRST_PIXELS) {
        state.cellSize = std::min(magnitude, MAX_CELL_SIZE);
    } else if (magnitude == SIZE_SETTING_FIT_LARGE && ownSize >= FIT_LARGE_SKIN_SIZE) {
        state.fit = true;
        state.sharp = false;
    }
    return state;
}

r_CellSizeState SizeStateWithoutSlot(int32_t ownSize, bool resizable, bool builtIn) {
    r_CellSizeState state;
    state.ownSize = ownSize;
    state.cellSize = ownSize;
    state.resizable = resizable;
    state.fit = builtIn && resizable;
    state.sharp = builtIn && resizable;
    return state;
}

int32_t SizeSettingOf(const r_CellSizeState& state) {
    if (state.fit) {
        return state.sharp ? -SIZE_SETTING_FIT : SIZE_SETTING_FIT;
    }
    // Round trip: 48 pixels with sharp gives -48, which SizeStateForSetting reads back as the same
    // size and flag.
    if (state.cellSize <= 0 || AtOwnSize(state)) {
        return state.sharp ? SIZE_SETTING_OWN_SHARP : SIZE_SETTING_OWN;
    }
    return state.sharp ? -state.cellSize : state.cellSize;
}

bool ZoomCellSize(r_CellSizeState& state, int32_t delta) {
    if (!state.resizable) {
        return false;
    }
    if (delta == 0) {
        if (!state.fit && AtOwnSize(state)) {
            return false;
        }
        state.cellSize = state.ownSize;
        state.fit = false;
        return true;
    }
    // The step is cut to ±100 so that the sum cannot overflow; a result outside 4..512, e.g. 510 +
    // 5, returns false and leaves the state as it was.
    const int32_t size = state.cellSize + std::clamp(delta, -MAX_ZOOM_STEP, MAX_ZOOM_STEP);
    if (size < MIN_CELL_SIZE || size > MAX_CELL_SIZE) {
        return false;
    }
    state.cellSize = size;
    state.fit = false;
    return true;
}

bool ToggleFit(r_CellSizeState& state) {
    if (!state.resizable) {
        return false;
    }
    state.fit = !state.fit;
    return true;
}

bool ToggleSharp(r_CellSizeState& state) {
    if (!state.resizable || (!state.fit && AtOwnSize(state))) {
        return false;
    }
    state.sharp = !state.sharp;
    return true;
}

int32_t FitCellSize(int32_t cellSize, const r_FitRequest& request) {
    // The two frame cells are not counted; a board without inner cells keeps its size.
    const int64_t columns = request.columns - 2;
    const int64_t rows = request.rows - 2;
    if (columns <= 0 || rows <= 0) {
        return cellSize;
    }
    const int32_t minSize = std::clamp(request.minSize, MIN_CELL_SIZE, MAX_CELL_SIZE);
    // 64-bit values keep large areas and margins from overflowing; an area smaller than its
    // margins gives a negative width, which the clamp below turns into the minimum size.
    const int64_t width = int64_t{request.areaWidth} - request.marginWidth;
    const int64_t height = int64_t{request.areaHeight} - request.marginHeight;
    const bool fits = columns * cellSize <= width && rows * cellSize <= height;
    const bool fitsLarger = columns * (cellSize + 1) <= width && rows * (cellSize + 1) <= height;
    // The size is kept while it fits and one pixel more would not, or while it is at or below the
    // minimum and nothing larger fits. E.g. 20 by 10 inner cells in 600 by 400 pixels: 32 does not
    // fit and becomes min(30, 40) = 30, and 30 then stays.
    if ((fits || cellSize <= minSize) && !fitsLarger) {
        return cellSize;
    }
    const int64_t size = std::min(width / columns, height / rows);
    return static_cast<int32_t>(std::clamp<int64_t>(size, minSize, MAX_CELL_SIZE));
}

std::string SizeButtonCaption(const r_CellSizeState& state, bool showSkinSize) {
    const bool own = AtOwnSize(state);
    if (showSkinSize) {
        const std::string size = std::to_string(state.cellSize);
        if (own) {
            return state.sharp ? "[" + size + "]" : "(" + size + ")";
        }
        // E.g. 48 pixels away from the own size gives "48", or ".48." with sharp scaling.
        return state.sharp ? "." + size + "." : size;
    }
    if (own) {
        return state.sharp ? "==" : "=";
    }
    return state.sharp ? "**" : "*";
}

r_NetDots NetDotsForSize(int32_t cellSize) {
    int32_t count = 0;
    if (cellSize >= 20) {
        // E.g. 25 gives 5 dots 5 apart, 20 gives 4 dots 5 apart, 30 gives 5 dots 6 apart, 17 gives
        // 3 dots 5 apart; below 6 there are no dots.
        count = cellSize % 5 == 0 && cellSize % 4 != 0 ? 5 : 4;
    } else if (cellSize >= 16) {
        count = 3;
    } else if (cellSize >= 6) {
        count = 2;
    }
    return count == 0 ? r_NetDots{} : r_NetDots{count, cellSize / count};
}
