/*
 * Builds skins from an image file, an image or the built-in pixel table, and serves their tile
 * sheets at any cell size. The tile tables map each tile code to a column and row of the skin
 * image for the standard and the extended layout; c_TileSheet looks codes up there and falls back
 * to substitute tiles. c_Skin measures the quarter split, the outside colour and the net colour
 * once at its own size, then Sheet makes scaled and net-marked copies on demand and keeps the last
 * of each.
 */
#include "ui/skin.h"

#include "ui/builtin_skin_data.h"
#include "ui/cell_size.h"
#include "ui/png_image.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr r_TilePlace NOT_SET{};

constexpr r_TilePlace At(int column, int row) {
    return {static_cast<int8_t>(column), static_cast<int8_t>(row)};
}

// Four tiles in a row of the image: the frames of one animation.
constexpr void PutFrames(t_TileTable& table, int32_t first, int row) {
    for (int32_t frame = 0; frame < FINISH_FRAMES; ++frame) {
        table[static_cast<size_t>(first + frame)] = At(frame, row);
    }
}

// Tiles both layouts keep in the same place.
constexpr void PutCommonTiles(t_TileTable& table) {
    // Row 0 holds floor, man, box and marked box from left to right, row 1 the same tiles on a
    // target.
    table[TILE_BOX] = At(2, 0);
    table[TILE_BOX_ON_TARGET] = At(2, 1);
    table[TILE_MAN] = At(1, 0);
    table[TILE_MAN_ON_TARGET] = At(1, 1);
    table[TILE_FLOOR] = At(0, 0);
    table[TILE_TARGET] = At(0, 1);
    table[TILE_MARKED_BOX] = At(3, 0);
    table[TILE_MARKED_BOX_ON_TARGET] = At(3, 1);
}

// Indices 0..8 are the quarter sources of walls, 16 the inner-corner fill.
constexpr t_TileTable MakeStandardTable() {
    t_TileTable table{};
    table.fill(NOT_SET);
    // Pairs of indices share one source tile; the quarter sources lie in rows 2 and 3, the
    // animation frames in rows 4 to 7.
    table[0] = At(1, 3);
    table[1] = At(1, 3);
    table[2] = At(0, 3);
    table[3] = At(0, 3);
    table[4] = At(1, 2);
    table[5] = At(1, 2);
    table[6] = At(0, 2);
    table[7] = At(2, 2);
    table[8] = At(2, 3);
    table[TILE_INNER_CORNER_FILL] = At(3, 3);
    PutCommonTiles(table);
    table[TILE_OUTSIDE] = At(3, 2);
    PutFrames(table, TILE_BOX_FRAMES, 6);
    PutFrames(table, TILE_BOX_ON_TARGET_FRAMES, 7);
    PutFrames(table, TILE_MAN_FRAMES, 4);
    PutFrames(table, TILE_MAN_ON_TARGET_FRAMES, 5);
    return table;
}

// Indices 1..16 are whole wall tiles by their whole-tile code.
constexpr t_TileTable MakeExtendedTable() {
    t_TileTable table{};
    table.fill(NOT_SET);
    constexpr std::array<r_TilePlace, 16> walls{
        At(3, 5), At(3, 4), At(3, 2), At(3, 3), At(2, 5), At(2, 4), At(2, 2), At(2, 3),
        At(0, 5), At(0, 4), At(0, 2), At(0, 3), At(1, 5), At(1, 4), At(1, 2), At(1, 3)};
    // Code 1 takes walls[0]; the whole wall tiles fill rows 2 to 5 of the extended image.
    for (size_t code = 1; code <= walls.size(); ++code) {
        table[code] = walls[code - 1];
    }
    PutCommonTiles(table);
    // The outside shares the floor's place at column 0, row 0.
    table[TILE_OUTSIDE] = At(0, 0);
    PutFrames(table, TILE_BOX_FRAMES, 8);
    PutFrames(table, TILE_BOX_ON_TARGET_FRAMES, 9);
    PutFrames(table, TILE_MAN_FRAMES, 6);
    PutFrames(table, TILE_MAN_ON_TARGET_FRAMES, 7);
    return table;
}

constexpr t_TileTable STANDARD_TILES = MakeStandardTable();
constexpr t_TileTable EXTENDED_TILES = MakeExtendedTable();

