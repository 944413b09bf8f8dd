#pragma once

#include "core/level.h"
#include "input/settings_test_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ui_test {

// Drawing text needs an application with fonts; one serves the whole test program.
inline void EnsureGuiApplication() {
    if (qGuiApp != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

inline constexpr QRgb FLAT_QUARTER = 0xFFFAFA00;

// A skin whose pixels all differ from each other: red tells the tile, green and blue the place
// inside it (sizes up to 63). The top-left part of the inner-corner fill (split wide and high)
// is one flat colour, from which the quarter split is measured.
inline QImage PatternSkin(int size, int rows, QSize split) {
    QImage image(4 * size, rows * size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int tile = (y / size) * 4 + x / size;
            image.setPixel(x, y, qRgb(tile * 6, (x % size) * 4, (y % size) * 4));
        }
    }
    if (rows > 3) {
        for (int y = 0; y < split.height(); ++y) {
            for (int x = 0; x < split.width(); ++x) {
                image.setPixel(3 * size + x, 3 * size + y, FLAT_QUARTER);
            }
        }
    }
    return image;
}

// A level prepared for play from board rows, with the level it was copied from.
struct PlayLevel {
    std::unique_ptr<c_SqrTrovaskLevel> source;
    std::unique_ptr<c_SqrTrovaskLevel> play;

    uint8_t& Cell(int32_t row, int32_t column) {
        return play->cells.at(static_cast<size_t>(row * play->width + column));
    }
};

inline PlayLevel MakePlayLevel(const std::vector<std::string>& rows) {
    PlayLevel level;
    level.source = std::make_unique<c_SqrTrovaskLevel>();
    level.source->BuildBoardFromRows(rows);
    level.play = level.source->MakePlayCopy(0);
    return level;
}

// Pixels of a block of one image against a block of another.
inline testing::AssertionResult SameBlock(const QImage& image, QPoint at, const QImage& source,
                                          QPoint from, QSize size) {
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb got = image.pixel(at + QPoint(x, y));
            const QRgb want = source.pixel(from + QPoint(x, y));
            if (got != want) {
                return testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") of the block at (" << at.x() << ","
                       << at.y() << ") is " << std::hex << got << ", expected " << want << " from ("
                       << std::dec << from.x() << "," << from.y() << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult AllPixels(const QImage& image, const QRect& rect, QRgb colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != colour) {
                return testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << std::hex << image.pixel(x, y)
                       << ", expected " << colour;
            }
        }
    }
    return testing::AssertionSuccess();
}

} // namespace ui_test
