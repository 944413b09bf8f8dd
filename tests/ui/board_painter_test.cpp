/*
 * These tests paint small levels with c_BoardPainter into RGB32 images and check painted pixels
 * against the tiles that the skin's sheet holds for each cell's content. Board bundles a parsed
 * level, a skin, the painter, and the view, style and target it paints with. A test adjusts those
 * fields and then calls Paint. Size, sharpness and net select the sheet through Sheet(), so a test
 * that changes size must call Place again to rebuild the target and origin. The free functions
 * CellLook, MakeBackgroundPicture, BoardRect and the skin's outside colour are also tested
 * directly.
 */
#include "core/cell.h"
#include "core/path_search.h"
#include "ui/board_painter.h"
#include "ui/skin.h"
#include "ui_test_support.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

using ui_test::AllPixels;
using ui_test::MakePlayLevel;
using ui_test::PatternSkin;
using ui_test::PlayLevel;
using ui_test::SameBlock;

// Written over the whole target before every paint, so any pixel that still holds this value was
// left untouched by the painter.
constexpr QRgb SENTINEL = 0xFF123456;

// A level painted with one skin into an image of its own.
struct Board {
    PlayLevel level;
    // Owns the skin. Sheet() asks it for a tile sheet on every call, so it must outlive every
    // sheet reference a test keeps.
    std::unique_ptr<c_Skin> skin;
    // Kept across paints so that state set on it, such as a background image, applies to later
    // Paint calls.
    c_BoardPainter painter;
    // Describes what to paint: which level, where cell (1, 1) lands, and the extra overlays that
    // tests switch on.
    r_BoardView view;
    r_BoardStyle style;
    QImage target;
    // Starts as the skin's own size. Assigning it later also needs Place, or the target keeps the
    // old dimensions.
    int32_t size = 0;
    bool sharp = false;
    E_NET net = E_NET::off;

    // The board fills the area exactly unless a margin of cells is asked for.
    Board(const std::vector<std::string>& rows, const QImage& skinImage, int margin = 0)
        : level(MakePlayLevel(rows)), skin(c_Skin::FromImage(skinImage)) {
        // Before Place runs, the cell size is taken from the skin, so by default tiles are drawn
        // one skin pixel per target pixel.
        size = skin->OwnSize();
        Place(margin);
    }

    // Sizes the target to the drawn cells plus `margin` cells on every side. It shifts the origin
    // by the same amount, so row 0 and column 0 fall in the margin. It also points the view at the
    // level, which stays owned by `level`.
    void Place(int margin) {
        // The grid's width and height minus 2 give the columns and rows that are drawn. For
        // example, SMALL_ROOM draws 6 by 4 cells, or 8 by 6 with a margin of 1.
        const QSize cells(level.play->width - 2 + 2 * margin, level.play->height - 2 + 2 * margin);
        target = QImage(cells * size, QImage::Format_RGB32);
        view.level = level.play.get();
        view.man = level.play->man;
        // The view's area covers the whole target, so the painter may draw anywhere in it.
        view.area = target.rect();
        view.origin = QPoint(margin * size, margin * size);
    }

    // Returns the sheet for the current size, sharpness and net. It is asked for again each time,
    // so changes to these fields take effect at once.
    const c_TileSheet& Sheet() { return skin->Sheet(size, sharp, net); }

    bool Paint() { return Paint(target.rect()); }
    bool Paint(const QRect& dirty) {
        // The fill comes first so that OnlyTheDirtyRectangleIsPainted can tell painted pixels from
        // untouched ones.
        target.fill(SENTINEL);
        return painter.Paint(target, dirty, view, Sheet(), style);
    }

    // Maps a 1-based row and column to the pixel where that cell's top-left corner lies. With size
    // 8 and origin (0, 0), cell (2, 3) starts at (16, 8).
    QPoint Cell(int32_t row, int32_t column) const {
        return view.origin + QPoint((column - 1) * size, (row - 1) * size);
    }

    // Looks up where a tile code lies in the sheet image. If the code is missing, the test fails
    // and gets (0, 0) back, so the comparison that follows still runs.
    QPoint Tile(int32_t code) {
        const std::optional<QPoint> origin = Sheet().TileOrigin(code);
        EXPECT_TRUE(origin.has_value()) << "tile " << code;
        return origin.value_or(QPoint());
    }

    // Compares one full size-by-size cell with the same-sized block at the tile's origin in the
    // sheet image.
    testing::AssertionResult CellShowsTile(int32_t row, int32_t column, int32_t code) {
        return SameBlock(target, Cell(row, column), Sheet().Image(), Tile(code), QSize(size, size));
    }

    testing::AssertionResult CellFilled(int32_t row, int32_t column, QRgb colour) {
        return AllPixels(target, QRect(Cell(row, column), QSize(size, size)), colour);
    }
};

// Pixels of a rectangle that are none of the given colours.
int OtherPixels(const QImage& image, const QRect& rect, std::initializer_list<QColor> colours) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::none_of(colours.begin(), colours.end(),
                             [&](const QColor& c) { return c.rgb() == pixel; })) {
                ++count;
            }
        }
    }
    return count;
}

