/*
 * Paints one board view into an RGB32 image, redrawing only what meets the dirty rectangle. Paint
 * works out the clip, chooses a look for each cell with CellLook and draws it through
 * r_CellPainter, which copies tile pixels straight out of the skin sheet, fills outside cells and
 * assembles shaped walls from four quarters. The hints and the movable-box overlay then go on top
 * through QPainter, and the rulers last. c_BoardPainter keeps two costly results between paints:
 * the corner shapes, recomputed only when the walls, the width or the shape variant change, and
 * the background picture, rebuilt when the area, placement or face colour change or after
 * SetBackgroundImage.
 */
#include "ui/board_painter.h"

#include "core/cell.h"
#include "core/level.h"
#include "core/path_search.h"
#include "ui/skin.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// RGB32 keeps every pixel in four bytes; the raw pixel routines depend on both images having that
// format.
constexpr int BYTES_PER_PIXEL = 4;

// Copies pixels between RGB32 images, cut to clip (which lies inside the target).
void CopyPixels(QImage& target, QPoint to, const QImage& source, QPoint from, QSize size,
                const QRect& clip) {
    const QRect wanted(to, size);
    const QRect visible = wanted & clip;
    if (visible.isEmpty()) {
        return;
    }
    // How far the clip cut into the wanted rectangle, so the source is read from the same offset.
    const QPoint skip = visible.topLeft() - wanted.topLeft();
    uchar* targetBits = target.bits();
    const uchar* sourceBits = source.constBits();
    // One memcpy per visible row; the source must hold the whole rectangle from from with the
    // given size.
    const auto rowBytes = static_cast<size_t>(visible.width()) * BYTES_PER_PIXEL;
    for (int row = 0; row < visible.height(); ++row) {
        uchar* out = targetBits +
                     static_cast<qsizetype>(visible.top() + row) * target.bytesPerLine() +
                     static_cast<qsizetype>(visible.left()) * BYTES_PER_PIXEL;
        const uchar* in =
            sourceBits + static_cast<qsizetype>(from.y() + skip.y() + row) * source.bytesPerLine() +
            static_cast<qsizetype>(from.x() + skip.x()) * BYTES_PER_PIXEL;
        std::memcpy(out, in, rowBytes);
    }
}

void FillPixels(QImage& target, const QRect& rect, const QRect& clip, QRgb colour) {
    // QRect bottom() is top + height - 1, so the loop is inclusive; an empty intersection runs no
    // rows.
    const QRect visible = rect & clip;
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        std::fill(line + visible.left(), line + visible.left() + visible.width(), colour);
    }
}

constexpr QRgb MARK_BLACK = 0xFF000000;
constexpr QRgb MARK_GREEN = 0xFF00FF00;
constexpr QRgb MARK_MAGENTA = 0xFFFF00FF;
constexpr QRgb MARK_RED = 0xFFFF0000;

// Four nested squares on a box that has never been pushed.
void MarkUntouchedBox(QImage& target, const QRect& cell, const QRect& clip) {
    const int size = cell.width();
    // The first square is inset a quarter of the cell and the rest are spaced by a sixth of what
    // remains. Cell 32: first 8, step 2, insets 8, 10, 12, 14, each colour drawn over the larger
    // square before it.
    const int first = size * 2 / 8;
    const int step = (size - 2 * first) / 6;
    constexpr std::array<QRgb, 4> colours{MARK_BLACK, MARK_GREEN, MARK_MAGENTA, MARK_BLACK};
    for (size_t i = 0; i < colours.size(); ++i) {
        const int inset = first + static_cast<int>(i) * step;
        FillPixels(target, cell.adjusted(inset, inset, -inset, -inset), clip, colours[i]);
    }
}

void FrameRect(QImage& target, const QRect& rect, int thickness, const QRect& clip, QRgb colour) {
    FillPixels(target, QRect(rect.left(), rect.top(), rect.width(), thickness), clip, colour);
    // rect.bottom() - thickness + 1 makes the band end exactly on the rectangle's last row; the
    // right edge works the same way.
    FillPixels(target, QRect(rect.left(), rect.bottom() - thickness + 1, rect.width(), thickness),
               clip, colour);
    FillPixels(target, QRect(rect.left(), rect.top(), thickness, rect.height()), clip, colour);
    FillPixels(target, QRect(rect.right() - thickness + 1, rect.top(), thickness, rect.height()),
               clip, colour);
}

