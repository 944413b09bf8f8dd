/*
 * Tests c_Skin and the c_TileSheet copies it hands out. A skin is built from the built-in pixel
 * data, from an image or from a file, takes its layout and own cell size from the image's shape,
 * and measures its quarter split from the inner-corner fill. Sheet(size, sharp, net) returns a
 * tile sheet that maps tile codes to pixel origins, scales standard skins by copying or smoothing
 * pixels, and marks some tiles with net dots or lines. The same sheet object comes back for the
 * same arguments. Most checks compare pixels of PatternSkin images from the shared test support.
 */
#include "ui/builtin_skin_data.h"
#include "ui/cell_size.h"
#include "ui/skin.h"
#include "ui_test_support.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>

namespace {

using ui_test::PatternSkin;
using ui_test::SameBlock;

// A missing tile records a failure but returns (0,0), so the caller's later checks still run.
QPoint TileAt(const c_TileSheet& sheet, int32_t code) {
    const std::optional<QPoint> origin = sheet.TileOrigin(code);
    EXPECT_TRUE(origin.has_value()) << "tile " << code;
    return origin.value_or(QPoint());
}

TEST(Skin, BuiltInSkin) {
    const auto skin = c_Skin::BuiltIn();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Image().size(), QSize(BUILTIN_SKIN_WIDTH, BUILTIN_SKIN_HEIGHT));
    EXPECT_EQ(skin->OwnSize(), 20);
    EXPECT_EQ(skin->Layout(), E_SKIN_LAYOUT::standard);
    EXPECT_TRUE(skin->Resizable());
    EXPECT_EQ(skin->QuarterSplit(), QSize(10, 10));
    // The pixel table is row by row over the 80 x 160 image, so its last entry is pixel (79,159).
    // Palette entries are compared with full alpha added.
    const size_t last = BUILTIN_SKIN_PIXELS.size() - 1;
    EXPECT_EQ(skin->Image().pixel(0, 0),
              0xFF000000U | BUILTIN_SKIN_PALETTE[BUILTIN_SKIN_PIXELS[0]]);
    EXPECT_EQ(skin->Image().pixel(79, 159),
              0xFF000000U | BUILTIN_SKIN_PALETTE[BUILTIN_SKIN_PIXELS[last]]);
}

TEST(Skin, LayoutFollowsTheImageHeight) {
    struct Case {
        const char* name;
        QSize size;
        E_SKIN_LAYOUT layout;
        int32_t ownSize;
    };
    // The width over four columns gives the cell size: 80 makes 20 and 128 makes 32. At 20-pixel
    // cells, 160 and 179 both hold 8 whole rows and stay standard, while 180 holds 9 and is
    // extended. 192 / 32 = 6 rows also counts as extended.
    const Case cases[] = {
        {"standard", {80, 160}, E_SKIN_LAYOUT::standard, 20},
        {"standard with spare rows of pixels", {80, 179}, E_SKIN_LAYOUT::standard, 20},
        {"extended, 10 rows", {80, 200}, E_SKIN_LAYOUT::extended, 20},
        {"extended, 6 rows", {128, 192}, E_SKIN_LAYOUT::extended, 32},
        {"extended, 9 rows", {80, 180}, E_SKIN_LAYOUT::extended, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        const auto skin = c_Skin::FromImage(image);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->Layout(), c.layout);
        EXPECT_EQ(skin->OwnSize(), c.ownSize);
        EXPECT_EQ(skin->Resizable(), c.layout == E_SKIN_LAYOUT::standard);
    }
}

