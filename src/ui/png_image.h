#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

// Largest PNG accepted, so that a hostile header cannot ask for an absurd amount of memory.
inline constexpr uint32_t PNG_MAX_SIDE = 16384;
inline constexpr uint64_t PNG_MAX_PIXELS = uint64_t{1} << 25;
// Largest PNG file read into memory.
inline constexpr std::uintmax_t PNG_MAX_FILE_BYTES = std::uintmax_t{256} << 20;

// True when the bytes start with the PNG signature.
bool HasPngSignature(std::span<const uint8_t> bytes);

// Decodes a PNG of any colour type and bit depth into ARGB32 (with alpha) or RGB32 (opaque).
// A broken or oversized image gives a null QImage.
QImage DecodePng(std::span<const uint8_t> bytes);
QImage ReadPngFile(const std::filesystem::path& path);
// A PNG file (recognised by its signature) through libpng, any other file through Qt's image
// readers (BMP, JPEG). A null QImage when the file cannot be read.
QImage ReadImageFile(const std::filesystem::path& path);