// A red frame 2 pixels inside the cell and a green one inside it.
void MarkUnvisitedFloor(QImage& target, const QRect& cell, const QRect& clip) {
    constexpr int BORDER = 2;
    constexpr int LARGE_CELL = 40;
    // Cells wider than 40 pixels get 4-pixel frames. Cell 32: red from 2 to 3 pixels in, green
    // from 4 to 5.
    const int thickness = cell.width() > LARGE_CELL ? 4 : 2;
    const QRect red = cell.adjusted(BORDER, BORDER, -BORDER, -BORDER);
    FrameRect(target, red, thickness, clip, MARK_RED);
    FrameRect(target, red.adjusted(thickness, thickness, -thickness, -thickness), thickness, clip,
              MARK_GREEN);
}

// The inset shape of the hints: s * 3 / 8 left free on every side, at least one pixel drawn.
QRect HintShape(QPoint at, int32_t size) {
    // The second bound keeps at least one pixel: size 3 gives inset 1 and a shape 1 wide, size 32
    // gives inset 12 and a shape 8 wide.
    const int inset = std::min(size * 3 / 8, (size - 1) / 2);
    return QRect(at, QSize(size, size)).adjusted(inset, inset, -inset, -inset);
}

// A black shape with a white outline, which stands out on every skin.
void DrawPickedOut(QPainter& painter, const QRect& shape, bool ellipse) {
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    // A one-pixel pen outline reaches one pixel past the rectangle on the right and bottom, so the
    // rectangle is shrunk by one to stay inside the shape.
    const QRect drawn = shape.adjusted(0, 0, -1, -1);
    ellipse ? painter.drawEllipse(drawn) : painter.drawRect(drawn);
}

void DrawHint(QPainter& painter, QPoint at, int32_t size, uint8_t cell, int32_t hint,
              const r_BoardColors& colors) {
    const QRect shape = HintShape(at, size);
    // Negative hints are picked out, as an ellipse on a box and a square elsewhere; a box carrying
    // CELL_MARK4 gets a red square in a white border; every other hint is a highlighted ellipse.
    if (hint < 0) {
        DrawPickedOut(painter, shape, HasBox(cell));
    } else if (HasBox(cell) && (cell & CELL_MARK4) != 0) {
        painter.fillRect(shape, Qt::white);
        painter.fillRect(shape.adjusted(1, 1, -1, -1), Qt::red);
    } else {
        painter.setPen(QPen(colors.text, 1));
        painter.setBrush(colors.highlight);
        painter.drawEllipse(shape.adjusted(0, 0, -1, -1));
    }
}

void DrawMovableMark(QPainter& painter, QPoint at, int32_t size, uint8_t marked,
                     const r_BoardColors& colors) {
    const QRect shape = HintShape(at, size);
    // CELL_FILL_MARK in the mark chooses a square over an ellipse; stuck or detour boxes are
    // picked out one pixel larger on every side.
    const bool ellipse = (marked & CELL_FILL_MARK) == 0;
    if ((marked & (MOVABLE_MARK_STUCK | MOVABLE_MARK_DETOUR)) != 0) {
        DrawPickedOut(painter, shape.adjusted(-1, -1, 1, 1), ellipse);
        return;
    }
    painter.setPen(QPen(colors.text, 1));
    painter.setBrush(colors.highlight);
    const QRect drawn = shape.adjusted(0, 0, -1, -1);
    ellipse ? painter.drawEllipse(drawn) : painter.drawRect(drawn);
}