TEST(Skin, ImagesTooSmallForATileAreRefused) {
    for (const QSize size : {QSize(0, 0), QSize(3, 40), QSize(8, 1)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QImage image(size, QImage::Format_RGB32);
        // A 0 x 0 QImage is null and is not filled.
        if (!image.isNull()) {
            image.fill(Qt::gray);
        }
        EXPECT_EQ(c_Skin::FromImage(image), nullptr);
    }
}

TEST(Skin, FilesMissingOrBrokenGiveNoSkin) {
    TempFolder folder;
    // The PNG signature followed by a cut-off header chunk.
    WriteBytes(folder / "broken.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR garbage", 24));
    WriteBytes(folder / "text.bmp", "no picture at all");
    const QImage pattern = PatternSkin(8, 8, QSize(4, 4));
    ASSERT_TRUE(pattern.save(QString::fromStdString((folder / "good.png").string()), "PNG"));
    ASSERT_TRUE(pattern.save(QString::fromStdString((folder / "good.bmp").string()), "BMP"));

    // Missing files, a broken PNG and text all give null. Good PNG and BMP files must both give
    // the exact pattern image.
    EXPECT_EQ(c_Skin::FromFile(folder / "missing.png"), nullptr);
    EXPECT_EQ(c_Skin::FromFile(folder / "broken.png"), nullptr);
    EXPECT_EQ(c_Skin::FromFile(folder / "text.bmp"), nullptr);
    for (const char* name : {"good.png", "good.bmp"}) {
        SCOPED_TRACE(name);
        const auto skin = c_Skin::FromFile(folder / name);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->Image(), pattern);
    }
}

TEST(Skin, QuarterSplitIsMeasuredFromTheInnerCornerFill) {
    struct Case {
        QSize split;
        QSize measured;
    };
    // A fill of one colour says nothing; halves are used then.
    const Case cases[] = {{{4, 4}, {4, 4}}, {{3, 5}, {3, 5}}, {{1, 7}, {1, 7}}, {{8, 8}, {4, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.split.width() << "x" << c.split.height());
        const auto skin = c_Skin::FromImage(PatternSkin(8, 8, c.split));
        ASSERT_NE(skin, nullptr);
        // An 8 x 8 split fills the whole 8-pixel tile with one colour, so the halves 4 x 4 are
        // used. A 16-pixel sheet doubles the measured split.
        EXPECT_EQ(skin->QuarterSplit(), c.measured);
        EXPECT_EQ(skin->Sheet(16, true, E_NET::off).QuarterSplit(), c.measured * 2);
    }
}

TEST(Skin, TilesOfBothLayouts) {
    struct Case {
        E_SKIN_LAYOUT layout;
        int32_t code;
        QPoint tile;
    };
    // Tile positions are in cells as (column, row) and are multiplied by the 8-pixel cell when
    // checked.
    const Case cases[] = {
        {E_SKIN_LAYOUT::standard, TILE_SINGLE_BLOCK, {1, 3}},
        {E_SKIN_LAYOUT::standard, 6, {0, 2}},
        {E_SKIN_LAYOUT::standard, TILE_PLAIN_FILL, {2, 3}},
        {E_SKIN_LAYOUT::standard, TILE_INNER_CORNER_FILL, {3, 3}},
        {E_SKIN_LAYOUT::standard, TILE_OUTSIDE, {3, 2}},
        {E_SKIN_LAYOUT::standard, TILE_BOX_FRAMES + 3, {3, 6}},
        {E_SKIN_LAYOUT::standard, TILE_MAN_ON_TARGET_FRAMES, {0, 5}},
        {E_SKIN_LAYOUT::extended, 1, {3, 5}},
        {E_SKIN_LAYOUT::extended, 11, {0, 2}},
        {E_SKIN_LAYOUT::extended, 16, {1, 3}},
        {E_SKIN_LAYOUT::extended, TILE_OUTSIDE, {0, 0}},
        {E_SKIN_LAYOUT::extended, TILE_BOX_ON_TARGET_FRAMES + 1, {1, 9}},
        {E_SKIN_LAYOUT::extended, TILE_MAN_FRAMES + 2, {2, 6}},
        {E_SKIN_LAYOUT::extended, TILE_MARKED_BOX_ON_TARGET, {3, 1}},
    };
    const auto standard = c_Skin::FromImage(PatternSkin(8, STANDARD_SKIN_ROWS, QSize(4, 4)));
    const auto extended = c_Skin::FromImage(PatternSkin(8, EXTENDED_SKIN_ROWS, QSize(4, 4)));
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(extended, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.code);
        c_Skin& skin = c.layout == E_SKIN_LAYOUT::standard ? *standard : *extended;
        EXPECT_EQ(TileAt(skin.Sheet(8, false, E_NET::off), c.code), c.tile * 8);
    }
    // Code 53 has no tile in the extended layout, and code 9 has none in the standard one.
    EXPECT_FALSE(extended->Sheet(8, false, E_NET::off).TileOrigin(13 + 40).has_value());
    EXPECT_FALSE(standard->Sheet(8, false, E_NET::off).TileOrigin(9).has_value());
}