// The tile drawn instead of one the skin does not hold: the still picture for an animation
// frame, the plain box for a marked one, an isolated wall for the single block. -1 for none.
int32_t SubstituteTile(int32_t code) {
    // Needs the frame codes to run in blocks of FINISH_FRAMES in the order of stills, ending at
    // TILE_MARKED_BOX; e.g. with 4 frames, TILE_BOX_FRAMES + 5 lies in block 1 and falls back to
    // TILE_BOX_ON_TARGET.
    if (code >= TILE_BOX_FRAMES && code < TILE_MARKED_BOX) {
        constexpr std::array<int32_t, 4> stills{TILE_BOX, TILE_BOX_ON_TARGET, TILE_MAN,
                                                TILE_MAN_ON_TARGET};
        return stills[static_cast<size_t>((code - TILE_BOX_FRAMES) / FINISH_FRAMES)];
    }
    switch (code) {
    case TILE_MARKED_BOX:
        return TILE_BOX;
    case TILE_MARKED_BOX_ON_TARGET:
        return TILE_BOX_ON_TARGET;
    case TILE_SINGLE_BLOCK:
        return 1;
    default:
        return -1;
    }
}

// Tiles that carry the net: everything but wall pieces and animation frames.
constexpr std::array<int32_t, 9> NET_TILES{
    TILE_BOX,    TILE_BOX_ON_TARGET, TILE_MAN,        TILE_MAN_ON_TARGET,       TILE_FLOOR,
    TILE_TARGET, TILE_OUTSIDE,       TILE_MARKED_BOX, TILE_MARKED_BOX_ON_TARGET};

QRect TileRect(r_TilePlace place, int32_t size) {
    return {place.column * size, place.row * size, size, size};
}

// Run of the first pixel's colour from a point, to the right or downwards, within one tile.
int32_t ColourRun(const QImage& image, QPoint from, QPoint step, int32_t limit) {
    // Counts the pixels from the start that share its colour, at most limit; e.g. a fill tile
    // whose top 12 of 32 pixels share the corner colour gives 12.
    const QRgb first = image.pixel(from);
    int32_t run = 1;
    while (run < limit && image.pixel(from + step * run) == first) {
        ++run;
    }
    return run;
}

// Alpha is ignored; the sums are 64-bit so large tiles cannot overflow, and rect must not be
// empty.
QRgb AverageColour(const QImage& image, const QRect& rect) {
    uint64_t red = 0;
    uint64_t green = 0;
    uint64_t blue = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += static_cast<uint64_t>(qRed(pixel));
            green += static_cast<uint64_t>(qGreen(pixel));
            blue += static_cast<uint64_t>(qBlue(pixel));
        }
    }
    const uint64_t count = static_cast<uint64_t>(rect.width()) * rect.height();
    return qRgb(static_cast<int>(red / count), static_cast<int>(green / count),
                static_cast<int>(blue / count));
}

int32_t ScaledLength(int32_t length, int32_t from, int32_t to) {
    // Rounds length × to / from to the nearest pixel and keeps it in 1..to-1, so both sides of a
    // split keep at least a pixel. E.g. 12 of 32 scaled to 48 gives (576 + 16) / 32 = 18; 31 of 32
    // scaled to 8 gives 8 and is cut to 7.
    const int32_t scaled = static_cast<int32_t>((int64_t{length} * to + from / 2) / from);
    return std::clamp(scaled, std::min(1, to), std::max(to - 1, 1));
}

void DrawNetMarks(QImage& sheet, QRect tile, E_NET net, QRgb colour) {
    if (net == E_NET::lines) {
        // Lines colour the whole top row and left column; tiles are square, so one loop over the
        // width draws both.
        for (int i = 0; i < tile.width(); ++i) {
            sheet.setPixel(tile.left() + i, tile.top(), colour);
            sheet.setPixel(tile.left(), tile.top() + i, colour);
        }
        return;
    }
    const r_NetDots dots = NetDotsForSize(tile.width());
    // Dots sit at multiples of the spacing along both edges, e.g. 0, 5, 10, 15 and 20 on a
    // 25-pixel tile.
    for (int32_t i = 0; i < dots.count; ++i) {
        sheet.setPixel(tile.left() + i * dots.spacing, tile.top(), colour);
        sheet.setPixel(tile.left(), tile.top() + i * dots.spacing, colour);
    }
}

} // namespace

