/*
 * These tests cover how an integer cell-size setting becomes an r_CellSizeState and back, and how
 * zoom, fit and sharp toggles change that state and report whether anything changed. They also
 * cover how FitCellSize picks a size for a window, the size button caption, and net dot counts.
 * The expectations on a state built with brace initialisation fix the field order as cell size,
 * own size, fit, sharp and resizable.
 */
#include "ui/cell_size.h"

#include <gtest/gtest.h>

namespace {

struct SettingCase {
    int32_t setting;
    int32_t ownSize;
    int32_t cellSize;
    bool fit;
    bool sharp;
};

// Setting 0 means the own size and -2 the own size sharp. 1 and -1 mean fit, plain or sharp.
// Larger magnitudes give that size, and a negative sign makes it sharp. Settings 3 and -3 also
// depend on the own size, and the extremes, INT32_MIN included, are cut to MAX_CELL_SIZE.
TEST(CellSize, SlotSettingGivesSizeAndFlags) {
    const SettingCase cases[] = {
        {0, 20, 20, false, false},
        {-2, 20, 20, false, true},
        {1, 20, 20, true, false},
        {-1, 20, 20, true, true},
        {-12, 20, 12, false, true},
        {12, 20, 12, false, false},
        {3, 48, 48, true, false},
        {3, 32, 32, false, false},
        {3, 40, 40, true, false},
        {3, 39, 39, false, false},
        {-3, 48, 48, true, false},
        {-3, 32, 32, false, true},
        {4, 20, 4, false, false},
        {100000, 20, MAX_CELL_SIZE, false, false},
        {INT32_MIN, 20, MAX_CELL_SIZE, false, true},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", own " << c.ownSize);
        // A third argument of true makes every resulting state resizable.
        const r_CellSizeState state = SizeStateForSetting(c.setting, c.ownSize, true);
        EXPECT_EQ(state.cellSize, c.cellSize);
        EXPECT_EQ(state.ownSize, c.ownSize);
        EXPECT_EQ(state.fit, c.fit);
        EXPECT_EQ(state.sharp, c.sharp);
        EXPECT_TRUE(state.resizable);
    }
}

TEST(CellSize, FixedSkinIgnoresSettingsAndZoom) {
    for (const int32_t setting : {-12, 1, 3, 30}) {
        SCOPED_TRACE(setting);
        // When the skin is not resizable, every setting gives the own size, and each change is
        // refused without touching the state.
        r_CellSizeState state = SizeStateForSetting(setting, 48, false);
        EXPECT_EQ(state.cellSize, 48);
        EXPECT_FALSE(state.fit);
        EXPECT_FALSE(ZoomCellSize(state, 4));
        EXPECT_FALSE(ZoomCellSize(state, 0));
        EXPECT_FALSE(ToggleFit(state));
        EXPECT_FALSE(ToggleSharp(state));
        EXPECT_EQ(state.cellSize, 48);
        EXPECT_FALSE(state.fit);
    }
}

TEST(CellSize, SkinWithoutSlot) {
    const r_CellSizeState builtIn = SizeStateWithoutSlot(20, true, true);
    EXPECT_EQ(builtIn.cellSize, 20);
    EXPECT_TRUE(builtIn.fit);
    EXPECT_TRUE(builtIn.sharp);
    const r_CellSizeState kept = SizeStateWithoutSlot(32, true, false);
    EXPECT_EQ(kept.cellSize, 32);
    EXPECT_FALSE(kept.fit);
    EXPECT_FALSE(kept.sharp);
}

struct ZoomCase {
    r_CellSizeState before;
    int32_t delta;
    bool changed;
    int32_t cellSize;
    bool fit;
};

TEST(CellSize, Zoom) {
    // A delta is added to the cell size. A result below 4 is refused, and a delta of 0 returns to
    // the own size and clears fit. From 500, an increase of 100 changes nothing, and sharpness is
    // kept in every case.
    const ZoomCase cases[] = {
        {{20, 20, false, false, true}, 4, true, 24, false},
        {{20, 20, false, false, true}, -16, true, 4, false},
        {{20, 20, false, false, true}, -17, false, 20, false}, // below 4 is ignored
        {{20, 20, true, false, true}, 2, true, 22, false},     // zoom leaves fit
        {{30, 20, false, true, true}, 0, true, 20, false},     // back to the own size
        {{20, 20, true, false, true}, 0, true, 20, false},     // fit off at the own size
        {{20, 20, false, false, true}, 0, false, 20, false},   // nothing to do
        {{500, 20, false, false, true}, 100, false, 500, false},
        {{20, 20, false, false, true}, 30000, true, 120, false}, // steps are cut to 100
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.before.cellSize << " delta " << c.delta);
        r_CellSizeState state = c.before;
        EXPECT_EQ(ZoomCellSize(state, c.delta), c.changed);
        EXPECT_EQ(state.cellSize, c.cellSize);
        EXPECT_EQ(state.fit, c.fit);
        EXPECT_EQ(state.sharp, c.before.sharp);
    }
}

