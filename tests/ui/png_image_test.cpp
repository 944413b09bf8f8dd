/*
 * Tests the PNG decoder against PNG files that are built in memory from a PngSpec. Samples are
 * packed into scan lines, split into the seven Adam7 passes when the spec is interlaced,
 * compressed with zlib and wrapped in CRC-checked chunks after the signature and IHDR. Decode
 * hands those bytes to DecodePng, and the tests compare the resulting QImage's format and pixels
 * with the expected colours. Other tests check that damaged or oversized input gives a null image,
 * that the signature check needs all eight bytes, and that files are read by their content.
 * GradientSpec supplies one image whose pixels all differ, so plain and interlaced encodings can
 * be compared whole.
 */
#include "ui/png_image.h"
#include "ui_test_support.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// PNG colour types.
constexpr int GRAY = 0;
constexpr int RGB = 2;
constexpr int PALETTE = 3;
constexpr int GRAY_ALPHA = 4;
constexpr int RGBA = 6;

// Gray and palette images take the default of one sample per pixel, so a palette sample is an
// index into the PLTE entries.
int Channels(int colorType) {
    switch (colorType) {
    case RGB:
        return 3;
    case GRAY_ALPHA:
        return 2;
    case RGBA:
        return 4;
    default:
        return 1;
    }
}

// What a test PNG holds: samples row by row, channels per pixel, each at most bitDepth bits.
struct PngSpec {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = RGB;
    bool interlaced = false;
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t> transparency; // tRNS of a palette image
    // Indexed as (y * width + x) * channels + c by PutScanLine, so it must hold width * height *
    // channels values.
    std::vector<uint16_t> samples;
};

// Most significant byte first, as PNG requires for chunk lengths, CRCs and the IHDR width and
// height.
void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The length counts the data only, and the CRC covers the type and the data but not the length; an
// IEND with no data is 0 0 0 0, the four type letters, then the CRC of those letters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // The explicit length takes exactly the four type letters and leaves out the literal's
    // terminator.
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
}

// One filtered scan line (filter 0) of the pixels at the given columns of a row.
void PutScanLine(std::string& raw, const PngSpec& spec, int y, int firstX, int stepX) {
    // Filter type 0 stores the bytes unchanged, so the decoder must undo no prediction. A fresh
    // bit buffer per call starts each scan line on a byte boundary.
    raw.push_back('\0');
    const int channels = Channels(spec.colorType);
    uint32_t bits = 0;
    int bitCount = 0;
    for (int x = firstX; x < spec.width; x += stepX) {
        for (int c = 0; c < channels; ++c) {
            const uint16_t sample =
                spec.samples[static_cast<size_t>((y * spec.width + x) * channels + c)];
            if (spec.bitDepth == 16) {
                raw.push_back(static_cast<char>(sample >> 8));
                raw.push_back(static_cast<char>(sample & 0xFF));
                continue;
            }
            // Depths below 8 pack samples high bits first. At depth 1 the samples 1, 0, 1 build
            // bits as 1, then 10, then 101.
            bits = (bits << spec.bitDepth) | sample;
            bitCount += spec.bitDepth;
            // A byte is flushed only when exactly 8 bits have gathered, so the depth must divide
            // 8. Depth 8 flushes after every sample.
            if (bitCount == 8) {
                raw.push_back(static_cast<char>(bits));
                bits = 0;
                bitCount = 0;
            }
        }
    }
    // A partial last byte is shifted so its samples sit in the high bits and the padding is zero.
    // The nine samples 1,0,1,1,0,0,0,0,1 give 0xB0 and then 0x80.
    if (bitCount > 0) {
        raw.push_back(static_cast<char>(bits << (8 - bitCount)));
    }
}

