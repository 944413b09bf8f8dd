#pragma once

#include "core/corner_shapes.h"
#include "ui/board_geometry.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class c_SqrTrovaskLevel;
class c_TileSheet;

// How squares outside the level are painted ("NoSkinOutside").
enum E_OUTSIDE_PAINT : int32_t {
    OUTSIDE_SKIN_TILE = 0,  // the skin's outside tile
    OUTSIDE_SKIN_COLOR = 1, // the colour of that tile
    OUTSIDE_FACE_COLOR = 2, // the window face colour
    OUTSIDE_BACKGROUND = 3, // a background picture; without one like OUTSIDE_SKIN_COLOR
};

// Placement of the background image in the board area ("useOutsideImage").
enum E_BACKGROUND_PLACEMENT : int32_t {
    BACKGROUND_CENTER = 0,
    BACKGROUND_TILE = 1,
    BACKGROUND_STRETCH = 2,
};

// The picture of an area: the face colour with the image placed on it.
QImage MakeBackgroundPicture(const QImage& image, QSize area, E_BACKGROUND_PLACEMENT placement,
                             QColor face);

// The wall shape variant the painter asks for with a way of painting the outside.
uint8_t ShapeVariantFor(E_OUTSIDE_PAINT outside);

// Cells that are not drawn from a single tile.
inline constexpr int32_t LOOK_SHAPED_WALL = -1; // assembled from the wall's shape
inline constexpr int32_t LOOK_OUTSIDE = -2;     // painted by the outside rule

// The tile of a cell (a display code), or one of the looks above. finishPhase is 0..3 while the
// finish is animated, else negative.
int32_t CellLook(uint8_t cell, bool man, int32_t finishPhase, bool unreachableAsOutside);

// System colours the board uses around and over the tiles.
struct r_BoardColors {
    QColor face{240, 240, 240};    // window face: outside fill and background
    QColor highlight{0, 120, 215}; // ruler label under the mouse
    QColor button{240, 240, 240};  // ruler labels
    QColor light{255, 255, 255};   // 3-D border, lit side
    QColor shadow{160, 160, 160};  // 3-D border, shaded side
    QColor text{0, 0, 0};
    QColor highlightText{255, 255, 255};
};

// How the board looks, from the settings.
struct r_BoardStyle {
    E_OUTSIDE_PAINT outside = OUTSIDE_SKIN_TILE;
    E_BACKGROUND_PLACEMENT placement = BACKGROUND_CENTER;
    bool unreachableAsOutside = false; // "showUnreachableOutside"
    r_BoardColors colors;
};

// What is painted where.
struct r_BoardView {
    const c_SqrTrovaskLevel* level = nullptr; // the play copy; nothing but the outside without
    int32_t man = 0;                          // cell index of the man
    QRect area;                               // the board area in the target image
    QPoint origin; // pixel of the first board cell (column 1, row 1) in the target image
    int32_t rulerMode = RULER_NONE;
    std::optional<QPoint> mouseCell; // grid column and row under the mouse, for the rulers
    bool untouchedMarks = false;     // untouched boxes and unvisited floor are marked
    int32_t finishPhase = -1;        // 0..3 while the finish is animated
    // Path and push hints, one value per cell, empty for none: a negative value is drawn
    // black with a white outline (an ellipse on a box, a rectangle elsewhere), a positive one as
    // an ellipse in the highlight colours (a white and a red square on a marked box).
    std::span<const int32_t> hints;
    // The movable-box overlay, one value per cell, empty for none: the cells with the marks of
    // the movable-boxes search. Every box gets an ellipse (a rectangle on a fill-marked cell);
    // the boxes that cannot be pushed at once are drawn black with a white outline.
    std::span<const uint8_t> movable;
};

// Paints the board area off screen. The wall shapes and the background picture are kept
// between paints and made again only when the walls, the variant or the area size change.
class c_BoardPainter {
public:
    // The background image ("bgFname"); a null image for none.
    void SetBackgroundImage(QImage image);
    bool HasBackgroundImage() const { return !background_.isNull(); }

    // Paints the part of the board area inside dirty into target, which must be RGB32 (false
    // and nothing painted otherwise).
    bool Paint(QImage& target, const QRect& dirty, const r_BoardView& view,
               const c_TileSheet& sheet, const r_BoardStyle& style);

    // The pixels of the board's cells (the grid without its frame): what moves change.
    static QRect BoardRect(const r_BoardView& view, int32_t cellSize);

private:
    const r_CornerShapes& ShapesFor(const c_SqrTrovaskLevel& level, uint8_t variant);
    const QImage& BackgroundPicture(QSize area, E_BACKGROUND_PLACEMENT placement, QColor face);

    QImage background_;
    QImage picture_;
    QSize pictureArea_;
    E_BACKGROUND_PLACEMENT picturePlacement_ = BACKGROUND_CENTER;
    QRgb pictureFace_ = 0;

    r_CornerShapes shapes_;
    std::vector<uint8_t> shapeWalls_; // the wall and outside cells the shapes were made from
    std::vector<uint8_t> scratchWalls_;
    int32_t shapeWidth_ = 0;
    uint8_t shapeVariant_ = 0;
};