// The hints and the movable-box overlay over the cells inside the clip.
void PaintHints(QImage& target, const QRect& clip, const r_BoardView& view, int32_t size,
                const r_BoardColors& colors) {
    const c_SqrTrovaskLevel& level = *view.level;
    const size_t count = level.cells.size();
    // Each overlay is used only when its vector has exactly one entry per level cell; otherwise it
    // is left out.
    const bool hints = view.hints.size() == count;
    const bool movable = view.movable.size() == count;
    if (!hints && !movable) {
        return;
    }
    QPainter painter(&target);
    painter.setClipRect(clip);
    // Only inner cells; frame rows and columns get no overlay.
    for (int32_t row = 1; row < level.height - 1; ++row) {
        for (int32_t column = 1; column < level.width - 1; ++column) {
            const QPoint at(view.origin.x() + (column - 1) * size,
                            view.origin.y() + (row - 1) * size);
            if (!clip.intersects(QRect(at, QSize(size, size)))) {
                continue;
            }
            const auto index = static_cast<size_t>(row) * static_cast<size_t>(level.width) +
                               static_cast<size_t>(column);
            const uint8_t cell = level.cells[index];
            // The movable mark is drawn first, so a hint on the same box lies over it.
            if (movable && HasBox(cell)) {
                DrawMovableMark(painter, at, size, view.movable[index], colors);
            }
            if (hints && view.hints[index] != 0) {
                DrawHint(painter, at, size, cell, view.hints[index], colors);
            }
        }
    }
}

// Wall-like cells for the inner-corner fill: walls, frozen boxes, work values and unreachable
// floor.
bool IsWallLike(uint8_t cell) {
    // The codes from WALL_FROZEN_BOX to WALL_UNREACHABLE are taken as one range.
    return cell == WALL_ORDINARY || (cell >= WALL_FROZEN_BOX && cell <= WALL_UNREACHABLE);
}

