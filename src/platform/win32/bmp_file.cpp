/*
 * Turns a Surface into the bytes of a BMP file. The little-endian file and info headers come
 * first, then the 256-entry colour table for an 8-bit surface, then the rows copied as the surface
 * stores them, from the last row to the first.
 */
#include "platform/win32/bmp_file.h"

#include <cstring>

namespace win32 {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

void PutLittleEndian(std::vector<BYTE>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

}  // namespace

std::vector<BYTE> BmpFileBytes(const Surface& pixels) {
    const bool indexed = pixels.BitsPerPixel() == 8;
    const std::size_t tableSize = indexed ? 4 * 256 : 0;
    // For example, an 8-bit surface's pixels start at 14 + 40 + 1024 = 1078 bytes, and a 32-bit
    // surface's at 54.
    const std::size_t offset = kFileHeaderSize + kInfoHeaderSize + tableSize;
    const auto stride = static_cast<std::size_t>(pixels.Stride());
    // The size comes from the surface's stride, so any padding the surface keeps at the end of
    // each row is written with the row.
    const std::size_t imageSize = stride * static_cast<std::size_t>(pixels.Height());

    std::vector<BYTE> out;
    out.reserve(offset + imageSize);
    // BITMAPFILEHEADER: "BM", file size, two reserved words, offset of the pixels.
    out.push_back('B');
    out.push_back('M');
    PutLittleEndian(out, offset + imageSize, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, offset, 4);
    // BITMAPINFOHEADER: positive height, rows stored bottom-up.
    PutLittleEndian(out, kInfoHeaderSize, 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(pixels.Width()), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(pixels.Height()), 4);
    PutLittleEndian(out, 1, 2);  // planes
    PutLittleEndian(out, static_cast<std::uint32_t>(pixels.BitsPerPixel()), 2);
    PutLittleEndian(out, BI_RGB, 4);
    PutLittleEndian(out, imageSize, 4);
    PutLittleEndian(out, 2835, 4);  // 72 dpi
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, indexed ? 256 : 0, 4);  // colours used
    PutLittleEndian(out, 0, 4);                  // all important
    if (indexed) {
        for (const RGBQUAD& q : pixels.ColorTable()) {
            // The fourth byte of each entry is always written as zero, whatever the table holds in
            // rgbReserved.
            out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
        }
    }
    // y is signed, so the loop ends after row 0. An unsigned counter would wrap around and never
    // stop.
    for (LONG y = pixels.Height() - 1; y >= 0; --y) {
        const auto row = pixels.Row(y);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace win32