const t_TileTable& TileTable(E_SKIN_LAYOUT layout) {
    return layout == E_SKIN_LAYOUT::standard ? STANDARD_TILES : EXTENDED_TILES;
}

c_TileSheet::c_TileSheet(QImage image, int32_t cellSize, E_SKIN_LAYOUT layout, QSize quarterSplit,
                         QRgb outsideColor)
    : image_(std::move(image)), cellSize_(cellSize), layout_(layout), quarterSplit_(quarterSplit),
      outsideColor_(outsideColor) {}

std::optional<QPoint> c_TileSheet::TileOrigin(int32_t code) const {
    if (code < 0 || code >= TILE_COUNT) {
        return std::nullopt;
    }
    const r_TilePlace place = TileTable(layout_)[static_cast<size_t>(code)];
    const QRect rect = TileRect(place, cellSize_);
    // A place that is not set, or that lies beyond the image of a skin with fewer rows, is not
    // used.
    if (place.IsSet() && image_.rect().contains(rect)) {
        return rect.topLeft();
    }
    // Missing tiles fall back along SubstituteTile until a tile is found or no substitute is left.
    const int32_t substitute = SubstituteTile(code);
    return substitute >= 0 ? TileOrigin(substitute) : std::nullopt;
}

std::unique_ptr<c_Skin> c_Skin::FromFile(const std::filesystem::path& path) {
    return FromImage(ReadImageFile(path));
}

std::unique_ptr<c_Skin> c_Skin::FromImage(const QImage& image) {
    // The cell size is the width over the column count; an image too narrow for one pixel per
    // column or shorter than one cell is rejected.
    const int32_t ownSize = image.width() / SKIN_COLUMNS;
    if (image.isNull() || ownSize < 1 || image.height() < ownSize) {
        return nullptr;
    }
    return std::make_unique<c_Skin>(c_Key{}, image);
}

std::unique_ptr<c_Skin> c_Skin::BuiltIn() {
    QImage image(BUILTIN_SKIN_WIDTH, BUILTIN_SKIN_HEIGHT, QImage::Format_RGB32);
    for (int32_t y = 0; y < BUILTIN_SKIN_HEIGHT; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < BUILTIN_SKIN_WIDTH; ++x) {
            const uint8_t index =
                BUILTIN_SKIN_PIXELS[static_cast<size_t>(y * BUILTIN_SKIN_WIDTH + x)];
            line[x] = 0xFF000000U | BUILTIN_SKIN_PALETTE[index];
        }
    }
    return FromImage(image);
}

c_Skin::c_Skin(c_Key, const QImage& image)
    : image_(image.convertToFormat(QImage::Format_RGB32)), ownSize_(image_.width() / SKIN_COLUMNS) {
    // Only an image of exactly STANDARD_SKIN_ROWS cell rows is standard; any other height is
    // treated as extended, and the crop below drops rows past EXTENDED_SKIN_ROWS and any partial
    // cell at the right or bottom.
    layout_ = image_.height() / ownSize_ == STANDARD_SKIN_ROWS ? E_SKIN_LAYOUT::standard
                                                               : E_SKIN_LAYOUT::extended;
    const int32_t rows = std::min(image_.height() / ownSize_, EXTENDED_SKIN_ROWS);
    image_ = image_.copy(0, 0, SKIN_COLUMNS * ownSize_, rows * ownSize_);
    const t_TileTable& table = TileTable(layout_);
    const QRect inner = TileRect(table[TILE_INNER_CORNER_FILL], ownSize_);
    if (layout_ == E_SKIN_LAYOUT::standard) {
        // The split is the run of the fill tile's top-left colour to the right and downwards; e.g.
        // runs of 12 and 10 on a 32-pixel tile give 12 by 10.
        quarterSplit_ = QSize(ColourRun(image_, inner.topLeft(), QPoint(1, 0), ownSize_),
                              ColourRun(image_, inner.topLeft(), QPoint(0, 1), ownSize_));
        // A flat fill tile says nothing about the split; halves keep every quarter visible.
        if (quarterSplit_.width() == ownSize_ || quarterSplit_.height() == ownSize_) {
            quarterSplit_ = QSize(std::max(ownSize_ / 2, 1), std::max(ownSize_ / 2, 1));
        }
    }
    // Measured once at the own size and handed unchanged to every scaled sheet.
    outsideColor_ = AverageColour(image_, TileRect(table[TILE_OUTSIDE], ownSize_));
    const QRect solid = TileRect(table[TILE_SOLID_WALL], ownSize_);
    // The centre pixel of the solid wall tile colours the net; black when the image lacks that
    // tile.
    netColor_ = image_.rect().contains(solid) ? image_.pixel(solid.center()) : qRgb(0, 0, 0);
}