// Offsets of the horizontal, diagonal and vertical neighbour of each quarter.
struct r_QuarterNeighbours {
    int32_t dx;
    int32_t dy;
};
// Indexed by quarter in the order top-left, top-right, bottom-left, bottom-right, the same order
// as the quarter rectangles in ShapedWall.
constexpr std::array<r_QuarterNeighbours, QUARTER_COUNT> QUARTER_SIDES{
    {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

// Everything one paint needs about the cells, in one place.
struct r_CellPainter {
    QImage& target;
    const QRect& clip;
    const r_BoardView& view;
    const c_TileSheet& sheet;
    const r_BoardStyle& style;
    const r_CornerShapes* shapes; // standard layout only
    const QImage* picture;        // background picture of the area, when painted
    int32_t size;

    void Tile(QPoint at, int32_t code) const {
        // A code the sheet has no tile for paints the whole cell in the sheet's outside colour.
        const std::optional<QPoint> from = sheet.TileOrigin(code);
        if (from) {
            CopyPixels(target, at, sheet.Image(), *from, QSize(size, size), clip);
        } else {
            FillPixels(target, QRect(at, QSize(size, size)), clip, sheet.OutsideColor());
        }
    }

    void Outside(QPoint at) const {
        const QRect cell(at, QSize(size, size));
        switch (style.outside) {
        case OUTSIDE_SKIN_TILE:
            Tile(at, TILE_OUTSIDE);
            break;
        case OUTSIDE_FACE_COLOR:
            FillPixels(target, cell, clip, style.colors.face.rgb());
            break;
        case OUTSIDE_BACKGROUND:
            if (picture != nullptr) {
                // The picture covers the view area, so the source point is the cell's position
                // relative to the area's corner, and the clip is also cut to the area so the copy
                // stays within the picture.
                CopyPixels(target, at, *picture, at - view.area.topLeft(), cell.size(),
                           clip & view.area);
                break;
            }
            // With no picture, the background style falls back to the sheet's outside colour.
            [[fallthrough]];
        default:
            FillPixels(target, cell, clip, sheet.OutsideColor());
            break;
        }
    }

    // Untouched boxes and floor the man has not stood on, while they are shown.
    void Marks(QPoint at, uint8_t cell, bool man) const {
        // Walls never carry these marks, and the cell the man stands on shows no unvisited mark.
        if (!view.untouchedMarks || IsWall(cell)) {
            return;
        }
        const QRect rect(at, QSize(size, size));
        if (HasBox(cell) && (cell & CELL_UNTOUCHED_BOX) != 0) {
            MarkUntouchedBox(target, rect, clip);
        } else if (!HasBox(cell) && !man && (cell & CELL_UNVISITED) != 0) {
            MarkUnvisitedFloor(target, rect, clip);
        }
    }

    void ShapedWall(QPoint at, const c_SqrTrovaskLevel& level, int32_t column, int32_t row) const {
        const size_t index = static_cast<size_t>(row) * static_cast<size_t>(level.width) +
                             static_cast<size_t>(column);
        // Extended skins have a whole tile per shape. Otherwise the wall is built from four
        // quarters. shapes is set whenever the board has cells, the only case that reaches here.
        if (sheet.Layout() == E_SKIN_LAYOUT::extended) {
            Tile(at, shapes->tiles[index]);
            return;
        }
        const QSize split = sheet.QuarterSplit();
        // The split divides the cell, and the right and bottom quarters take whatever is left, so
        // the four always cover exactly size by size.
        const std::array<QRect, QUARTER_COUNT> quarters{
            QRect(0, 0, split.width(), split.height()),
            QRect(split.width(), 0, size - split.width(), split.height()),
            QRect(0, split.height(), split.width(), size - split.height()),
            QRect(split.width(), split.height(), size - split.width(), size - split.height())};
        for (size_t quarter = 0; quarter < QUARTER_COUNT; ++quarter) {
            int32_t code = shapes->quarters[quarter][index];
            // A quarter whose horizontal, diagonal and vertical neighbours are all wall-like shows
            // the inner corner fill, unless its shape is already plain fill.
            if (code != QUARTER_PLAIN_FILL &&
                Enclosed(level, column, row, QUARTER_SIDES[quarter])) {
                code = TILE_INNER_CORNER_FILL;
            }
            const std::optional<QPoint> from = sheet.TileOrigin(code);
            // A quarter the sheet has no tile for leaves the target's pixels as they were.
            if (from) {
                const QRect part = quarters[quarter];
                CopyPixels(target, at + part.topLeft(), sheet.Image(), *from + part.topLeft(),
                           part.size(), clip);
            }
        }
    }

    // The three cells next to a quarter are wall-like.
    static bool Enclosed(const c_SqrTrovaskLevel& level, int32_t column, int32_t row,
                         r_QuarterNeighbours side) {
        auto wallLike = [&](int32_t dx, int32_t dy) {
            const int32_t x = column + dx;
            const int32_t y = row + dy;
            // Neighbours off the grid do not count as wall-like, so a quarter at the grid's edge
            // is never filled.
            return x >= 0 && y >= 0 && x < level.width && y < level.height &&
                   IsWallLike(level.cells[static_cast<size_t>(y * level.width + x)]);
        };
        return wallLike(side.dx, 0) && wallLike(side.dx, side.dy) && wallLike(0, side.dy);
    }
};

void Frame3D(QPainter& painter, const QRect& rect, const r_BoardColors& colors) {
    // Light on the top and left, shadow on the bottom and right; the shadow is drawn last, so it
    // takes the two corners where the edges meet.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colors.light);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colors.light);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colors.shadow);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colors.shadow);
}

// One ruler label: highlighted under the mouse, framed, the text centred. Text needs the
// application's fonts, so without an application only the frames are drawn.
void RulerLabelBox(QPainter& painter, const QRect& rect, const QString& text, bool highlighted,
                   const r_BoardColors& colors) {
    painter.fillRect(rect, highlighted ? colors.highlight : colors.button);
    Frame3D(painter, rect, colors);
    if (qGuiApp != nullptr && !text.isEmpty()) {
        painter.setPen(highlighted ? colors.highlightText : colors.text);
        painter.drawText(rect, Qt::AlignCenter, text);
    }
}

void PaintRulers(QPainter& painter, const QRect& clip, const r_BoardView& view, int32_t size,
                 const r_BoardColors& colors) {
    const QRect& area = view.area;
    // The top band starts right of the corner square and the left band below it, so the three do
    // not overlap.
    const QRect top(area.left() + RULER_BAND, area.top(), area.width() - RULER_BAND, RULER_BAND);
    const QRect left(area.left(), area.top() + RULER_BAND, RULER_BAND, area.height() - RULER_BAND);
    const QRect corner(area.topLeft(), QSize(RULER_BAND, RULER_BAND));
    painter.setClipRect(clip);
    painter.fillRect(top, colors.button);
    painter.fillRect(left, colors.button);
    painter.fillRect(corner, colors.button);
    Frame3D(painter, corner, colors);
    if (view.rulerMode == RULER_NUMBERS && qGuiApp != nullptr) {
        painter.setPen(colors.text);
        painter.drawText(corner, Qt::AlignTop | Qt::AlignRight, QStringLiteral("C "));
        painter.drawText(corner, Qt::AlignBottom | Qt::AlignLeft, QStringLiteral("R"));
    }
    if (view.level == nullptr) {
        return;
    }
    const std::optional<QPoint> mouse = view.mouseCell;
    // Clipping to the band keeps labels of columns scrolled under the corner from drawing over it.
    painter.setClipRect(top & clip);
    for (int32_t column = 1; column < view.level->width - 1; ++column) {
        const QRect label(view.origin.x() + (column - 1) * size, area.top(), size, RULER_BAND);
        if (label.intersects(top)) {
            RulerLabelBox(painter, label,
                          QString::fromStdString(RulerLabel(view.rulerMode, true, column)),
                          mouse && mouse->x() == column, colors);
        }
    }
    painter.setClipRect(left & clip);
    for (int32_t row = 1; row < view.level->height - 1; ++row) {
        const QRect label(area.left(), view.origin.y() + (row - 1) * size, RULER_BAND, size);
        if (label.intersects(left)) {
            RulerLabelBox(painter, label,
                          QString::fromStdString(RulerLabel(view.rulerMode, false, row)),
                          mouse && mouse->y() == row, colors);
        }
    }
    painter.setClipping(false);
}

// Grid index of the cell under a pixel, counted from the origin's cell (column or row 1).
int32_t CellIndexAt(int pixel, int origin, int32_t size) {
    const int distance = pixel - origin;
    // Floor division, as in the geometry code: pixel 10 with origin 20 and size 32 gives distance
    // -10, cells 0 and a negative remainder, so -1 + 1 = 0, the frame column.
    const int cells = distance / size;
    return (distance % size < 0 ? cells - 1 : cells) + 1;
}

QImage PlaceCentered(QImage picture, const QImage& image, QSize area) {
    QPainter painter(&picture);
    painter.drawImage(
        QPoint((area.width() - image.width()) / 2, (area.height() - image.height()) / 2), image);
    return picture;
}

QImage PlaceTiled(QImage picture, const QImage& image, QSize area) {
    // Rounds up so the tiles cover the area, then centres the grid: area 100 with tile 30 needs 4
    // tiles, 120 wide, starting at -10.
    const int across = (area.width() + image.width() - 1) / image.width();
    const int down = (area.height() + image.height() - 1) / image.height();
    const QPoint start((area.width() - across * image.width()) / 2,
                       (area.height() - down * image.height()) / 2);
    QPainter painter(&picture);
    for (int y = 0; y < down; ++y) {
        for (int x = 0; x < across; ++x) {
            painter.drawImage(start + QPoint(x * image.width(), y * image.height()), image);
        }
    }
    return picture;
}

QImage PlaceStretched(QImage picture, const QImage& image, QSize area) {
    // The larger ratio, so the image covers the whole area with its aspect kept and is cut along
    // one axis: 100 by 50 into 300 by 300 scales by 6 to 600 by 300.
    const double scale = std::max(static_cast<double>(area.height()) / image.height(),
                                  static_cast<double>(area.width()) / image.width());
    const QSize size(static_cast<int>(std::lround(image.width() * scale)),
                     static_cast<int>(std::lround(image.height() * scale)));
    return PlaceCentered(std::move(picture),
                         image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation), area);
}

} // namespace

