/*
 * Creates a DIB section of the given size, depth and row order, selects it into a new memory
 * context, and reads and writes its pixels straight through the section's memory. The constructor
 * builds a header with room for a full colour table and aborts when any GDI step fails. It keeps
 * the object it replaced so that the destructor can select it back before deleting the bitmap and
 * the context. Row turns a y counted from the top into a memory row, and At, Put and Dump all go
 * through it.
 */
#include "platform/gdi_diff/dib.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace gdi_diff {
namespace {

// The header with room for a whole colour table: the system's BITMAPINFO declares one entry.
struct DibInfo {
    win32::BITMAPINFOHEADER header;
    win32::RGBQUAD colors[256];
};

}  // namespace

Dib::Dib(int width, int height, int bitsPerPixel, Rows rows,
         const std::vector<std::uint32_t>& colors, unsigned colorsUsed)
    : width_(width),
      height_(height),
      bits_(bitsPerPixel),
      rows_(rows),
      stride_(((width * bitsPerPixel + 31) & ~31) / 8) {
    // Zero-initialised, so table entries past |colors| are black.
    DibInfo info{};
    info.header.biSize = sizeof(win32::BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A negative height asks GDI for a top-down section.
    info.header.biHeight = rows == Rows::BottomUp ? height : -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<win32::WORD>(bitsPerPixel);
    info.header.biCompression = win32::BI_RGB;
    // A 32-bit section carries no colour table, so biClrUsed is only set for 8 bits.
    info.header.biClrUsed = bitsPerPixel == 8 ? colorsUsed : 0;
    unsigned i = 0;
    for (std::uint32_t c : colors) {
        // 0x00RRGGBB becomes RGBQUAD's blue, green, red order. The loop does not check |colors|
        // against the 256 slots.
        info.colors[i++] =
            win32::RGBQUAD{static_cast<win32::BYTE>(c), static_cast<win32::BYTE>(c >> 8),
                           static_cast<win32::BYTE>(c >> 16), 0};
    }
    dc_ = win32::CreateCompatibleDC(0);
    void* bits = nullptr;
    bitmap_ = win32::CreateDIBSection(dc_, reinterpret_cast<const win32::BITMAPINFO*>(&info),
                                      win32::DIB_RGB_COLORS, &bits, 0, 0);
    pixels_ = static_cast<unsigned char*>(bits);
    // The previous object is kept for the destructor.
    previous_ = win32::SelectObject(dc_, bitmap_);
    if (dc_ == 0 || bitmap_ == 0 || pixels_ == nullptr || previous_ == 0) {
        std::fprintf(stderr, "no %dx%d %d-bit DIB section in a memory context\n", width, height,
                     bitsPerPixel);
        std::abort();
    }
}

Dib::~Dib() {
    // The bitmap is selected out first, because GDI does not delete a bitmap that is still
    // selected into a context.
    win32::SelectObject(dc_, previous_);
    win32::DeleteObject(bitmap_);
    win32::DeleteDC(dc_);
}

unsigned char* Dib::Row(int y) const {
    // A bottom-up section stores the bottom row first. For example, height 7 and y = 0 give memory
    // row 6.
    const int memoryRow = rows_ == Rows::BottomUp ? height_ - 1 - y : y;
    return pixels_ + static_cast<std::ptrdiff_t>(memoryRow) * stride_;
}

std::uint32_t Dib::At(int x, int y) const {
    const unsigned char* row = Row(y);
    if (bits_ == 8) return row[x];
    // The word is read little-endian, so byte 0 (blue) is the low byte and the word reads
    // 0xAARRGGBB. Neither At nor Put checks x or y against the size.
    const unsigned char* p = row + 4 * x;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

void Dib::Put(int x, int y, std::uint32_t value) {
    unsigned char* row = Row(y);
    if (bits_ == 8) {
        row[x] = static_cast<unsigned char>(value);
        return;
    }
    unsigned char* p = row + 4 * x;
    for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(value >> (8 * k));
}

std::string Dib::Dump() const {
    std::string out;
    char cell[12];
    for (int y = 0; y < height_; ++y) {
        if (y > 0) out += " /";
        for (int x = 0; x < width_; ++x) {
            std::snprintf(cell, sizeof cell, bits_ == 8 ? " %02x" : " %08x",
                          static_cast<unsigned>(At(x, y)));
            out += cell;
        }
    }
    return out;
}

}  // namespace gdi_diff
