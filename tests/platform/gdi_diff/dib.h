#pragma once
// A DIB section selected into a memory context: the source or destination of one call under
// test. Its pixels are written directly to set a case up and read directly for the result, so
// the comparison sees the bits themselves, not what GetPixel makes of them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/gdi.h"

namespace gdi_diff {

enum class Rows { BottomUp, TopDown };

class Dib {
public:
    // |colors| (0x00RRGGBB) start the colour table of an 8-bit section; |colorsUsed| is its
    // biClrUsed (0 = all 256).
    Dib(int width, int height, int bitsPerPixel, Rows rows,
        const std::vector<std::uint32_t>& colors = {}, unsigned colorsUsed = 0);
    ~Dib();
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    win32::HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // A colour index (8-bit) or the whole 32-bit word at (x, y), y counted from the top.
    std::uint32_t At(int x, int y) const;
    void Put(int x, int y, std::uint32_t value);

    // Every pixel, top row first: two hex digits per index or eight per 32-bit word, rows
    // separated by " / ".
    std::string Dump() const;

private:
    unsigned char* Row(int y) const;

    int width_;
    int height_;
    int bits_;
    Rows rows_;
    int stride_;
    win32::HDC dc_ = 0;
    win32::HBITMAP bitmap_ = 0;
    win32::HGDIOBJ previous_ = 0;
    unsigned char* pixels_ = nullptr;
};

}  // namespace gdi_diff