TEST(CellSize, StoredSettingKeepsTheState) {
    struct Case {
        r_CellSizeState state;
        int32_t setting;
    };
    // For each state with a non-zero own size, the setting it stores must read back as the same
    // size, fit and sharpness. With own size 0, the setting is only checked, not read back.
    const Case cases[] = {
        {{20, 20, true, false, true}, 1},   {{20, 20, true, true, true}, -1},
        {{24, 20, false, false, true}, 24}, {{24, 20, false, true, true}, -24},
        {{20, 20, false, false, true}, 0},  {{20, 20, false, true, true}, -2},
        {{0, 0, false, true, true}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.state.cellSize);
        const int32_t setting = SizeSettingOf(c.state);
        EXPECT_EQ(setting, c.setting);
        if (c.state.ownSize > 0) {
            const r_CellSizeState again = SizeStateForSetting(setting, c.state.ownSize, true);
            EXPECT_EQ(again.cellSize, c.state.cellSize);
            EXPECT_EQ(again.fit, c.state.fit);
            EXPECT_EQ(again.sharp, c.state.sharp);
        }
    }
}

TEST(CellSize, SharpToggleOnlyWhenScaled) {
    r_CellSizeState own{20, 20, false, false, true};
    // At the own size without fit, there is no scaling for sharpness to affect, so the toggle is
    // refused.
    EXPECT_FALSE(ToggleSharp(own));
    EXPECT_FALSE(own.sharp);
    r_CellSizeState zoomed{28, 20, false, false, true};
    EXPECT_TRUE(ToggleSharp(zoomed));
    EXPECT_TRUE(zoomed.sharp);
    r_CellSizeState fitted{20, 20, true, true, true};
    EXPECT_TRUE(ToggleSharp(fitted));
    EXPECT_FALSE(fitted.sharp);
    EXPECT_TRUE(ToggleFit(fitted));
    EXPECT_FALSE(fitted.fit);
}

struct FitCase {
    const char* name;
    int32_t cellSize;
    r_FitRequest request;
    int32_t expected;
};

TEST(CellSize, FitToTheWindow) {
    // A board of 10 x 5 cells (12 x 7 with the frame) and margins of 10 pixels each way.
    const FitCase cases[] = {
        {"too big shrinks", 40, {12, 7, 300, 300, 20, 20, 8}, 28},
        {"too big, height decides", 40, {12, 7, 600, 120, 20, 20, 8}, 20},
        {"fits with room enlarges", 20, {12, 7, 520, 520, 20, 20, 8}, 50},
        {"fits exactly stays", 28, {12, 7, 300, 300, 20, 20, 8}, 28},
        {"one pixel more would not fit", 28, {12, 7, 309, 300, 20, 20, 8}, 28},
        {"not below the minimum", 40, {12, 7, 50, 50, 20, 20, 8}, 8},
        {"at the minimum and too big stays", 8, {12, 7, 50, 50, 20, 20, 8}, 8},
        {"minimum raised to 4", 40, {12, 7, 50, 50, 20, 20, 1}, 4},
        {"board without cells", 20, {2, 7, 600, 600, 0, 0, 8}, 20},
        {"huge area is cut", 20, {3, 3, 100000, 100000, 0, 0, 8}, MAX_CELL_SIZE},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitCellSize(c.cellSize, c.request), c.expected);
    }
}

TEST(CellSize, SizeButtonCaption) {
    struct Case {
        r_CellSizeState state;
        bool showSkinSize;
        const char* caption;
    };
    // With the skin size shown, the number is bracketed at the own size and dotted when scaled,
    // with square brackets and dots for sharp. Without it, "=" stands for the own size and "*" for
    // scaled, doubled when sharp.
    const Case cases[] = {
        {{20, 20, false, true, true}, true, "[20]"}, {{20, 20, false, false, true}, true, "(20)"},
        {{24, 20, false, true, true}, true, ".24."}, {{24, 20, false, false, true}, true, "24"},
        {{20, 20, false, true, true}, false, "=="},  {{20, 20, false, false, true}, false, "="},
        {{24, 20, false, true, true}, false, "**"},  {{24, 20, false, false, true}, false, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(SizeButtonCaption(c.state, c.showSkinSize), c.caption);
    }
}

TEST(CellSize, ZoomedSkinShowsItsNumber) {
    r_CellSizeState state = SizeStateForSetting(SIZE_SETTING_OWN, 20, true);
    // After zooming from the own-size setting, the state is no longer at the own size, so the
    // caption shows the bare number.
    ASSERT_TRUE(ZoomCellSize(state, 4));
    EXPECT_EQ(SizeButtonCaption(state, true), "24");
}

TEST(CellSize, NetDotsPerSize) {
    struct Case {
        int32_t size;
        int32_t count;
        int32_t spacing;
    };
    // Sizes below 6 get no dots. In every case, count times spacing stays within the size: 15
    // gives 2 × 7 = 14 and 64 gives 4 × 16 = 64.
    const Case cases[] = {{4, 0, 0},   {5, 0, 0},  {6, 2, 3},   {15, 2, 7},  {16, 3, 5},
                          {19, 3, 6},  {20, 4, 5}, {24, 4, 6},  {25, 5, 5},  {35, 5, 7},
                          {40, 4, 10}, {45, 5, 9}, {48, 4, 12}, {60, 4, 15}, {64, 4, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const r_NetDots dots = NetDotsForSize(c.size);
        EXPECT_EQ(dots.count, c.count);
        EXPECT_EQ(dots.spacing, c.spacing);
    }
}

} // namespace