TEST(Skin, TilesMissingFromAShortSkinFallBack) {
    // Six rows: no frames of boxes and none of the man on a target.
    const auto skin = c_Skin::FromImage(PatternSkin(8, 6, QSize(4, 4)));
    ASSERT_NE(skin, nullptr);
    const c_TileSheet& sheet = skin->Sheet(8, false, E_NET::off);
    // With no frame rows, frame codes fall back to tiles in the first two rows, such as (16,0)
    // which is cell (2,0). Base tiles like the single block keep their own place at row 5.
    EXPECT_EQ(TileAt(sheet, TILE_BOX_FRAMES + 2), QPoint(16, 0));
    EXPECT_EQ(TileAt(sheet, TILE_BOX_ON_TARGET_FRAMES), QPoint(16, 8));
    EXPECT_EQ(TileAt(sheet, TILE_MAN_ON_TARGET_FRAMES + 1), QPoint(8, 8));
    EXPECT_EQ(TileAt(sheet, TILE_SINGLE_BLOCK), QPoint(24, 40));
    EXPECT_EQ(TileAt(sheet, TILE_MAN_FRAMES + 1), QPoint(8, 0));
}

TEST(Skin, ExtendedSkinIsNeverScaled) {
    const auto skin = c_Skin::FromImage(PatternSkin(20, 10, QSize(10, 10)));
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->Layout(), E_SKIN_LAYOUT::extended);
    // Asking for 48-pixel sharp cells still gives a 20-pixel sheet that holds the skin's own
    // image.
    const c_TileSheet& sheet = skin->Sheet(48, true, E_NET::off);
    EXPECT_EQ(sheet.CellSize(), 20);
    EXPECT_EQ(sheet.Image(), skin->Image());
}

TEST(Skin, ScaledCopyIsMadeOncePerSize) {
    const auto skin = c_Skin::FromImage(PatternSkin(8, 8, QSize(4, 4)));
    ASSERT_NE(skin, nullptr);
    // Sheets differ by net as well as by size. Asking again returns the same object with the same
    // image cacheKey, so nothing is scaled twice.
    const c_TileSheet* first = &skin->Sheet(16, false, E_NET::off);
    const qint64 firstKey = first->Image().cacheKey();
    const c_TileSheet* net = &skin->Sheet(16, false, E_NET::dots);
    EXPECT_NE(net, first);
    EXPECT_EQ(&skin->Sheet(16, false, E_NET::dots), net);
    const c_TileSheet& again = skin->Sheet(16, false, E_NET::off);
    EXPECT_EQ(&again, first);
    EXPECT_EQ(again.Image().cacheKey(), firstKey);
    const c_TileSheet& other = skin->Sheet(24, false, E_NET::off);
    EXPECT_EQ(other.CellSize(), 24);
    // Four columns and eight rows of 24-pixel cells make 96 x 192.
    EXPECT_EQ(other.Image().size(), QSize(96, 192));
}

// Colours of a sheet, to tell smoothing from colour-on-colour copies.
std::set<QRgb> Colours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

TEST(Skin, SharpScalingCopiesPixelsSmoothScalingBlends) {
    const QImage pattern = PatternSkin(8, 8, QSize(4, 4));
    const auto skin = c_Skin::FromImage(pattern);
    ASSERT_NE(skin, nullptr);
    const std::set<QRgb> own = Colours(pattern);
    const QImage sharp = skin->Sheet(16, true, E_NET::off).Image();
    for (int y = 0; y < sharp.height(); ++y) {
        for (int x = 0; x < sharp.width(); ++x) {
            // Sharp doubling copies each source pixel into a 2 x 2 block, so the pixel at (x,y)
            // equals the source pixel at (x/2,y/2).
            ASSERT_EQ(sharp.pixel(x, y), pattern.pixel(x / 2, y / 2)) << x << "," << y;
        }
    }
    const std::set<QRgb> smooth = Colours(skin->Sheet(16, false, E_NET::off).Image());
    // Smooth scaling must make at least one colour that the source lacks.
    EXPECT_TRUE(std::any_of(smooth.begin(), smooth.end(),
                            [&](QRgb colour) { return !own.contains(colour); }));
}

