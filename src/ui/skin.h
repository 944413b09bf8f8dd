#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

// A skin: one image of square tiles for floor, targets, the man, boxes, wall pieces and the
// frames of the finish animation.

enum class E_SKIN_LAYOUT : uint8_t {
    standard, // 4 x 8 tiles; walls are assembled from quarters
    extended, // any other height; walls are whole tiles chosen by their neighbours
};

// Display codes: the index of a tile in the tile table.
enum E_TILE : int32_t {
    TILE_SINGLE_BLOCK = 0,
    TILE_SOLID_WALL = 7,
    TILE_PLAIN_FILL = 8,
    TILE_INNER_CORNER_FILL = 16,
    TILE_BOX = 17,
    TILE_BOX_ON_TARGET = 18,
    TILE_MAN = 19,
    TILE_MAN_ON_TARGET = 20,
    TILE_FLOOR = 21,
    TILE_TARGET = 22,
    TILE_OUTSIDE = 23,
    TILE_BOX_FRAMES = 24,
    TILE_BOX_ON_TARGET_FRAMES = 28,
    TILE_MAN_FRAMES = 32,
    TILE_MAN_ON_TARGET_FRAMES = 36,
    TILE_MARKED_BOX = 40,
    TILE_MARKED_BOX_ON_TARGET = 41,
};
inline constexpr int32_t TILE_COUNT = 42;
inline constexpr int32_t FINISH_FRAMES = 4;

inline constexpr int32_t SKIN_COLUMNS = 4;
inline constexpr int32_t STANDARD_SKIN_ROWS = 8;
// Rows a sheet of the extended layout needs for every tile of its table.
inline constexpr int32_t EXTENDED_SKIN_ROWS = 10;

// Place of a tile in the skin image, in tiles; column < 0 when the layout has no such tile.
struct r_TilePlace {
    int8_t column = -1;
    int8_t row = -1;
    bool IsSet() const { return column >= 0; }
};
using t_TileTable = std::array<r_TilePlace, TILE_COUNT>;

const t_TileTable& TileTable(E_SKIN_LAYOUT layout);

// Grid marks drawn into the tiles that are neither wall pieces nor animation frames.
enum class E_NET : uint8_t { off, dots, lines };

// The tiles of a skin at one cell size, with or without the net, laid out like the skin image.
class c_TileSheet {
public:
    c_TileSheet(QImage image, int32_t cellSize, E_SKIN_LAYOUT layout, QSize quarterSplit,
                QRgb outsideColor);

    const QImage& Image() const { return image_; }
    int32_t CellSize() const { return cellSize_; }
    E_SKIN_LAYOUT Layout() const { return layout_; }
    // Top-left pixel of a tile in Image(); nothing for a tile the layout does not have.
    std::optional<QPoint> TileOrigin(int32_t code) const;
    // Width and height of the top-left quarter of a wall at this cell size.
    QSize QuarterSplit() const { return quarterSplit_; }
    // The colour of the outside tile, for filling outside cells with it.
    QRgb OutsideColor() const { return outsideColor_; }

private:
    QImage image_;
    int32_t cellSize_;
    E_SKIN_LAYOUT layout_;
    QSize quarterSplit_;
    QRgb outsideColor_;
};

class c_Skin {
public:
    // A PNG file (recognised by its signature) or any image format Qt reads (BMP). Nothing for
    // a missing, broken or unusable file.
    static std::unique_ptr<c_Skin> FromFile(const std::filesystem::path& path);
    // Nothing when the image is too small to hold a tile.
    static std::unique_ptr<c_Skin> FromImage(const QImage& image);
    // The skin compiled into the program: 80 x 160 pixels, 16 colours.
    static std::unique_ptr<c_Skin> BuiltIn();

    // Only the factories above make skins.
    class c_Key {
        friend class c_Skin;
        c_Key() = default;
    };
    c_Skin(c_Key, const QImage& image);
    c_Skin(const c_Skin&) = delete;
    c_Skin& operator=(const c_Skin&) = delete;
    ~c_Skin();

    // The image in RGB32.
    const QImage& Image() const { return image_; }
    // Image width / 4.
    int32_t OwnSize() const { return ownSize_; }
    E_SKIN_LAYOUT Layout() const { return layout_; }
    bool Resizable() const { return layout_ == E_SKIN_LAYOUT::standard; }
    // Quarter split at the own size, measured from the inner-corner fill of a standard skin.
    QSize QuarterSplit() const { return quarterSplit_; }

    // The tiles at a cell size. The scaled copy is made once per size and scaling, the net copy
    // once per size, scaling and net; a fixed skin is always drawn at its own size.
    const c_TileSheet& Sheet(int32_t cellSize, bool sharp, E_NET net);

private:
    struct r_SheetKey {
        int32_t cellSize = 0;
        bool sharp = false;
        E_NET net = E_NET::off;
        bool operator==(const r_SheetKey&) const = default;
    };

    std::unique_ptr<c_TileSheet> MakeScaledSheet(int32_t cellSize, bool sharp) const;
    std::unique_ptr<c_TileSheet> MakeNetSheet(const c_TileSheet& plain, E_NET net) const;

    QImage image_;
    int32_t ownSize_ = 0;
    E_SKIN_LAYOUT layout_ = E_SKIN_LAYOUT::standard;
    QSize quarterSplit_;
    QRgb outsideColor_ = 0;
    QRgb netColor_ = 0;

    r_SheetKey plainKey_;
    std::unique_ptr<c_TileSheet> plain_;
    r_SheetKey netKey_;
    std::unique_ptr<c_TileSheet> net_;
};