std::string ImageData(const PngSpec& spec) {
    struct Pass {
        int x, y, stepX, stepY;
    };
    // Each pass is start column, start row, column step and row step. A plain image is one pass
    // over every pixel.
    const std::vector<Pass> passes =
        spec.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                        : std::vector<Pass>{{0, 0, 1, 1}};
    std::string raw;
    for (const Pass& pass : passes) {
        // A pass with no columns in the image writes nothing, not even filter bytes. A pass with
        // no rows falls out of the row loop the same way.
        if (pass.x >= spec.width) {
            continue;
        }
        for (int y = pass.y; y < spec.height; y += pass.stepY) {
            PutScanLine(raw, spec, y, pass.x, pass.stepX);
        }
    }
    // compressBound sizes a buffer that compress cannot overrun. compress writes the real length
    // back into size, and resize trims the buffer to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    return packed;
}

// The signature and the header chunk alone.
std::string PngHeader(const PngSpec& spec) {
    // The eight-byte PNG signature.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(spec.width));
    PutBigEndian(header, static_cast<uint32_t>(spec.height));
    // After width and height come bit depth, colour type, compression method 0, filter method 0
    // and interlace method, which is 1 for Adam7. That makes 13 bytes of header data.
    header += {static_cast<char>(spec.bitDepth), static_cast<char>(spec.colorType), 0, 0,
               static_cast<char>(spec.interlaced ? 1 : 0)};
    PutChunk(out, "IHDR", header);
    return out;
}

// Chunks are written in the order PNG needs: IHDR, then PLTE, then tRNS, a single IDAT and IEND.
// The palette must precede both tRNS and IDAT.
std::string PngBytes(const PngSpec& spec) {
    std::string out = PngHeader(spec);
    if (!spec.palette.empty()) {
        std::string palette;
        for (const auto& entry : spec.palette) {
            palette.append(reinterpret_cast<const char*>(entry.data()), entry.size());
        }
        PutChunk(out, "PLTE", palette);
    }
    if (!spec.transparency.empty()) {
        PutChunk(out, "tRNS", std::string(spec.transparency.begin(), spec.transparency.end()));
    }
    PutChunk(out, "IDAT", ImageData(spec));
    PutChunk(out, "IEND", "");
    return out;
}

QImage Decode(const std::string& bytes) {
    return DecodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

struct DecodeCase {
    const char* name;
    PngSpec spec;
    QImage::Format format;
    std::vector<QRgb> pixels; // row by row, as QImage::pixel gives them
};

// The expectations show what the decoder must do. 16-bit samples keep their high byte, so 0x22FF
// becomes 0x22. Types with alpha, and palettes with tRNS, give Format_ARGB32; the rest give
// Format_RGB32. A tRNS of one entry makes only palette index 0 transparent and leaves index 1
// opaque.
TEST(PngImage, DecodesEveryColourType) {
    const DecodeCase cases[] = {
        {"gray 1 bit",
         {9, 1, 1, GRAY, false, {}, {}, {1, 0, 1, 1, 0, 0, 0, 0, 1}},
         QImage::Format_RGB32,
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000,
          0xFF000000, 0xFFFFFFFF}},
        {"gray 8 bits",
         {2, 1, 8, GRAY, false, {}, {}, {0x12, 0xFE}},
         QImage::Format_RGB32,
         {0xFF121212, 0xFFFEFEFE}},
        {"gray 16 bits",
         {2, 1, 16, GRAY, false, {}, {}, {0x1234, 0xABCD}},
         QImage::Format_RGB32,
         {0xFF121212, 0xFFABABAB}},
        {"gray with alpha",
         {1, 1, 8, GRAY_ALPHA, false, {}, {}, {0x40, 0x80}},
         QImage::Format_ARGB32,
         {0x80404040}},
        {"palette 4 bits",
         {3, 1, 4, PALETTE, false, {{1, 2, 3}, {200, 100, 50}}, {}, {1, 0, 1}},
         QImage::Format_RGB32,
         {0xFFC86432, 0xFF010203, 0xFFC86432}},
        {"palette with transparency",
         {2, 1, 8, PALETTE, false, {{1, 2, 3}, {200, 100, 50}}, {0x00}, {0, 1}},
         QImage::Format_ARGB32,
         {0x00010203, 0xFFC86432}},
        {"rgb 8 bits",
         {2, 1, 8, RGB, false, {}, {}, {10, 20, 30, 40, 50, 60}},
         QImage::Format_RGB32,
         {0xFF0A141E, 0xFF28323C}},
        {"rgb 16 bits",
         {1, 1, 16, RGB, false, {}, {}, {0x1100, 0x22FF, 0x3380}},
         QImage::Format_RGB32,
         {0xFF112233}},
        {"rgba 8 bits",
         {2, 1, 8, RGBA, false, {}, {}, {1, 2, 3, 4, 250, 251, 252, 255}},
         QImage::Format_ARGB32,
         {0x04010203, 0xFFFAFBFC}},
        {"rgba 16 bits",
         {1, 1, 16, RGBA, false, {}, {}, {0x0100, 0x0200, 0x0300, 0x7F00}},
         QImage::Format_ARGB32,
         {0x7F010203}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Decode(PngBytes(c.spec));
        // An ASSERT failure returns from the whole test, so the cases after a failing one go
        // unchecked.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.format(), c.format);
        ASSERT_EQ(image.width(), c.spec.width);
        ASSERT_EQ(image.height(), c.spec.height);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                EXPECT_EQ(image.pixel(x, y), c.pixels[static_cast<size_t>(y * image.width() + x)])
                    << "pixel " << x << "," << y;
            }
        }
    }
}

