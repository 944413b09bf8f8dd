#pragma once

#include <cstdint>
#include <string>

// Cell-size rules of the current skin: size settings of the skin slots, zoom, fitting the board
// to the window and the caption of the "=" button. Plain functions over plain values, so that
// they hold without any image.

// Size setting of a skin slot. A negative value means the same as its magnitude with sharp
// scaling (tiles enlarged colour on colour instead of smoothed).
inline constexpr int32_t SIZE_SETTING_OWN = 0;          // the skin's own cell size
inline constexpr int32_t SIZE_SETTING_FIT = 1;          // follow the window
inline constexpr int32_t SIZE_SETTING_OWN_SHARP = -2;   // own size, sharp scaling
inline constexpr int32_t SIZE_SETTING_FIT_LARGE = 3;    // fit large skins, else own size
inline constexpr int32_t SIZE_SETTING_FIRST_PIXELS = 4; // from here on: a size in pixels
inline constexpr int32_t DEFAULT_SIZE_SETTING = SIZE_SETTING_FIT_LARGE;

// Own cell size from which a skin with setting 3 starts fitted.
inline constexpr int32_t FIT_LARGE_SKIN_SIZE = 40;
// Smallest and largest cell size drawn; larger settings are cut down, so that a stored value
// cannot ask for a scaled skin of absurd size.
inline constexpr int32_t MIN_CELL_SIZE = 4;
inline constexpr int32_t MAX_CELL_SIZE = 512;
inline constexpr int32_t DEFAULT_MIN_RESIZABLE_SKIN = 8;

struct r_CellSizeState {
    int32_t cellSize = 0;   // size of the cells drawn, in pixels
    int32_t ownSize = 0;    // the skin's own cell size (image width / 4)
    bool fit = false;       // the cell size follows the window (the "=" button is down)
    bool sharp = false;     // scaled tiles are copied colour on colour
    bool resizable = false; // only skins of the standard layout can be zoomed and fitted
};

// The state of a skin just selected from a slot with the given size setting.
r_CellSizeState SizeStateForSetting(int32_t setting, int32_t ownSize, bool resizable);
// The state of the built-in skin (fitted, sharp) or of a skin kept after a slot failed to load
// (own size, no flags).
r_CellSizeState SizeStateWithoutSlot(int32_t ownSize, bool resizable, bool builtIn);

// The size setting that keeps the state: 1 (-1 sharp) while fitted, 0 (-2 sharp) at the own
// size or when no size is known, else the cell size, negative with sharp scaling.
int32_t SizeSettingOf(const r_CellSizeState& state);

// Zoom by delta pixels; 0 returns to the own size and switches fit off. Changes nothing and
// returns false for a fixed skin, a size below MIN_CELL_SIZE or when nothing would change.
bool ZoomCellSize(r_CellSizeState& state, int32_t delta);
// The "=" button: fit on or off. False for a fixed skin.
bool ToggleFit(r_CellSizeState& state);
// Sharp scaling on or off while it matters (fitted or not at the own size). False otherwise.
bool ToggleSharp(r_CellSizeState& state);

// What fitting needs to know about the board and the window.
struct r_FitRequest {
    int32_t columns = 0;   // grid columns including the frame
    int32_t rows = 0;      // grid rows including the frame
    int32_t areaWidth = 0; // the board area
    int32_t areaHeight = 0;
    int32_t marginWidth = 0;                      // left + right margins
    int32_t marginHeight = 0;                     // top + bottom margins
    int32_t minSize = DEFAULT_MIN_RESIZABLE_SKIN; // "MinResizableSkin"
};

// The cell size after the window or the board changed, while fitted.
int32_t FitCellSize(int32_t cellSize, const r_FitRequest& request);

// Caption of the "=" button.
std::string SizeButtonCaption(const r_CellSizeState& state, bool showSkinSize);

// Marks of the dotted net along one side of a cell: count dots, spacing pixels apart.
struct r_NetDots {
    int32_t count = 0;
    int32_t spacing = 0;
};
r_NetDots NetDotsForSize(int32_t cellSize);
