/*
 * Decodes PNG images from memory with libpng into Qt images, and reads image files, sending PNG
 * files through that decoder and others to Qt's readers. DecodePng checks the signature, reads the
 * header under size limits while asking libpng for 8-bit RGBA, then decodes the rows straight into
 * the scan lines of a QImage. Each libpng step that can fail runs in its own setjmp frame, so a
 * decoding error makes that step return false and the decode a null image.
 */
#include "ui/png_image.h"

#include <QImageReader>
#include <QString>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <png.h>
#include <system_error>
#include <vector>

namespace {

constexpr size_t PNG_SIGNATURE_BYTES = 8;
constexpr int BYTES_PER_PIXEL = 4;

// The bytes being decoded and how many of them libpng has consumed so far.
struct r_PngSource {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
};

// libpng reports a broken stream by jumping back to the setjmp of the decoding step that is
// running. Nothing between that step and these callbacks owns anything, so the jump skips no
// destructor.
void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<r_PngSource*>(png_get_io_ptr(png));
    // The offset only grows after this check, so it never passes the size and the subtraction
    // cannot wrap.
    if (length > source->bytes.size() - source->offset) {
        png_error(png, "truncated");
    }
    std::memcpy(out, source->bytes.data() + source->offset, length);
    source->offset += length;
}

// Jumps back to the setjmp in ReadHeader or ReadPixels, whichever is running; the message is
// dropped.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Warnings are ignored and decoding goes on.
void OnPngWarning(png_structp, png_const_charp) {}

// Owns libpng's read and info structures.
class c_PngReader {
public:
    // The info structure is made only when the read structure exists, so Valid covers both.
    c_PngReader() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~c_PngReader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
    c_PngReader(const c_PngReader&) = delete;
    c_PngReader& operator=(const c_PngReader&) = delete;

    bool Valid() const { return info_ != nullptr; }
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

struct r_PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    bool alpha = false;
};

// Asks libpng for 8-bit RGBA of every colour type: palettes and gray expanded, 16 bits cut to
// 8, transparency made alpha and an opaque filler added where there is none.
void RequestRgba(png_structp png, png_infop info, int bitDepth, int colorType,
                 r_PngHeader* header) {
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    header->alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // A transparency chunk becomes a real alpha channel, and the image then counts as having
    // alpha.
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
        header->alpha = true;
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    // Opaque images get a 0xFF byte after each pixel, so every colour type ends at four bytes per
    // pixel.
    if (!header->alpha) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Lets png_read_image deliver whole final rows of interlaced images too.
    png_set_interlace_handling(png);
}

// The setjmp frames below hold only plain values.
bool ReadHeader(png_structp png, png_infop info, r_PngHeader* header) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // Set before the header is read, so libpng itself refuses larger dimensions.
    png_set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    RequestRgba(png, info, png_get_bit_depth(png, info), png_get_color_type(png, info), header);
    // The requested transforms take effect here; the row length check makes sure each decoded row
    // fills exactly one RGBA8888 scan line, e.g. 400 bytes for 100 pixels.
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t{header->width} * BYTES_PER_PIXEL;
}

bool ReadPixels(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

bool AcceptableSize(const r_PngHeader& header) {
    // The pixel cap is tighter than the sides allow: 8192 × 4096 is accepted, 8192 × 4097 is not,
    // though both sides are under 16384.
    return header.width > 0 && header.height > 0 && header.width <= PNG_MAX_SIDE &&
           header.height <= PNG_MAX_SIDE &&
           uint64_t{header.width} * header.height <= PNG_MAX_PIXELS;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                  std::uintmax_t limit) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before any allocation; a missing file or a directory fails here.
    if (error || size > limit) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

bool HasPngSignature(std::span<const uint8_t> bytes) {
    return bytes.size() >= PNG_SIGNATURE_BYTES &&
           png_sig_cmp(bytes.data(), 0, PNG_SIGNATURE_BYTES) == 0;
}

QImage DecodePng(std::span<const uint8_t> bytes) {
    if (!HasPngSignature(bytes)) {
        return {};
    }
    c_PngReader reader;
    if (!reader.Valid()) {
        return {};
    }
    r_PngSource source{bytes, 0};
    png_set_read_fn(reader.Png(), &source, ReadFromMemory);
    r_PngHeader header;
    if (!ReadHeader(reader.Png(), reader.Info(), &header) || !AcceptableSize(header)) {
        return {};
    }
    // RGBA8888 stores bytes in the order libpng writes them, so the row pointers can aim into the
    // image; the checked sides fit in int.
    QImage image(static_cast<int>(header.width), static_cast<int>(header.height),
                 QImage::Format_RGBA8888);
    if (image.isNull()) {
        return {};
    }
    std::vector<png_bytep> rows(header.height);
    for (uint32_t y = 0; y < header.height; ++y) {
        rows[y] = image.scanLine(static_cast<int>(y));
    }
    if (!ReadPixels(reader.Png(), rows.data())) {
        return {};
    }
    return image.convertToFormat(header.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QImage ReadPngFile(const std::filesystem::path& path) {
    const auto bytes = ReadFileBytes(path, PNG_MAX_FILE_BYTES);
    return bytes ? DecodePng(*bytes) : QImage();
}

QImage ReadImageFile(const std::filesystem::path& path) {
    // A file shorter than the signature gives a null image whatever its kind; a PNG file is then
    // read again as a whole.
    std::array<uint8_t, PNG_SIGNATURE_BYTES> start{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(start.data()), start.size())) {
        return {};
    }
    if (HasPngSignature(start)) {
        return ReadPngFile(path);
    }
    QImageReader other(QString::fromStdU16String(path.u16string()));
    // Orientation metadata is not applied, so the image keeps its tiles where they are stored.
    other.setAutoTransform(false);
    return other.read();
}