// Pixels of a 10 x 9 RGB image that differ everywhere, as samples and as colours.
PngSpec GradientSpec(bool interlaced) {
    // The channels are x*20, y*25 and x+y, which all fit in 8 bits. The last pixel (9,8) is 180,
    // 200, 17, as the next test checks.
    PngSpec spec{10, 9, 8, RGB, interlaced, {}, {}, {}};
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            spec.samples.insert(spec.samples.end(),
                                {static_cast<uint16_t>(x * 20), static_cast<uint16_t>(y * 25),
                                 static_cast<uint16_t>(x + y)});
        }
    }
    return spec;
}

TEST(PngImage, InterlacedImageMatchesPlainOne) {
    const QImage plain = Decode(PngBytes(GradientSpec(false)));
    const QImage interlaced = Decode(PngBytes(GradientSpec(true)));
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(interlaced.isNull());
    EXPECT_EQ(plain.pixel(9, 8), qRgb(180, 200, 17));
    // QImage equality compares size, format and every pixel, so each interlace pass must land in
    // its right places.
    EXPECT_EQ(interlaced, plain);
}

TEST(PngImage, BrokenDataGivesNothing) {
    const std::string good = PngBytes(GradientSpec(false));
    std::string badCrc = good;
    // IHDR's CRC starts at 8 (signature) + 4 (length) + 4 (type) + 13 (data) = 29.
    badCrc[29] = static_cast<char>(badCrc[29] ^ 0x55); // inside the IHDR checksum
    std::string badData = good;
    // IDAT's data starts at 33 + 8 = 41. The overwrite begins four bytes in and stops 20 bytes
    // short of the end, so the 12-byte IEND and IDAT's CRC are left as they were.
    for (size_t i = 45; i < badData.size() - 20; ++i) {
        badData[i] = static_cast<char>(0xA5);
    }
    // Only the header of this spec is used, so a 100000 x 100000 image is declared and no data
    // follows it.
    PngSpec huge = GradientSpec(false);
    huge.width = 100000;
    huge.height = 100000;
    PngSpec badDepth = GradientSpec(false);
    badDepth.bitDepth = 3;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"signature only", good.substr(0, 8)},
        {"not a PNG", "BM" + good.substr(2)},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the image data", good.substr(0, good.size() / 2)},
        {"header checksum", badCrc},
        {"scrambled image data", badData},
        {"header only", PngHeader(huge)},
        {"impossible bit depth", PngHeader(badDepth) + good.substr(33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Decode(c.bytes).isNull());
    }
}

