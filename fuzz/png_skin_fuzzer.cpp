// PNG skins: any bytes decode to a valid image within the size limits, or to none.
#include "fuzz_check.h"
#include "ui/png_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QImage image = DecodePng({data, size});
    if (image.isNull()) {
        return 0;
    }
    FuzzCheck(static_cast<uint32_t>(image.width()) <= PNG_MAX_SIDE &&
                  static_cast<uint32_t>(image.height()) <= PNG_MAX_SIDE,
              "a decoded image keeps within the side limit");
    FuzzCheck(static_cast<uint64_t>(image.width()) * static_cast<uint64_t>(image.height()) <=
                  PNG_MAX_PIXELS,
              "a decoded image keeps within the pixel limit");
    FuzzCheck(image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32,
              "a decoded image is ARGB32 or RGB32");
    // Every pixel is read: a buffer shorter than the image shows up under the address sanitizer.
    static volatile uint32_t sink = 0;
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(row));
        for (int column = 0; column < image.width(); ++column) {
            sink = sink + line[column];
        }
    }
    return 0;
}