// Uses the usual level characters: '@' is the man, '$' a box, '.' a target and '*' a box on a
// target. The expected tiles in the tests follow from these.
const std::vector<std::string> SMALL_ROOM{"######", "#@$.*#", "#    #", "######"};

struct CellTile {
    int32_t row;
    int32_t column;
    int32_t tile;
};

TEST(BoardPainter, EveryCellShowsTheTileOfItsContent) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // Lets a case add flag bits to one cell after the level is parsed. CELL_MARK4 on a box
        // turns it into a marked box, with or without a target.
        uint8_t extraBits; // added to the cell at row 2, column 3
        std::vector<CellTile> cells;
    };
    const Case cases[] = {
        {"plain",
         SMALL_ROOM,
         0,
         {{2, 2, TILE_MAN},
          {2, 3, TILE_BOX},
          {2, 4, TILE_TARGET},
          {2, 5, TILE_BOX_ON_TARGET},
          {3, 2, TILE_FLOOR},
          {3, 5, TILE_FLOOR}}},
        {"man on target, marked box",
         {"#####", "#+$ #", "#####"},
         CELL_MARK4,
         {{2, 2, TILE_MAN_ON_TARGET}, {2, 3, TILE_MARKED_BOX}, {2, 4, TILE_FLOOR}}},
        {"marked box on target",
         {"#####", "#@* #", "#####"},
         CELL_MARK4,
         {{2, 3, TILE_MARKED_BOX_ON_TARGET}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The skin pattern has 8-pixel tiles, so each cell of the target is 8 by 8.
        Board board(c.rows, PatternSkin(8, 8, QSize(3, 5)));
        // The bits must be added before Paint, because the painter reads the cell flags at paint
        // time.
        board.level.Cell(2, 3) |= c.extraBits;
        ASSERT_TRUE(board.Paint());
        for (const CellTile& cell : c.cells) {
            SCOPED_TRACE(testing::Message() << "cell " << cell.row << "," << cell.column);
            EXPECT_TRUE(board.CellShowsTile(cell.row, cell.column, cell.tile));
        }
    }
}

// The wall tile that each quarter (top-left, top-right, bottom-left, bottom-right) comes from.
struct WallQuarters {
    int32_t row;
    int32_t column;
    std::array<int32_t, 4> tiles;
};

// Checks one wall cell quarter by quarter. Each quarter's block in the target must equal the same
// region of the tile the case names. The top-left quarter is as large as the sheet's split, and
// the other quarters take the rest of the cell. With size 8 and split (3, 5), the quarters are 3x5
// at (0,0), 5x5 at (3,0), 3x3 at (0,5) and 5x3 at (3,5).
void ExpectQuarters(Board& board, const WallQuarters& wall) {
    SCOPED_TRACE(testing::Message() << "wall " << wall.row << "," << wall.column);
    const QSize split = board.Sheet().QuarterSplit();
    const int32_t s = board.size;
    const std::array<QRect, 4> quarters{
        QRect(0, 0, split.width(), split.height()),
        QRect(split.width(), 0, s - split.width(), split.height()),
        QRect(0, split.height(), split.width(), s - split.height()),
        QRect(split.width(), split.height(), s - split.width(), s - split.height())};
    for (size_t q = 0; q < quarters.size(); ++q) {
        SCOPED_TRACE(testing::Message() << "quarter " << q);
        // The quarter's offset is added both in the target cell and in the source tile, so each
        // quarter is taken from the matching corner of its tile.
        const QPoint offset = quarters[q].topLeft();
        EXPECT_TRUE(SameBlock(board.target, board.Cell(wall.row, wall.column) + offset,
                              board.Sheet().Image(), board.Tile(wall.tiles[q]) + offset,
                              quarters[q].size()));
    }
}

// Standard layout tile indices of the wall pieces by quarter code.
constexpr int32_t SINGLE = 0;
constexpr int32_t VERTICAL = 2;
constexpr int32_t VERTICAL_DIAGONAL = 3;
constexpr int32_t HORIZONTAL = 4;
constexpr int32_t HORIZONTAL_DIAGONAL = 5;
constexpr int32_t JOINT = 6;
// These two are named tile codes rather than layout indices. They stand for the filled inner
// corner and the plain fill used for walls drawn as a flat colour.
constexpr int32_t FILL = TILE_INNER_CORNER_FILL;
constexpr int32_t PLAIN = TILE_PLAIN_FILL;

TEST(BoardPainter, WallsAreAssembledFromQuarters) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        E_OUTSIDE_PAINT outside;
        std::vector<WallQuarters> walls;
    };
    // Each case lists, for some wall cells, which tile each quarter must come from. In the
    // "unreachable floor" case, the enclosed space at row 2, column 6 is assembled as wall. The
    // two "plain" cases show that OUTSIDE_SKIN_COLOR flattens the outer wall and keeps the inner
    // one shaped, and that OUTSIDE_FACE_COLOR does the reverse.
    const Case cases[] = {
        {"thick corner",
         {"#####", "##  #", "#@$.#", "#####"},
         OUTSIDE_SKIN_TILE,
         {{1, 1, {SINGLE, HORIZONTAL, VERTICAL, FILL}},
          {2, 2, {FILL, VERTICAL_DIAGONAL, HORIZONTAL_DIAGONAL, SINGLE}},
          {1, 5, {HORIZONTAL, SINGLE, JOINT, VERTICAL}},
          {1, 3, {HORIZONTAL, HORIZONTAL, HORIZONTAL_DIAGONAL, HORIZONTAL}}}},
        {"unreachable floor counts as wall",
         {"#######", "#@$.# #", "#######"},
         OUTSIDE_SKIN_TILE,
         {{2, 5, {VERTICAL_DIAGONAL, FILL, VERTICAL_DIAGONAL, FILL}},
          {1, 6, {HORIZONTAL, HORIZONTAL, FILL, FILL}}}},
        {"outer walls plain",
         {"#######", "#     #", "# @#$.#", "#     #", "#######"},
         OUTSIDE_SKIN_COLOR,
         {{1, 1, {PLAIN, PLAIN, PLAIN, PLAIN}}, {3, 4, {SINGLE, SINGLE, SINGLE, SINGLE}}}},
        {"inner walls plain",
         {"#######", "#     #", "# @#$.#", "#     #", "#######"},
         OUTSIDE_FACE_COLOR,
         {{1, 1, {SINGLE, HORIZONTAL, VERTICAL, JOINT}}, {3, 4, {PLAIN, PLAIN, PLAIN, PLAIN}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(c.rows, PatternSkin(8, 8, QSize(3, 5)));
        // The outside mode also changes how walls are drawn, so it has to be set before painting.
        board.style.outside = c.outside;
        ASSERT_TRUE(board.Paint());
        for (const WallQuarters& wall : c.walls) {
            ExpectQuarters(board, wall);
        }
    }
}

TEST(BoardPainter, ScaledBoardUsesTheScaledTilesAndSplit) {
    Board board({"#####", "##  #", "#@$.#", "#####"}, PatternSkin(8, 8, QSize(3, 5)));
    // Doubles the cell size from the skin's own 8. Place must follow, or the target keeps the
    // 8-pixel dimensions while the sheet hands out 16-pixel tiles.
    board.size = 16;
    board.sharp = true;
    board.Place(0);
    ASSERT_TRUE(board.Paint());
    // The quarter split scales with the tiles, from (3, 5) to (6, 10).
    EXPECT_EQ(board.Sheet().QuarterSplit(), QSize(6, 10));
    EXPECT_TRUE(board.CellShowsTile(3, 2, TILE_MAN));
    EXPECT_TRUE(board.CellShowsTile(3, 3, TILE_BOX));
    ExpectQuarters(board, {2, 2, {FILL, VERTICAL_DIAGONAL, HORIZONTAL_DIAGONAL, SINGLE}});
    // Sharp scaling: each skin pixel became a block of 2 x 2.
    const QImage skinImage = board.skin->Image();
    // With sharp scaling, target pixel (7, 9) in the man's cell halves to (3, 4) inside the
    // unscaled tile at (8, 0), so both pixels must be equal.
    EXPECT_EQ(board.target.pixel(board.Cell(3, 2) + QPoint(7, 9)),
              skinImage.pixel(QPoint(8, 0) + QPoint(3, 4)));
}

TEST(BoardPainter, ExtendedLayoutDrawsWholeWallTiles) {
    // A margin of 1 puts row 0 and column 0 on the target, so the outside tile can be checked at
    // (0, 0).
    Board board(SMALL_ROOM, PatternSkin(8, EXTENDED_SKIN_ROWS, QSize(4, 4)), 1);
    ASSERT_EQ(board.skin->Layout(), E_SKIN_LAYOUT::extended);
    ASSERT_TRUE(board.Paint());
    // In the extended layout, each wall cell shows a single whole tile. The tile is picked by
    // which neighbours are wall, as each entry's note says.
    const std::vector<CellTile> cells{
        {1, 1, 11}, // below and right
        {2, 1, 4},  // above and below
        {1, 3, 13}, // left and right
        {4, 6, 6},  // above and left
        {2, 2, TILE_MAN}, {2, 5, TILE_BOX_ON_TARGET}, {0, 0, TILE_OUTSIDE},
    };
    for (const CellTile& cell : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.row << "," << cell.column);
        EXPECT_TRUE(board.CellShowsTile(cell.row, cell.column, cell.tile));
    }
    // Tile 11 sits at (0, 16) in the sheet image for this pattern.
    EXPECT_EQ(board.Tile(11), QPoint(0, 16));
    EXPECT_EQ(board.Tile(TILE_OUTSIDE), QPoint(0, 0));
}

TEST(BoardPainter, SquaresOutsideTheLevel) {
    // The background image is a 7x9 piece of a skin pattern. It is smaller than the target, so
    // tiled placement repeats it.
    const QImage background = PatternSkin(5, 3, QSize(0, 0)).copy(0, 0, 7, 9);
    struct Case {
        const char* name;
        E_OUTSIDE_PAINT outside;
        bool withBackground;
    };
    const Case cases[] = {
        {"skin tile", OUTSIDE_SKIN_TILE, false},
        {"skin colour", OUTSIDE_SKIN_COLOR, false},
        {"face colour", OUTSIDE_FACE_COLOR, false},
        {"background without image", OUTSIDE_BACKGROUND, false},
        {"background", OUTSIDE_BACKGROUND, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 1, column 1 is floor outside the walls; row 0 and column 0 lie beyond the grid's
        // cells in the margin.
        Board board({" #####", "##@$.#", "######"}, PatternSkin(8, 8, QSize(4, 4)), 1);
        board.style.outside = c.outside;
        board.style.colors.face = QColor(11, 22, 33);
        board.style.placement = BACKGROUND_TILE;
        if (c.withBackground) {
            board.painter.SetBackgroundImage(background);
        }
        ASSERT_TRUE(board.Paint());
        // Builds the expected background independently over the whole view area. A cell that shows
        // the background must then match this picture at the same target coordinates, which shows
        // that the background is anchored to the view area and not to each cell.
        const QImage picture = MakeBackgroundPicture(background, board.view.area.size(),
                                                     BACKGROUND_TILE, QColor(11, 22, 33));
        // These points hold a row in x and a column in y. Point (1, 1) is floor outside the walls,
        // and (0, 0) and (4, 7) lie in the margin past the top-left and bottom-right of the drawn
        // cells.
        for (const QPoint cell : {QPoint(1, 1), QPoint(0, 0), QPoint(4, 7)}) {
            SCOPED_TRACE(testing::Message() << "cell " << cell.x() << "," << cell.y());
            const int row = cell.x();
            const int column = cell.y();
            switch (c.outside) {
            case OUTSIDE_SKIN_TILE:
                EXPECT_TRUE(board.CellShowsTile(row, column, TILE_OUTSIDE));
                break;
            case OUTSIDE_FACE_COLOR:
                EXPECT_TRUE(board.CellFilled(row, column, qRgb(11, 22, 33)));
                break;
            case OUTSIDE_BACKGROUND:
                if (c.withBackground) {
                    const QPoint at = board.Cell(row, column);
                    EXPECT_TRUE(
                        SameBlock(board.target, at, picture, at, QSize(board.size, board.size)));
                    break;
                }
                // Without an image, OUTSIDE_BACKGROUND is expected to look the same as the skin
                // colour mode: the sheet's outside colour.
                [[fallthrough]];
            default:
                EXPECT_TRUE(board.CellFilled(row, column, board.Sheet().OutsideColor()));
            }
        }
        // Whatever the outside mode, the level's own cells still show their tiles.
        EXPECT_TRUE(board.CellShowsTile(2, 3, TILE_MAN));
    }
}

TEST(BoardPainter, OutsideColourIsTheAverageOfTheOutsideTile) {
    QImage image = PatternSkin(8, 8, QSize(4, 4));
    // Overwrites the 8x8 block at (24, 16) of the skin image: its left half with one colour and
    // its right half with another. The expected colour is the per-channel mean of the two,
    // (100+200)/2, (0+40)/2 and (50+150)/2, giving (150, 20, 100).
    for (int y = 16; y < 24; ++y) {
        for (int x = 24; x < 32; ++x) {
            image.setPixel(x, y, x < 28 ? qRgb(100, 0, 50) : qRgb(200, 40, 150));
        }
    }
    const auto skin = c_Skin::FromImage(image);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Sheet(8, false, E_NET::off).OutsideColor(), qRgb(150, 20, 100));
}

TEST(BoardPainter, UnreachableFloorAsFloorOrOutside) {
    for (const bool asOutside : {false, true}) {
        SCOPED_TRACE(asOutside);
        Board board({"#######", "#@$.# #", "#######"}, PatternSkin(8, 8, QSize(4, 4)));
        // Parsing classifies the walled-in space as WALL_UNREACHABLE. Otherwise the flag below
        // would have nothing to switch.
        ASSERT_EQ(board.level.Cell(2, 6), WALL_UNREACHABLE);
        board.style.unreachableAsOutside = asOutside;
        ASSERT_TRUE(board.Paint());
        EXPECT_TRUE(board.CellShowsTile(2, 6, asOutside ? TILE_OUTSIDE : TILE_FLOOR));
    }
}

TEST(BoardPainter, BackgroundPlacements) {
    // Nine colours in a 3 x 3 image.
    QImage image(3, 3, QImage::Format_RGB32);
    // Gives every pixel of the 3x3 image a distinct colour, so that each probe shows which source
    // pixel landed where.
    const auto colour = [](int x, int y) { return qRgb(10 + x * 80, 10 + y * 80, 99); };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            image.setPixel(x, y, colour(x, y));
        }
    }
    const QRgb face = qRgb(1, 2, 3);
    struct Probe {
        QPoint at;
        QRgb colour;
    };
    struct Case {
        const char* name;
        E_BACKGROUND_PLACEMENT placement;
        QSize area;
        std::vector<Probe> probes;
    };
    // In "centre", the 3x3 image starts at (2, 1) in a 7x5 area and is surrounded by the face
    // colour. When the image is larger than a 1x1 area, its start moves to (-1, -1), so the only
    // pixel shown is the image's middle one.
    const Case cases[] = {
        {"centre",
         BACKGROUND_CENTER,
         {7, 5},
         {{{2, 1}, colour(0, 0)},
          {{4, 3}, colour(2, 2)},
          {{1, 1}, face},
          {{5, 1}, face},
          {{2, 0}, face},
          {{2, 4}, face}}},
        {"centre, larger than the area", BACKGROUND_CENTER, {1, 1}, {{{0, 0}, colour(1, 1)}}},
        // Two copies across (6 pixels centred in 4 start at -1), two down (6 in 5 start at 0).
        {"tile",
         BACKGROUND_TILE,
         {4, 5},
         {{{0, 0}, colour(1, 0)},
          {{1, 0}, colour(2, 0)},
          {{2, 0}, colour(0, 0)},
          {{3, 4}, colour(1, 1)},
          {{2, 3}, colour(0, 0)}}},
        // Scale max(4/3, 8/3): 8 x 8 pixels centred in 8 x 4 (two rows cut above and below),
        // copied without smoothing.
        {"stretch",
         BACKGROUND_STRETCH,
         {8, 4},
         {{{0, 0}, colour(0, 0)},
          {{4, 1}, colour(1, 1)},
          {{7, 2}, colour(2, 1)},
          {{1, 1}, colour(0, 1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = MakeBackgroundPicture(image, c.area, c.placement, QColor(face));
        ASSERT_EQ(picture.size(), c.area);
        // A stretched image must cover the whole area, so no pixel may keep the face colour.
        if (c.placement == BACKGROUND_STRETCH) {
            EXPECT_EQ(OtherPixels(picture, picture.rect(), {QColor(face)}),
                      picture.width() * picture.height());
        }
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(picture.pixel(probe.at), probe.colour)
                << "at " << probe.at.x() << "," << probe.at.y();
        }
    }
    // A null image gives a picture filled entirely with the face colour.
    const QImage empty =
        MakeBackgroundPicture(QImage(), QSize(4, 4), BACKGROUND_TILE, QColor(face));
    EXPECT_TRUE(AllPixels(empty, empty.rect(), face));
}

TEST(BoardPainter, UntouchedBoxesAndUnvisitedFloorAreMarked) {
    struct Case {
        int size;
        std::vector<int> squares; // insets of black, green, magenta, black
        int frame;                // width of the red and the green frame
    };
    // The insets and frame widths grow with the cell size. At size 16, the four squares lie 4 to 7
    // pixels in and the frames are 2 pixels wide. At size 44, they lie 11 to 20 pixels in and the
    // frames are 4 pixels wide.
    const Case cases[] = {{16, {4, 5, 6, 7}, 2}, {44, {11, 14, 17, 20}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Board board(SMALL_ROOM, PatternSkin(c.size, 8, QSize(c.size / 2, c.size / 2)));
        // Turns on the marks for boxes not yet touched and floor not yet visited. The parsed level
        // has no moves, so the box at (2, 3) and the floor at (3, 3) both qualify.
        board.view.untouchedMarks = true;
        ASSERT_TRUE(board.Paint());
        const QPoint box = board.Cell(2, 3);
        const std::array<QRgb, 4> colours{qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(255, 0, 255),
                                          qRgb(0, 0, 0)};
        for (size_t i = 0; i < colours.size(); ++i) {
            const int inset = c.squares[i];
            // The mark is checked at each square's top-left corner and at its mirror on the right,
            // so the squares must be centred across the cell.
            EXPECT_EQ(board.target.pixel(box + QPoint(inset, inset)), colours[i]) << i;
            EXPECT_EQ(board.target.pixel(box + QPoint(c.size - 1 - inset, inset)), colours[i]);
        }
        // One pixel outside the outermost square, the box tile still shows through.
        const QPoint corner = box + QPoint(c.squares[0] - 1, c.squares[0] - 1);
        EXPECT_EQ(board.target.pixel(corner),
                  board.Sheet().Image().pixel(board.Tile(TILE_BOX) + corner - box));

        const QPoint floor = board.Cell(3, 3);
        const int middle = c.size / 2;
        // Along the floor cell's middle row, pixel 1 is still the tile. Red and then green frames
        // follow from pixel 2, and red starts again before the right edge. At size 16, red covers
        // 2-3, green 4-5 and red 12-13, and pixel 6 shows the tile.
        EXPECT_EQ(board.target.pixel(floor + QPoint(1, middle)),
                  board.Sheet().Image().pixel(board.Tile(TILE_FLOOR) + QPoint(1, middle)));
        EXPECT_TRUE(AllPixels(board.target, QRect(floor + QPoint(2, middle), QSize(c.frame, 1)),
                              qRgb(255, 0, 0)));
        EXPECT_TRUE(AllPixels(board.target,
                              QRect(floor + QPoint(2 + c.frame, middle), QSize(c.frame, 1)),
                              qRgb(0, 255, 0)));
        EXPECT_TRUE(AllPixels(
            board.target, QRect(floor + QPoint(c.size - 2 - c.frame, middle), QSize(c.frame, 1)),
            qRgb(255, 0, 0)));
        EXPECT_EQ(
            board.target.pixel(floor + QPoint(2 + 2 * c.frame, middle)),
            board.Sheet().Image().pixel(board.Tile(TILE_FLOOR) + QPoint(2 + 2 * c.frame, middle)));
        // The man's cell and the target were visited or are the man's; the target is not.
        EXPECT_TRUE(board.CellShowsTile(2, 2, TILE_MAN));
        // The target cell was never visited either, so its floor mark starts with red at pixel 2.
        EXPECT_EQ(board.target.pixel(board.Cell(2, 4) + QPoint(2, middle)), qRgb(255, 0, 0));

        // The same board is painted again with the marks off, to show that they depend only on
        // this view flag.
        board.view.untouchedMarks = false;
        ASSERT_TRUE(board.Paint());
        EXPECT_TRUE(board.CellShowsTile(2, 3, TILE_BOX));
        EXPECT_TRUE(board.CellShowsTile(3, 3, TILE_FLOOR));
    }
}

TEST(BoardPainter, HintsAndTheMovableOverlayAreDrawnOverTheCells) {
    Board board(SMALL_ROOM, PatternSkin(16, 8, QSize(8, 8)));
    const int32_t width = board.level.play->width;
    // Indexes the full grid row by row, using the level's own width, so the indices line up with
    // `cells`.
    auto index = [width](int32_t row, int32_t column) {
        return static_cast<size_t>(row * width + column);
    };
    std::vector<int32_t> hints(board.level.play->cells.size(), 0);
    // A hint of -1 is drawn as a black centre. On floor at (3, 4) it also gets a white outline,
    // checked at (6, 6). A hint of 1 puts the highlight colour in the middle and leaves the tile
    // visible around it.
    hints[index(2, 3)] = -1; // the selected box
    hints[index(3, 3)] = 1;  // where it can go
    hints[index(3, 4)] = -1; // a marked floor cell
    board.view.hints = hints;
    ASSERT_TRUE(board.Paint());
    const QPoint middle(8, 8);
    const QRgb highlight = board.style.colors.highlight.rgb();
    EXPECT_EQ(board.target.pixel(board.Cell(2, 3) + middle), qRgb(0, 0, 0));
    EXPECT_EQ(board.target.pixel(board.Cell(3, 4) + middle), qRgb(0, 0, 0));
    EXPECT_EQ(board.target.pixel(board.Cell(3, 4) + QPoint(6, 6)), qRgb(255, 255, 255))
        << "the outline of the rectangle";
    EXPECT_EQ(board.target.pixel(board.Cell(3, 3) + middle), highlight);
    EXPECT_EQ(board.target.pixel(board.Cell(3, 3) + QPoint(1, 1)),
              board.Sheet().Image().pixel(board.Tile(TILE_FLOOR) + QPoint(1, 1)))
        << "the cell's tile around the mark";
    EXPECT_TRUE(board.CellShowsTile(3, 2, TILE_FLOOR)) << "no hint there";

    board.view.hints = {};
    // Starts from a copy of the cell flags and marks one box as stuck. The stuck box gets a black
    // centre, the other box gets the highlight, and floor gets nothing.
    std::vector<uint8_t> movable = board.level.play->cells;
    movable[index(2, 3)] |= MOVABLE_MARK_STUCK;
    board.view.movable = movable;
    ASSERT_TRUE(board.Paint());
    EXPECT_EQ(board.target.pixel(board.Cell(2, 3) + middle), qRgb(0, 0, 0));
    EXPECT_EQ(board.target.pixel(board.Cell(2, 5) + middle), highlight) << "a movable box";
    EXPECT_TRUE(board.CellShowsTile(3, 3, TILE_FLOOR)) << "floor gets no overlay";

    // A movable span shorter than the grid must be ignored, so the box shows its plain tile.
    board.view.movable = std::span<const uint8_t>(movable).first(3);
    ASSERT_TRUE(board.Paint());
    EXPECT_TRUE(board.CellShowsTile(2, 3, TILE_BOX)) << "marks of another board are ignored";
}

TEST(BoardPainter, FinishAnimationFrames) {
    for (int32_t phase = 0; phase < FINISH_FRAMES; ++phase) {
        SCOPED_TRACE(phase);
        // A fresh board per phase means no state carries over from the previous phase's paint.
        Board board(SMALL_ROOM, PatternSkin(8, 8, QSize(4, 4)));
        board.view.finishPhase = phase;
        ASSERT_TRUE(board.Paint());
        // For 8-pixel tiles, the man's frames lie side by side along the row that starts at y =
        // 32.
        EXPECT_EQ(board.Tile(TILE_MAN_FRAMES + phase), QPoint(phase * 8, 32));
        EXPECT_TRUE(board.CellShowsTile(2, 2, TILE_MAN_FRAMES + phase));
        EXPECT_TRUE(board.CellShowsTile(2, 3, TILE_BOX_FRAMES + phase));
        EXPECT_TRUE(board.CellShowsTile(2, 5, TILE_BOX_ON_TARGET_FRAMES + phase));
        // Targets have no frames, so they keep their plain tile in every phase.
        EXPECT_TRUE(board.CellShowsTile(2, 4, TILE_TARGET));

        Board onTarget({"#####", "#+$ #", "#####"}, PatternSkin(8, 8, QSize(4, 4)));
        onTarget.view.finishPhase = phase;
        ASSERT_TRUE(onTarget.Paint());
        EXPECT_TRUE(onTarget.CellShowsTile(2, 2, TILE_MAN_ON_TARGET_FRAMES + phase));
    }
}

TEST(BoardPainter, OnlyTheDirtyRectangleIsPainted) {
    Board board(SMALL_ROOM, PatternSkin(8, 8, QSize(4, 4)));
    // Cell (2, 3) starts at (16, 8), so the dirty rectangle spans x 18 to 26 and y 11 to 14. That
    // covers the last 6 columns of the box cell and the first 3 columns of the target cell, each
    // at rows 3 to 6 of its tile.
    const QRect dirty(board.Cell(2, 3) + QPoint(2, 3), QSize(9, 4));
    ASSERT_TRUE(board.Paint(dirty));
    for (int y = 0; y < board.target.height(); ++y) {
        for (int x = 0; x < board.target.width(); ++x) {
            const QRgb pixel = board.target.pixel(x, y);
            if (!dirty.contains(x, y)) {
                // Every pixel outside the dirty rectangle must still hold the sentinel.
                ASSERT_EQ(pixel, SENTINEL) << x << "," << y;
            }
        }
    }
    const QPoint inBox = dirty.topLeft() - board.Cell(2, 3);
    EXPECT_TRUE(SameBlock(board.target, dirty.topLeft(), board.Sheet().Image(),
                          board.Tile(TILE_BOX) + inBox, QSize(6, 4)));
    EXPECT_TRUE(SameBlock(board.target, board.Cell(2, 4) + QPoint(0, 3), board.Sheet().Image(),
                          board.Tile(TILE_TARGET) + QPoint(0, 3), QSize(3, 4)));
}

TEST(BoardPainter, ScrolledBoard) {
    Board board(SMALL_ROOM, PatternSkin(8, 8, QSize(4, 4)));
    // A negative origin scrolls the board 12 pixels left and 8 up, so cell (2, 3) moves from (16,
    // 8) to (4, 0).
    board.view.origin = QPoint(-12, -8);
    ASSERT_TRUE(board.Paint());
    EXPECT_TRUE(board.CellShowsTile(2, 3, TILE_BOX));
    EXPECT_EQ(board.Cell(2, 3), QPoint(4, 0));
    // Cells past the right end of the board are outside.
    EXPECT_TRUE(board.CellShowsTile(2, 7, TILE_OUTSIDE));
    // The board's rectangle is clipped to the view area. From origin (-12, -8), the 48x32 board is
    // cut to 36x24. From origin (4, 4), it runs to x 52 and y 36, and the 48x32 area cuts it to
    // 44x28.
    EXPECT_EQ(c_BoardPainter::BoardRect(board.view, board.size), QRect(0, 0, 36, 24));
    board.view.origin = QPoint(4, 4);
    EXPECT_EQ(c_BoardPainter::BoardRect(board.view, board.size), QRect(4, 4, 44, 28));
}

TEST(BoardPainter, NothingButTheOutsideWithoutALevel) {
    Board board(SMALL_ROOM, PatternSkin(8, 8, QSize(4, 4)));
    // With no level, only the outside is painted, and the board rectangle is empty.
    board.view.level = nullptr;
    board.style.outside = OUTSIDE_FACE_COLOR;
    board.style.colors.face = QColor(7, 8, 9);
    ASSERT_TRUE(board.Paint());
    EXPECT_TRUE(AllPixels(board.target, board.target.rect(), qRgb(7, 8, 9)));
    EXPECT_TRUE(c_BoardPainter::BoardRect(board.view, board.size).isEmpty());
}

TEST(BoardPainter, RefusesTargetsOfOtherFormats) {
    Board board(SMALL_ROOM, PatternSkin(8, 8, QSize(4, 4)));
    // Same size as the board's target, but ARGB32. Paint returns false and leaves every pixel as
    // it was.
    QImage other(board.target.size(), QImage::Format_ARGB32);
    other.fill(SENTINEL);
    EXPECT_FALSE(board.painter.Paint(other, other.rect(), board.view, board.Sheet(), board.style));
    EXPECT_TRUE(AllPixels(other, other.rect(), SENTINEL));
}

TEST(BoardPainter, RulersLabelTheBoardAndFollowTheMouse) {
    ui_test::EnsureGuiApplication();
    // 30 board columns, 28 of them in view; column 28 is labelled "AB" in mode 1.
    const std::string wall(30, '#');
    const std::string middle = "#@$." + std::string(25, ' ') + "#";
    for (const int32_t mode : {RULER_LETTERS, RULER_NUMBERS}) {
        SCOPED_TRACE(mode);
        // Uses the built-in skin with its 20-pixel cells. The target is then replaced by one sized
        // for exactly 28 columns and 3 rows, plus a ruler band across the top and down the left.
        Board board({wall, middle, wall}, c_Skin::BuiltIn()->Image());
        board.target = QImage(RULER_BAND + 28 * 20, RULER_BAND + 3 * 20, QImage::Format_RGB32);
        board.view.area = board.target.rect();
        // The origin leaves room for the ruler band above and to the left of cell (1, 1).
        board.view.origin = QPoint(RULER_BAND, RULER_BAND);
        board.view.rulerMode = mode;
        // The mouse cell holds the column in x and the row in y. Column 3 and row 2 get
        // highlighted labels, and their neighbours keep the button colour.
        board.view.mouseCell = QPoint(3, 2);
        ASSERT_TRUE(board.Paint());
        const r_BoardColors& colors = board.style.colors;

        EXPECT_TRUE(board.CellShowsTile(2, 2, TILE_MAN));
        const auto columnLabel = [&](int column) {
            return QRect(RULER_BAND + (column - 1) * 20, 0, 20, RULER_BAND);
        };
        const auto rowLabel = [&](int row) {
            return QRect(0, RULER_BAND + (row - 1) * 20, RULER_BAND, 20);
        };
        EXPECT_EQ(board.target.pixel(columnLabel(3).topLeft() + QPoint(1, 1)),
                  colors.highlight.rgb());
        EXPECT_EQ(board.target.pixel(columnLabel(2).topLeft() + QPoint(1, 1)), colors.button.rgb());
        EXPECT_EQ(board.target.pixel(rowLabel(2).topLeft() + QPoint(1, 1)), colors.highlight.rgb());
        EXPECT_EQ(board.target.pixel(rowLabel(1).topLeft() + QPoint(1, 1)), colors.button.rgb());
        // The label's top-left pixel is drawn in the light colour and its bottom-right in the
        // shadow colour, a bevel around the button fill.
        EXPECT_EQ(board.target.pixel(columnLabel(2).topLeft()), colors.light.rgb());
        EXPECT_EQ(board.target.pixel(columnLabel(2).bottomRight()), colors.shadow.rgb());

        // Every label carries text; the last column's differs from the one before.
        for (const QRect& label : {columnLabel(1), columnLabel(28), rowLabel(3)}) {
            EXPECT_GT(
                OtherPixels(board.target, label, {colors.button, colors.light, colors.shadow}), 0);
        }
        const QImage last = board.target.copy(columnLabel(28));
        const QImage before = board.target.copy(columnLabel(27));
        // The last two column labels must differ in their pixels, so they cannot be drawn with the
        // same text.
        EXPECT_NE(last, before);
    }
}

TEST(BoardPainter, CellLooks) {
    struct Case {
        uint8_t cell;
        bool man;
        int32_t phase;
        bool unreachableAsOutside;
        int32_t look;
    };
    // A phase of -1 means no finish animation. Wall kinds map to LOOK_ values, and
    // WALL_UNREACHABLE depends on the flag. Frozen boxes look like a single block. Marks are
    // dropped in animation frames, and targets are never animated.
    const Case cases[] = {
        {WALL_ORDINARY, false, -1, false, LOOK_SHAPED_WALL},
        {WALL_OUTSIDE, false, -1, false, LOOK_OUTSIDE},
        {WALL_FRAME, false, -1, false, LOOK_OUTSIDE},
        {WALL_UNREACHABLE, false, -1, false, TILE_FLOOR},
        {WALL_UNREACHABLE, false, -1, true, LOOK_OUTSIDE},
        {WALL_FROZEN_BOX, false, -1, false, TILE_SINGLE_BLOCK},
        {CELL_FLOOR | CELL_UNVISITED, false, -1, false, TILE_FLOOR},
        {CELL_TARGET, false, -1, false, TILE_TARGET},
        {CELL_BOX | CELL_UNTOUCHED_BOX, false, -1, false, TILE_BOX},
        {CELL_BOX_ON_TARGET, false, -1, false, TILE_BOX_ON_TARGET},
        {CELL_BOX | CELL_MARK4, false, -1, false, TILE_MARKED_BOX},
        {CELL_BOX_ON_TARGET | CELL_MARK4, false, -1, false, TILE_MARKED_BOX_ON_TARGET},
        {CELL_FLOOR, true, -1, false, TILE_MAN},
        {CELL_MAN, false, -1, false, TILE_MAN},
        {CELL_TARGET, true, -1, false, TILE_MAN_ON_TARGET},
        {CELL_TARGET, true, 2, false, TILE_MAN_ON_TARGET_FRAMES + 2},
        {CELL_FLOOR, true, 1, false, TILE_MAN_FRAMES + 1},
        {CELL_BOX | CELL_MARK4, false, 3, false, TILE_BOX_FRAMES + 3},
        {CELL_BOX_ON_TARGET, false, 0, false, TILE_BOX_ON_TARGET_FRAMES},
        {CELL_TARGET, false, 2, false, TILE_TARGET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << int{c.cell} << " phase " << c.phase);
        EXPECT_EQ(CellLook(c.cell, c.man, c.phase, c.unreachableAsOutside), c.look);
    }
}

} // namespace