c_Skin::~c_Skin() = default;

const c_TileSheet& c_Skin::Sheet(int32_t cellSize, bool sharp, E_NET net) {
    // The size is clamped before it is compared, so 600 on a 512-pixel skin, a fixed skin or a
    // size of 0 all give the unscaled own-size sheet, where sharp makes no difference.
    r_SheetKey key{std::clamp(cellSize, MIN_CELL_SIZE, MAX_CELL_SIZE), sharp, E_NET::off};
    if (!Resizable() || cellSize <= 0 || key.cellSize == ownSize_) {
        key = {ownSize_, false, E_NET::off};
    }
    if (!plain_ || !(plainKey_ == key)) {
        plain_ = MakeScaledSheet(key.cellSize, key.sharp);
        plainKey_ = key;
        // The net sheet is drawn from the plain one, so it is dropped with it; a reference
        // returned earlier becomes invalid once a later call rebuilds its sheet.
        net_.reset();
    }
    if (net == E_NET::off) {
        return *plain_;
    }
    key.net = net;
    if (!net_ || !(netKey_ == key)) {
        net_ = MakeNetSheet(*plain_, net);
        netKey_ = key;
    }
    return *net_;
}

std::unique_ptr<c_TileSheet> c_Skin::MakeScaledSheet(int32_t cellSize, bool sharp) const {
    if (cellSize == ownSize_) {
        // The own-size sheet shares the skin's image, since QImage copies share data until
        // written.
        return std::make_unique<c_TileSheet>(image_, ownSize_, layout_, quarterSplit_,
                                             outsideColor_);
    }
    QImage sheet(SKIN_COLUMNS * cellSize, STANDARD_SKIN_ROWS * cellSize, QImage::Format_RGB32);
    QPainter painter(&sheet);
    // Source mode writes the scaled pixels as they are instead of blending them onto the
    // uninitialised sheet.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const Qt::TransformationMode mode = sharp ? Qt::FastTransformation : Qt::SmoothTransformation;
    for (int row = 0; row < STANDARD_SKIN_ROWS; ++row) {
        for (int column = 0; column < SKIN_COLUMNS; ++column) {
            // Each tile is scaled on its own, so smoothing cannot blend in the edge pixels of its
            // neighbours.
            const QImage tile = image_.copy(TileRect(At(column, row), ownSize_));
            painter.drawImage(TileRect(At(column, row), cellSize).topLeft(),
                              tile.scaled(cellSize, cellSize, Qt::IgnoreAspectRatio, mode));
        }
    }
    painter.end();
    const QSize split(ScaledLength(quarterSplit_.width(), ownSize_, cellSize),
                      ScaledLength(quarterSplit_.height(), ownSize_, cellSize));
    return std::make_unique<c_TileSheet>(std::move(sheet), cellSize, layout_, split, outsideColor_);
}

std::unique_ptr<c_TileSheet> c_Skin::MakeNetSheet(const c_TileSheet& plain, E_NET net) const {
    // The plain image is copied so that the plain sheet stays without marks; tiles whose place
    // lies outside the sheet are skipped.
    QImage sheet = plain.Image().copy();
    const t_TileTable& table = TileTable(layout_);
    for (const int32_t code : NET_TILES) {
        const QRect tile = TileRect(table[static_cast<size_t>(code)], plain.CellSize());
        if (sheet.rect().contains(tile)) {
            DrawNetMarks(sheet, tile, net, netColor_);
        }
    }
    return std::make_unique<c_TileSheet>(std::move(sheet), plain.CellSize(), layout_,
                                         plain.QuarterSplit(), plain.OutsideColor());
}
