/*
 * Checks the board geometry helpers on one board of 10 × 5 inner cells of 20 pixels, 12 × 7 with
 * the frame. The expected numbers share one layout: column 0 and row 0 are the frame, so cell (c,
 * r) starts (c − 1) × 20 pixels from the origin, and the rulers add 16 pixels on each axis.
 */
#include "ui/board_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardGeometry, ColumnLetters) {
    // Letters count in base 26 with no zero digit: 28 is 26 + 2, giving AB, and 703 is the first
    // three-letter number. Zero and negatives give no letters.
    const std::pair<int32_t, const char*> cases[] = {
        {1, "A"},   {2, "B"},    {26, "Z"},    {27, "AA"}, {28, "AB"}, {52, "AZ"},
        {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""},    {-3, ""}};
    for (const auto& [number, letters] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(ColumnLetters(number), letters);
    }
}

TEST(BoardGeometry, RulerLabels) {
    EXPECT_EQ(RulerLabel(RULER_LETTERS, true, 28), "AB");
    // Letters only for a lettered ruler with the flag true; otherwise the number.
    EXPECT_EQ(RulerLabel(RULER_LETTERS, false, 28), "28");
    EXPECT_EQ(RulerLabel(RULER_NUMBERS, true, 28), "28");
    EXPECT_EQ(RulerLabel(RULER_NUMBERS, false, 7), "7");
}

// A board of 10 x 5 cells of 20 pixels (12 x 7 with the frame) in an area of 150 x 80: it can
// scroll 50 pixels across and 20 down; a cell is shown with a cell of room on either side.
TEST(BoardGeometry, ScrollKeepsACellInViewWithRoomAroundIt) {
    constexpr r_Size AREA = {150, 80};
    // Without rulers the limits are 200 − 150 = 50 and 100 − 80 = 20; rulers add 16 to each.
    EXPECT_EQ(ScrollLimit(AREA, 12, 7, 20, false), (r_Point{50, 20}));
    EXPECT_EQ(ScrollLimit(AREA, 12, 7, 20, true), (r_Point{66, 36}));
    EXPECT_EQ(ScrollLimit({300, 200}, 12, 7, 20, false), (r_Point{0, 0})) << "a board that fits";
    struct Case {
        const char* name;
        r_Point scroll;
        r_Point cell;
        r_Point shown;
    };
    const Case cases[] = {
        {"a cell in view keeps the scroll", {10, 10}, {3, 3}, {10, 10}},
        {"right of the view", {0, 0}, {7, 1}, {10, 0}},
        {"left of the view", {50, 20}, {2, 3}, {0, 20}},
        {"below the view", {0, 0}, {1, 4}, {0, 20}},
        {"the far corner within the limit", {0, 0}, {10, 5}, {50, 20}},
        {"a scroll beyond the limit comes back", {99, -5}, {5, 2}, {50, 0}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(ScrollToShow(item.scroll, AREA, 12, 7, 20, false, item.cell), item.shown);
    }
    EXPECT_EQ(ScrollToShow({0, 0}, {300, 200}, 12, 7, 20, false, {10, 5}), (r_Point{0, 0}));
}

TEST(BoardGeometry, OriginCentresOrScrolls) {
    struct Case {
        const char* name;
        r_Size area;
        int32_t columns;
        int32_t rows;
        int32_t size;
        bool ruler;
        r_Point scroll;
        r_Point origin;
    };
    // Boards of 10 x 5 cells (12 x 7 with the frame).
    const Case cases[] = {
        {"centred", {300, 200}, 12, 7, 20, false, {0, 0}, {50, 50}},
        {"centred beside the rulers", {316, 216}, 12, 7, 20, true, {0, 0}, {66, 66}},
        {"too wide starts at the edge", {150, 200}, 12, 7, 20, false, {0, 0}, {0, 50}},
        {"scrolled", {150, 200}, 12, 7, 20, false, {30, 99}, {-30, 50}},
        {"scroll kept inside the board", {150, 80}, 12, 7, 20, true, {500, -5}, {-50, 16}},
    };
    // Centred boards sit at (300 − 200) / 2 = 50 each way, or 16 + 50 = 66 beside the rulers. In
    // the last case the scroll is clamped to the limit 66 and to 0, giving 16 − 66 = −50 across
    // and 16 down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoardOrigin(c.area, c.columns, c.rows, c.size, c.ruler, c.scroll), c.origin);
    }
}

TEST(BoardGeometry, ZoomKeepsThePointUnderTheMouse) {
    const r_Point origin{10, 20};
    const r_Point about{110, 60}; // 5 cells right and 2 down at 20 pixels
    // At 30 pixels the point lies 150, 60 from the origin, so the origin moves to 110 − 150 = −40
    // and 60 − 60 = 0.
    const r_Point zoomed = ZoomOrigin(origin, about, 20, 30);
    EXPECT_EQ(zoomed, (r_Point{-40, 0}));
    EXPECT_EQ(CellAt(about, origin, 20, 12, 7), CellAt(about, zoomed, 30, 12, 7));
    // A zero old size leaves the origin unchanged.
    EXPECT_EQ(ZoomOrigin(origin, about, 0, 30), origin);
}

TEST(BoardGeometry, CellUnderAPoint) {
    const r_Point origin{50, 40};
    struct Case {
        r_Point point;
        std::optional<r_Point> cell;
    };
    const Case cases[] = {
        {{50, 40}, r_Point{1, 1}},    {{69, 59}, r_Point{1, 1}},   {{70, 40}, r_Point{2, 1}},
        {{49, 40}, r_Point{0, 1}},    {{30, 20}, r_Point{0, 0}},   {{29, 40}, std::nullopt},
        {{249, 139}, r_Point{10, 5}}, {{250, 40}, r_Point{11, 1}}, {{270, 40}, std::nullopt},
    };
    // The cell is floor((point − origin) / 20) + 1. So 49 gives the frame column 0, while 29 gives
    // −1 and 270 gives 12, both outside the 12 × 7 cells.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(CellAt(c.point, origin, 20, 12, 7), c.cell);
    }
}

} // namespace