// A black 1-bit gray image, written without a sample table so that it may be large.
std::string BlackPng(int width, int height) {
    PngSpec spec{width, height, 1, GRAY, false, {}, {}, {}};
    // Each row is one filter byte plus ceil(width / 8) zero bytes, so width 9 gives 3 bytes a row.
    // The size_t arithmetic keeps large sizes from overflowing int.
    const std::string raw(static_cast<size_t>(height) * (1 + (static_cast<size_t>(width) + 7) / 8),
                          '\0');
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string out = PngHeader(spec);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", "");
    return out;
}

TEST(PngImage, SizeLimits) {
    struct Case {
        int width;
        int height;
        bool accepted;
    };
    // The last case keeps the width at the side limit and uses PNG_MAX_PIXELS / PNG_MAX_SIDE + 1
    // rows. Because of integer division, width * height then always exceeds PNG_MAX_PIXELS.
    const Case cases[] = {
        {static_cast<int>(PNG_MAX_SIDE), 4, true},
        {static_cast<int>(PNG_MAX_SIDE) + 1, 4, false},
        {4, static_cast<int>(PNG_MAX_SIDE) + 1, false},
        {static_cast<int>(PNG_MAX_SIDE), static_cast<int>(PNG_MAX_PIXELS / PNG_MAX_SIDE) + 1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const QImage image = Decode(BlackPng(c.width, c.height));
        EXPECT_EQ(image.isNull(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(image.size(), QSize(c.width, c.height));
            // The bottom-right pixel shows that every row was decoded.
            EXPECT_EQ(image.pixel(c.width - 1, c.height - 1), qRgb(0, 0, 0));
        }
    }
}

TEST(PngImage, SignatureCheck) {
    const std::string png = PngBytes(GradientSpec(false));
    const auto bytes = [](const std::string& text) {
        return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    // Only the first eight bytes count, so exactly eight bytes pass and seven fail.
    EXPECT_TRUE(HasPngSignature(bytes(png)));
    EXPECT_TRUE(HasPngSignature(bytes(png.substr(0, 8))));
    EXPECT_FALSE(HasPngSignature(bytes(png.substr(0, 7))));
    EXPECT_FALSE(HasPngSignature(bytes("BM" + png.substr(2))));
}

TEST(PngImage, ReadsFilesByTheirContent) {
    TempFolder folder;
    const QImage source = Decode(PngBytes(GradientSpec(false)));
    WriteBytes(folder / "skin.png", PngBytes(GradientSpec(false)));
    // Qt writes this BMP from the decoded image, so it holds the same pixels in a format that is
    // not PNG.
    ASSERT_TRUE(source.save(QString::fromStdString((folder / "skin.bmp").string()), "BMP"));
    // A PNG behind another name is still read by its signature.
    WriteBytes(folder / "named.bmp", PngBytes(GradientSpec(true)));
    // It starts with the PNG signature but holds no chunks, so it is taken as PNG and must fail.
    WriteBytes(folder / "broken.png", "\x89PNG\r\n\x1a\nthis is not an image");
    WriteBytes(folder / "short", "BM");

    EXPECT_EQ(ReadPngFile(folder / "skin.png"), source);
    EXPECT_EQ(ReadImageFile(folder / "skin.png"), source);
    EXPECT_EQ(ReadImageFile(folder / "named.bmp"), source);
    const QImage bitmap = ReadImageFile(folder / "skin.bmp");
    ASSERT_FALSE(bitmap.isNull());
    // A BMP may be read back in a format other than RGB32, so it is converted before its pixels
    // are compared.
    EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), source);
    EXPECT_TRUE(ReadImageFile(folder / "broken.png").isNull());
    EXPECT_TRUE(ReadImageFile(folder / "short").isNull());
    EXPECT_TRUE(ReadImageFile(folder / "missing.png").isNull());
    // ReadPngFile refuses content that lacks the PNG signature.
    EXPECT_TRUE(ReadPngFile(folder / "skin.bmp").isNull());
}

} // namespace