// Pixels of a tile that the net changed along the top row and along the left column.
struct NetMarks {
    std::vector<int> top;
    std::vector<int> left;
    int inside = 0;
};

// The corner pixel (0,0) counts in both top and left. A change anywhere else in row 0 or column 0
// counts on that edge only.
NetMarks MarksOf(const QImage& plain, const QImage& net, QPoint tile, int size) {
    NetMarks marks;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (plain.pixel(tile + QPoint(x, y)) == net.pixel(tile + QPoint(x, y))) {
                continue;
            }
            if (y == 0) {
                marks.top.push_back(x);
            }
            if (x == 0) {
                marks.left.push_back(y);
            }
            if (x > 0 && y > 0) {
                ++marks.inside;
            }
        }
    }
    return marks;
}

TEST(Skin, NetDotsPerCellSize) {
    struct Case {
        int32_t size;
        std::vector<int> dots;
    };
    // Observed dot spacing: none at 5 pixels, 3 at 6, 5 for 16 to 25, and 12 at 48. The dots
    // always start at 0 on both edges.
    const Case cases[] = {{5, {}},
                          {6, {0, 3}},
                          {16, {0, 5, 10}},
                          {20, {0, 5, 10, 15}},
                          {25, {0, 5, 10, 15, 20}},
                          {48, {0, 12, 24, 36}}};
    const auto skin = c_Skin::FromImage(PatternSkin(8, 8, QSize(4, 4)));
    ASSERT_NE(skin, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QImage plain = skin->Sheet(c.size, true, E_NET::off).Image();
        const c_TileSheet& net = skin->Sheet(c.size, true, E_NET::dots);
        for (const int32_t code :
             {TILE_FLOOR, TILE_TARGET, TILE_MAN, TILE_MARKED_BOX_ON_TARGET, TILE_OUTSIDE}) {
            SCOPED_TRACE(testing::Message() << "tile " << code);
            const NetMarks marks = MarksOf(plain, net.Image(), TileAt(net, code), c.size);
            EXPECT_EQ(marks.top, c.dots);
            EXPECT_EQ(marks.left, c.dots);
            EXPECT_EQ(marks.inside, 0);
        }
        // Walls, fills and frames of the man and of a box on a target get no net: their blocks
        // match the plain sheet exactly.
        for (const int32_t code : std::initializer_list<int32_t>{
                 TILE_SINGLE_BLOCK, TILE_SOLID_WALL, TILE_INNER_CORNER_FILL, TILE_MAN_FRAMES + 1,
                 TILE_BOX_ON_TARGET_FRAMES + 3}) {
            SCOPED_TRACE(testing::Message() << "tile " << code);
            EXPECT_TRUE(SameBlock(net.Image(), TileAt(net, code), plain, TileAt(net, code),
                                  QSize(c.size, c.size)));
        }
    }
}

TEST(Skin, NetLinesAlongTheTileBorder) {
    const auto skin = c_Skin::FromImage(PatternSkin(8, 8, QSize(4, 4)));
    ASSERT_NE(skin, nullptr);
    const QImage plain = skin->Sheet(12, false, E_NET::off).Image();
    const c_TileSheet& net = skin->Sheet(12, false, E_NET::lines);
    const NetMarks marks = MarksOf(plain, net.Image(), TileAt(net, TILE_BOX), 12);
    // Lines change every pixel of the 12-pixel box tile's top row and left column, and nothing
    // inside.
    const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(marks.top, all);
    EXPECT_EQ(marks.left, all);
    EXPECT_EQ(marks.inside, 0);
}

} // namespace