QImage MakeBackgroundPicture(const QImage& image, QSize area, E_BACKGROUND_PLACEMENT placement,
                             QColor face) {
    QImage picture(area, QImage::Format_RGB32);
    // The allocation can fail for a large area; the null picture is returned and Paint ignores it
    // because its size does not match the area.
    if (picture.isNull()) {
        return picture;
    }
    // The face colour shows wherever the image does not reach, and is the whole picture when there
    // is no image.
    picture.fill(face);
    if (image.isNull()) {
        return picture;
    }
    switch (placement) {
    case BACKGROUND_TILE:
        return PlaceTiled(std::move(picture), image, area);
    case BACKGROUND_STRETCH:
        return PlaceStretched(std::move(picture), image, area);
    default:
        return PlaceCentered(std::move(picture), image, area);
    }
}

uint8_t ShapeVariantFor(E_OUTSIDE_PAINT outside) {
    // The variant is handed to ComputeCornerShapeArrays and is part of the shapes cache key in
    // ShapesFor.
    switch (outside) {
    case OUTSIDE_SKIN_COLOR:
        return SHAPE_VARIANT_PLAIN_OUTER;
    case OUTSIDE_FACE_COLOR:
        return SHAPE_VARIANT_PLAIN_INNER;
    default:
        return SHAPE_VARIANT_NO_SPLIT;
    }
}

int32_t CellLook(uint8_t cell, bool man, int32_t finishPhase, bool unreachableAsOutside) {
    // Wall cells are settled first: codes not listed get the single-block tile, and unreachable
    // floor becomes outside or plain floor by the style.
    if (IsWall(cell)) {
        switch (cell) {
        case WALL_ORDINARY:
            return LOOK_SHAPED_WALL;
        case WALL_OUTSIDE:
        case WALL_FRAME:
            return LOOK_OUTSIDE;
        case WALL_UNREACHABLE:
            return unreachableAsOutside ? LOOK_OUTSIDE : TILE_FLOOR;
        default:
            return TILE_SINGLE_BLOCK;
        }
    }
    const bool target = HasTarget(cell);
    const bool finishing = finishPhase >= 0;
    // The finish animation uses consecutive tile codes from each *_FRAMES base, cycled by phase; a
    // negative finishPhase means no animation.
    const int32_t phase = finishing ? finishPhase % FINISH_FRAMES : 0;
    // The man wins over anything else on the cell; view.man can place him on a cell that has no
    // man bit.
    if (man || HasMan(cell)) {
        if (finishing) {
            return (target ? TILE_MAN_ON_TARGET_FRAMES : TILE_MAN_FRAMES) + phase;
        }
        return target ? TILE_MAN_ON_TARGET : TILE_MAN;
    }
    if (HasBox(cell)) {
        if (finishing) {
            return (target ? TILE_BOX_ON_TARGET_FRAMES : TILE_BOX_FRAMES) + phase;
        }
        // The CELL_MARK4 look is not shown during the finish animation.
        if ((cell & CELL_MARK4) != 0) {
            return target ? TILE_MARKED_BOX_ON_TARGET : TILE_MARKED_BOX;
        }
        return target ? TILE_BOX_ON_TARGET : TILE_BOX;
    }
    return target ? TILE_TARGET : TILE_FLOOR;
}

void c_BoardPainter::SetBackgroundImage(QImage image) {
    background_ = std::move(image);
    // Emptying the picture makes the next BackgroundPicture call rebuild it from the new image.
    picture_ = QImage();
}

QRect c_BoardPainter::BoardRect(const r_BoardView& view, int32_t cellSize) {
    // Fewer than 3 columns or rows leave no inner cell, so the rectangle is empty.
    if (view.level == nullptr || view.level->width < 3 || view.level->height < 3) {
        return {};
    }
    const QRect board(view.origin, QSize((view.level->width - 2) * cellSize,
                                         (view.level->height - 2) * cellSize));
    // Cut to the whole view area, ruler bands included.
    return board & view.area;
}

bool c_BoardPainter::Paint(QImage& target, const QRect& dirty, const r_BoardView& view,
                           const c_TileSheet& sheet, const r_BoardStyle& style) {
    // The raw pixel routines write four-byte pixels, so any other format is refused and nothing is
    // drawn.
    if (target.format() != QImage::Format_RGB32) {
        return false;
    }
    const QRect clip = dirty & view.area & target.rect();
    if (clip.isEmpty()) {
        // Nothing to redraw counts as success.
        return true;
    }
    const int32_t size = sheet.CellSize();
    const bool ruler = view.rulerMode != RULER_NONE;
    const QRect cellsArea = ruler ? view.area.adjusted(RULER_BAND, RULER_BAND, 0, 0) : view.area;
    const QRect cellClip = clip & cellsArea;
    const c_SqrTrovaskLevel* level = view.level;
    // A cells vector of the wrong size makes the whole area paint as outside instead of indexing
    // into it.
    const bool hasBoard = level != nullptr && level->width >= 3 && level->height >= 3 &&
                          level->cells.size() == static_cast<size_t>(level->width) *
                                                     static_cast<size_t>(level->height);
    const r_CornerShapes* shapes =
        hasBoard ? &ShapesFor(*level, ShapeVariantFor(style.outside)) : nullptr;
    const QImage* picture = nullptr;
    if (style.outside == OUTSIDE_BACKGROUND && !background_.isNull()) {
        // A picture that could not be made (no memory for the area) leaves the skin's colour.
        const QImage& made =
            BackgroundPicture(view.area.size(), style.placement, style.colors.face);
        // A picture of another size than the area means it could not be made.
        picture = made.size() == view.area.size() ? &made : nullptr;
    }
    const r_CellPainter cells{target, cellClip, view, sheet, style, shapes, picture, size};

    if (!cellClip.isEmpty()) {
        // The clip edges map to the range of cells they touch, partly covered ones included; cells
        // past the board in that range paint as outside.
        const int32_t firstColumn = CellIndexAt(cellClip.left(), view.origin.x(), size);
        const int32_t lastColumn = CellIndexAt(cellClip.right(), view.origin.x(), size);
        const int32_t firstRow = CellIndexAt(cellClip.top(), view.origin.y(), size);
        const int32_t lastRow = CellIndexAt(cellClip.bottom(), view.origin.y(), size);
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            for (int32_t column = firstColumn; column <= lastColumn; ++column) {
                const QPoint at(view.origin.x() + (column - 1) * size,
                                view.origin.y() + (row - 1) * size);
                const bool inside = hasBoard && column >= 1 && row >= 1 &&
                                    column < level->width - 1 && row < level->height - 1;
                if (!inside) {
                    cells.Outside(at);
                    continue;
                }
                // The same row-major index as view.man, so the man test compares cell indices.
                const int32_t index = row * level->width + column;
                const uint8_t cell = level->cells[static_cast<size_t>(index)];
                const bool man = index == view.man;
                const int32_t look =
                    CellLook(cell, man, view.finishPhase, style.unreachableAsOutside);
                if (look == LOOK_SHAPED_WALL) {
                    cells.ShapedWall(at, *level, column, row);
                } else if (look == LOOK_OUTSIDE) {
                    cells.Outside(at);
                } else {
                    cells.Tile(at, look);
                    // Marks come only on tiled cells and after the tile, since they draw over it.
                    cells.Marks(at, cell, man);
                }
            }
        }
    }

    if (hasBoard && !cellClip.isEmpty()) {
        PaintHints(target, cellClip, view, size, style.colors);
    }
    // Rulers are repainted only when the clip reaches past the cells area into a band.
    if (ruler && !cellsArea.contains(clip)) {
        QPainter painter(&target);
        PaintRulers(painter, clip, view, size, style.colors);
    }
    return true;
}

const r_CornerShapes& c_BoardPainter::ShapesFor(const c_SqrTrovaskLevel& level, uint8_t variant) {
    // The shapes follow from the walls and the outside cells alone, which play never changes;
    // comparing them is cheaper than computing the shapes on every paint.
    std::vector<uint8_t>& walls = scratchWalls_;
    walls.resize(level.cells.size());
    // Reduces each cell to ordinary wall, outside or frame, or anything else; only this split
    // decides the shapes.
    std::transform(level.cells.begin(), level.cells.end(), walls.begin(), [](uint8_t cell) {
        return static_cast<uint8_t>(cell == WALL_ORDINARY                        ? 1
                                    : cell == WALL_OUTSIDE || cell == WALL_FRAME ? 2
                                                                                 : 0);
    });
    // The width is compared too, since the same reduced cells can form grids of different widths.
    if (shapes_.Empty() || walls != shapeWalls_ || level.width != shapeWidth_ ||
        variant != shapeVariant_) {
        shapes_ = ComputeCornerShapeArrays(level.cells, level.width, level.height, variant);
        // swap hands the new layout to the cache and the old buffer back to scratch, so neither is
        // copied and the next paint reuses its memory.
        shapeWalls_.swap(walls);
        shapeWidth_ = level.width;
        shapeVariant_ = variant;
    }
    return shapes_;
}

const QImage& c_BoardPainter::BackgroundPicture(QSize area, E_BACKGROUND_PLACEMENT placement,
                                                QColor face) {
    // The face colour is compared by its rgb value, the same value that is stored.
    if (picture_.isNull() || pictureArea_ != area || picturePlacement_ != placement ||
        pictureFace_ != face.rgb()) {
        picture_ = MakeBackgroundPicture(background_, area, placement, face);
        pictureArea_ = area;
        picturePlacement_ = placement;
        pictureFace_ = face.rgb();
    }
    return picture_;
}
