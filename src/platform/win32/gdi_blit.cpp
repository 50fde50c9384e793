// Block transfers, stretching, fills and single pixels. These run for every animation frame,
// so each works row by row on spans, with colour conversions through per-call tables.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/win32/gdi_objects.h"

namespace win32 {
namespace {

using detail::DcPixels;
using detail::NearestIndex;
using detail::NoteDrawn;

enum class Rop { Copy, And, Paint, Invert, Black, White };

std::optional<Rop> DecodeRop(DWORD rop) {
    switch (rop) {
        case SRCCOPY:
            return Rop::Copy;
        case SRCAND:
            return Rop::And;
        case SRCPAINT:
            return Rop::Paint;
        case SRCINVERT:
            return Rop::Invert;
        case BLACKNESS:
            return Rop::Black;
        case WHITENESS:
            return Rop::White;
        default:
            return std::nullopt;
    }
}

bool UsesSource(Rop rop) {
    return rop != Rop::Black && rop != Rop::White;
}

template <typename T>
void ApplyRop(std::span<T> dest, std::span<const T> source, Rop rop) {
    switch (rop) {
        case Rop::Copy:
            std::memcpy(dest.data(), source.data(), dest.size_bytes());
            break;
        case Rop::And:
            for (std::size_t i = 0; i < dest.size(); ++i) dest[i] &= source[i];
            break;
        case Rop::Paint:
            for (std::size_t i = 0; i < dest.size(); ++i) dest[i] |= source[i];
            break;
        case Rop::Invert:
            for (std::size_t i = 0; i < dest.size(); ++i) dest[i] ^= source[i];
            break;
        case Rop::Black:
        case Rop::White:
            break;
    }
}

// A frame's rows lie far apart in the frame strip (the strip's whole width apart, each on a
// page of its own), where the processor's own prefetching does not follow; asking for the
// rows a few ahead halves the time of drawing a frame out of a long strip.
constexpr LONG kRowsAhead = 4;

void PrefetchRow(std::span<const BYTE> row) {
#if defined(__GNUC__) || defined(__clang__)
    constexpr std::size_t kCacheLine = 64;
    for (std::size_t i = 0; i < row.size(); i += kCacheLine) __builtin_prefetch(row.data() + i);
#else
    (void)row;
#endif
}

// The colour of each index of |source| (through |table|) combined into |dest| in one pass:
// every animation tick runs this over whole frames, twice for a transparent one.
void ApplyIndexedRop(std::span<std::uint32_t> dest, std::span<const BYTE> source,
                     const std::array<std::uint32_t, 256>& table, Rop rop) {
    std::uint32_t* out = dest.data();
    const BYTE* in = source.data();
    const std::size_t count = dest.size();
    switch (rop) {
        case Rop::Copy:
            for (std::size_t i = 0; i < count; ++i) out[i] = table[in[i]];
            break;
        case Rop::And:
            for (std::size_t i = 0; i < count; ++i) out[i] &= table[in[i]];
            break;
        case Rop::Paint:
            for (std::size_t i = 0; i < count; ++i) out[i] |= table[in[i]];
            break;
        case Rop::Invert:
            for (std::size_t i = 0; i < count; ++i) out[i] ^= table[in[i]];
            break;
        case Rop::Black:
        case Rop::White:
            break;
    }
}

// Turns source pixels into destination pixels: indices stay indices between two 8-bit
// surfaces, 8-bit sources go through their colour table into 32-bit destinations, and
// 32-bit colours into an 8-bit destination take the nearest entry of its colour table.
class Converter {
public:
    Converter(const Surface& source, const Surface& dest)
        : source_(source), dest_(dest), sameIndices_(SameColorTables(source, dest)) {
        if (source.BitsPerPixel() == 8) {
            for (int i = 0; i < 256; ++i) rgb_[i] = QuadToRgb(source.ColorTable()[i]);
        }
    }

    // Two 8-bit surfaces with one colour table exchange indices; with different tables each
    // source colour is matched in the destination's table, as on Windows.
    static bool SameColorTables(const Surface& source, const Surface& dest) {
        return source.BitsPerPixel() == 8 && dest.BitsPerPixel() == 8 &&
               std::memcmp(source.ColorTable().data(), dest.ColorTable().data(),
                           sizeof(RGBQUAD) * 256) == 0;
    }

    std::uint32_t Rgb(std::span<const BYTE> row, LONG x) const {
        if (source_.BitsPerPixel() == 8) return rgb_[row[static_cast<std::size_t>(x)]];
        std::uint32_t value;
        std::memcpy(&value, row.data() + 4 * static_cast<std::size_t>(x), 4);
        return value & 0x00FFFFFF;
    }

    BYTE IndexFor(std::uint32_t rgb) {
        const auto it = nearest_.find(rgb);
        if (it != nearest_.end()) return it->second;
        const BYTE index = NearestIndex(dest_, rgb);
        nearest_.emplace(rgb, index);
        return index;
    }

    // One destination pixel (index or colour) from source column |x| of |row|.
    std::uint32_t Pixel(std::span<const BYTE> row, LONG x) {
        if (dest_.BitsPerPixel() == 8) {
            if (sameIndices_) return row[static_cast<std::size_t>(x)];
            return IndexFor(Rgb(row, x));
        }
        return Rgb(row, x);
    }

    const std::array<std::uint32_t, 256>& RgbTable() const { return rgb_; }

private:
    const Surface& source_;
    const Surface& dest_;
    bool sameIndices_;
    std::array<std::uint32_t, 256> rgb_{};
    std::unordered_map<std::uint32_t, BYTE> nearest_;
};

// A destination row built in the destination's format, then combined by the raster op.
class RowBuffer {
public:
    explicit RowBuffer(int bitsPerPixel) : bits_(bitsPerPixel) {}

    void Resize(std::size_t pixels) {
        if (bits_ == 8) {
            bytes_.resize(pixels);
        } else {
            words_.resize(pixels);
        }
    }
    void Set(std::size_t i, std::uint32_t value) {
        if (bits_ == 8) {
            bytes_[i] = static_cast<BYTE>(value);
        } else {
            words_[i] = value;
        }
    }
    std::uint32_t Get(std::size_t i) const { return bits_ == 8 ? bytes_[i] : words_[i]; }
    void Fill(std::uint32_t value) {
        if (bits_ == 8) {
            std::fill(bytes_.begin(), bytes_.end(), static_cast<BYTE>(value));
        } else {
            std::fill(words_.begin(), words_.end(), value);
        }
    }
    // Combines the buffer into |count| pixels of |row| from column |x|.
    void Apply(Surface& dest, LONG y, LONG x, std::size_t count, Rop rop) {
        if (bits_ == 8) {
            auto row = dest.Row(y).subspan(static_cast<std::size_t>(x), count);
            ApplyRop<BYTE>(row, std::span<const BYTE>(bytes_.data(), count),
                           rop == Rop::Black || rop == Rop::White ? Rop::Copy : rop);
        } else {
            auto row = dest.Row32(y).subspan(static_cast<std::size_t>(x), count);
            ApplyRop<std::uint32_t>(row, std::span<const std::uint32_t>(words_.data(), count),
                                    rop == Rop::Black || rop == Rop::White ? Rop::Copy : rop);
        }
    }

private:
    int bits_;
    std::vector<BYTE> bytes_;
    std::vector<std::uint32_t> words_;
};

std::uint32_t SolidValue(Surface& dest, std::uint32_t rgb) {
    return dest.BitsPerPixel() == 8 ? NearestIndex(dest, rgb) : rgb;
}

// Copies a block of |source| into a surface of its own, for transfers within one surface.
Surface CopyBlock(const Surface& source, LONG x, LONG y, LONG cx, LONG cy) {
    Surface block(cx, cy, source.BitsPerPixel(), false);
    block.ColorTable() = source.ColorTable();
    const std::size_t bytes = static_cast<std::size_t>(cx) * (source.BitsPerPixel() / 8);
    const std::size_t offset = static_cast<std::size_t>(x) * (source.BitsPerPixel() / 8);
    for (LONG r = 0; r < cy; ++r) {
        std::memcpy(block.Row(r).data(), source.Row(y + r).data() + offset, bytes);
    }
    return block;
}

bool Overlap(LONG ax, LONG ay, LONG bx, LONG by, LONG cx, LONG cy) {
    return ax < bx + cx && bx < ax + cx && ay < by + cy && by < ay + cy;
}

// Rows or columns of a stretch: for each destination pixel, the source pixels under it with
// 16-bit weights summing to 65536 (area averaging), or the one nearest source pixel.
struct AxisMap {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::uint32_t> weights;  // count[i] weights per pixel, from offset[i]
    std::vector<std::size_t> offset;
};

AxisMap NearestAxis(LONG destExtent, LONG sourceStart, LONG sourceExtent, bool mirror,
                    LONG sourceLimit) {
    AxisMap map;
    map.first.resize(static_cast<std::size_t>(destExtent));
    for (LONG i = 0; i < destExtent; ++i) {
        const std::int64_t logical = mirror ? destExtent - 1 - i : i;
        const std::int64_t s = sourceStart + (2 * logical + 1) * sourceExtent / (2 * destExtent);
        map.first[static_cast<std::size_t>(i)] =
            static_cast<int>(std::clamp<std::int64_t>(s, 0, sourceLimit - 1));
    }
    return map;
}

AxisMap AreaAxis(LONG destExtent, LONG sourceStart, LONG sourceExtent, bool mirror) {
    AxisMap map;
    const auto n = static_cast<std::size_t>(destExtent);
    map.first.resize(n);
    map.count.resize(n);
    map.offset.resize(n);
    // In units of 1/destExtent source pixels, destination pixel i covers
    // [i * sourceExtent, (i + 1) * sourceExtent) and source pixel k covers
    // [k * destExtent, (k + 1) * destExtent).
    for (LONG i = 0; i < destExtent; ++i) {
        const std::int64_t logical = mirror ? destExtent - 1 - i : i;
        const std::int64_t begin = logical * sourceExtent;
        const std::int64_t end = begin + sourceExtent;
        const std::int64_t k0 = begin / destExtent;
        const std::int64_t k1 = (end - 1) / destExtent;
        const auto slot = static_cast<std::size_t>(i);
        map.first[slot] = static_cast<int>(k0);
        map.count[slot] = static_cast<int>(k1 - k0 + 1);
        map.offset[slot] = map.weights.size();
        std::uint32_t given = 0;
        for (std::int64_t k = k0; k <= k1; ++k) {
            const std::int64_t lo = std::max(begin, k * destExtent);
            const std::int64_t hi = std::min(end, (k + 1) * destExtent);
            std::uint32_t w = static_cast<std::uint32_t>((hi - lo) * 65536 / sourceExtent);
            if (k == k1) w = 65536 - given;
            given += w;
            map.weights.push_back(w);
        }
    }
    // Source positions outside the source surface repeat its edge.
    for (int& f : map.first) f += static_cast<int>(sourceStart);
    return map;
}

int ClampIndex(int v, LONG limit) {
    return std::clamp(v, 0, static_cast<int>(limit) - 1);
}

}  // namespace

namespace detail {

BOOL BlitFrom(HDC dest, int x, int y, int cx, int cy, Surface* src, int sourceX, int sourceY,
              DWORD rop) {
    const auto op = DecodeRop(rop);
    Surface* dst = DcPixels(dest);
    if (!op || dst == nullptr) return 0;
    if (!UsesSource(*op)) src = nullptr;
    if (UsesSource(*op) && src == nullptr) return 0;
    if (cx <= 0 || cy <= 0) return 1;

    // Clip to both surfaces.
    LONG dx = x, dy = y, sx = sourceX, sy = sourceY, w = cx, h = cy;
    const LONG shiftX = std::max<LONG>({0, -dx, src ? -sx : 0});
    const LONG shiftY = std::max<LONG>({0, -dy, src ? -sy : 0});
    dx += shiftX, sx += shiftX, w -= shiftX;
    dy += shiftY, sy += shiftY, h -= shiftY;
    w = std::min(w, dst->Width() - dx);
    h = std::min(h, dst->Height() - dy);
    if (src) {
        w = std::min(w, src->Width() - sx);
        h = std::min(h, src->Height() - sy);
    }
    if (w <= 0 || h <= 0) return 1;

    const auto count = static_cast<std::size_t>(w);
    if (!UsesSource(*op)) {
        RowBuffer buffer(dst->BitsPerPixel());
        buffer.Resize(count);
        // The raster operation sets every bit of the pixel, whatever it means: index 0 or
        // index 255 of an 8-bit surface, and a 32-bit pixel's fourth byte too.
        buffer.Fill(*op == Rop::Black ? 0 : 0xFFFFFFFF);
        for (LONG r = 0; r < h; ++r) buffer.Apply(*dst, dy + r, dx, count, *op);
        NoteDrawn(dest, RECT{dx, dy, dx + w, dy + h});
        return 1;
    }

    std::optional<Surface> block;
    if (src == dst && Overlap(dx, dy, sx, sy, w, h)) {
        block = CopyBlock(*src, sx, sy, w, h);
        src = &*block;
        sx = 0;
        sy = 0;
    }

    const int destBits = dst->BitsPerPixel();
    const int sourceBits = src->BitsPerPixel();
    if (destBits == sourceBits && (destBits == 32 || Converter::SameColorTables(*src, *dst))) {
        const std::size_t bpp = static_cast<std::size_t>(destBits / 8);
        for (LONG r = 0; r < h; ++r) {
            auto from = src->Row(sy + r).subspan(static_cast<std::size_t>(sx) * bpp, count * bpp);
            if (destBits == 8) {
                ApplyRop<BYTE>(dst->Row(dy + r).subspan(static_cast<std::size_t>(dx), count), from,
                               *op);
            } else {
                ApplyRop<std::uint32_t>(
                    dst->Row32(dy + r).subspan(static_cast<std::size_t>(dx), count),
                    src->Row32(sy + r).subspan(static_cast<std::size_t>(sx), count), *op);
            }
        }
    } else if (sourceBits == 8 && destBits == 32) {
        // The common animation case, a frame of the strip into a 32-bit picture: indices to
        // colours through the table, combined straight into the destination row.
        const Converter convert(*src, *dst);
        for (LONG r = 0; r < h; ++r) {
            if (r + kRowsAhead < h) {
                PrefetchRow(
                    src->Row(sy + r + kRowsAhead).subspan(static_cast<std::size_t>(sx), count));
            }
            ApplyIndexedRop(dst->Row32(dy + r).subspan(static_cast<std::size_t>(dx), count),
                            src->Row(sy + r).subspan(static_cast<std::size_t>(sx), count),
                            convert.RgbTable(), *op);
        }
    } else {
        Converter convert(*src, *dst);
        RowBuffer buffer(destBits);
        buffer.Resize(count);
        for (LONG r = 0; r < h; ++r) {
            const auto from = std::span<const BYTE>(src->Row(sy + r));
            for (std::size_t i = 0; i < count; ++i) {
                buffer.Set(i, convert.Pixel(from, sx + static_cast<LONG>(i)));
            }
            buffer.Apply(*dst, dy + r, dx, count, *op);
        }
    }
    NoteDrawn(dest, RECT{dx, dy, dx + w, dy + h});
    return 1;
}

namespace {

// One stretch, clipped and ready for its algorithm: the destination rectangle (origin dx0,
// dy0, extent dw × dh) takes the source rectangle (sx0, sy0, sw × sh), either mirrored;
// only destination pixels i0 ≤ i < i1, j0 ≤ j < j1 lie inside the destination surface
// (count = i1 − i0 per row).
struct Stretch {
    Surface* src;
    Surface* dst;
    Rop op;
    LONG dx0, dy0, dw, dh;
    LONG sx0, sy0, sw, sh;
    bool mirrorX, mirrorY;
    LONG i0, i1, j0, j1;
    std::size_t count;
    Converter& convert;
    RowBuffer& buffer;
};

// Nearest-neighbour stretch of an 8-bit source that leaves the pixels of |transparentIndex|
// out: the destination keeps what it had under them.
void StretchNearestSkippingIndex(const Stretch& s, int transparentIndex) {
    const AxisMap xs = NearestAxis(s.dw, s.sx0, s.sw, s.mirrorX, s.src->Width());
    const AxisMap ys = NearestAxis(s.dh, s.sy0, s.sh, s.mirrorY, s.src->Height());
    for (LONG j = s.j0; j < s.j1; ++j) {
        const auto row = std::span<const BYTE>(s.src->Row(ys.first[static_cast<std::size_t>(j)]));
        std::size_t i = 0;
        while (i < s.count) {
            while (i < s.count &&
                   row[static_cast<std::size_t>(xs.first[static_cast<std::size_t>(s.i0) + i])] ==
                       transparentIndex) {
                ++i;
            }
            const std::size_t start = i;
            for (; i < s.count; ++i) {
                const LONG sx = xs.first[static_cast<std::size_t>(s.i0) + i];
                if (row[static_cast<std::size_t>(sx)] == transparentIndex) break;
                s.buffer.Set(i - start, s.convert.Pixel(row, sx));
            }
            if (i > start) {
                s.buffer.Apply(*s.dst, s.dy0 + j, s.dx0 + s.i0 + static_cast<LONG>(start),
                               i - start, s.op);
            }
        }
    }
}

// One axis of a stretch as the call gave it: origin and signed extent on each side.
struct AxisCall {
    LONG dest, destExtent, source, sourceExtent;
};

// The source positions each destination pixel of one axis takes in the modes that pick
// rather than average. GDI walks the two extents together as a Bresenham line from the
// origins, its error term starting at 3 * minor - 2 * major, and a destination pixel takes
// every source pixel the line passes while on it; only the line's points inside the visible
// ranges (the rectangle on each side cut to its surface) count. A destination pixel whose
// sources all lie outside the source surface is not drawn.
std::vector<std::vector<int>> PickAxis(AxisCall call, LONG destOrigin, LONG destSize,
                                       const LONG (&destVisible)[2],
                                       const LONG (&sourceVisible)[2]) {
    // A destination one pixel wide takes one source pixel fewer than asked, as on Windows.
    if (std::abs(call.destExtent) == 1 && call.sourceExtent > 1) --call.sourceExtent;
    const std::int64_t major = std::max(std::abs(call.destExtent), std::abs(call.sourceExtent));
    const std::int64_t minor = std::min(std::abs(call.destExtent), std::abs(call.sourceExtent));
    const bool shrinking = std::abs(call.sourceExtent) > std::abs(call.destExtent);
    const LONG destStep = call.destExtent < 0 ? -1 : 1;
    const LONG sourceStep = call.sourceExtent < 0 ? -1 : 1;
    std::vector<std::vector<int>> sources(static_cast<std::size_t>(destSize));
    std::int64_t error = 3 * minor - 2 * major;
    LONG d = call.dest;
    LONG s = call.source;
    for (std::int64_t k = 0; k <= major; ++k) {
        if (d >= destVisible[0] && d < destVisible[1] && s >= sourceVisible[0] &&
            s < sourceVisible[1]) {
            sources[static_cast<std::size_t>(d - destOrigin)].push_back(s);
        }
        const bool minorStep = error > 0;
        error += minorStep ? 2 * minor - 2 * major : 2 * minor;
        if (shrinking) {
            s += sourceStep;
            if (minorStep) d += destStep;
        } else {
            d += destStep;
            if (minorStep) s += sourceStep;
        }
    }
    return sources;
}

// Every stretch mode but HALFTONE: COLORONCOLOR keeps one of the source pixels a destination
// pixel takes (the last of its columns, the first of its rows, as GDI overwrites along a row
// and skips the further rows), BLACKONWHITE ANDs them together (black wins), WHITEONBLACK ORs
// them (white wins); enlarging repeats source pixels.
void StretchPicking(const Stretch& s, int mode, AxisCall xCall, AxisCall yCall) {
    const LONG destX[2] = {s.dx0 + s.i0, s.dx0 + s.i1};
    const LONG destY[2] = {s.dy0 + s.j0, s.dy0 + s.j1};
    const LONG sourceX[2] = {std::max<LONG>(s.sx0, 0),
                             std::min<LONG>(s.sx0 + s.sw, s.src->Width())};
    const LONG sourceY[2] = {std::max<LONG>(s.sy0, 0),
                             std::min<LONG>(s.sy0 + s.sh, s.src->Height())};
    const auto xs = PickAxis(xCall, s.dx0, s.dw, destX, sourceX);
    const auto ys = PickAxis(yCall, s.dy0, s.dh, destY, sourceY);
    const bool merge = mode == BLACKONWHITE || mode == WHITEONBLACK;
    const auto combine = [mode](std::uint32_t a, std::uint32_t b) {
        return mode == BLACKONWHITE ? a & b : a | b;
    };
    for (LONG j = s.j0; j < s.j1; ++j) {
        const std::vector<int>& rows = ys[static_cast<std::size_t>(j)];
        if (rows.empty()) continue;
        const std::size_t rowCount = merge ? rows.size() : 1;
        LONG first = s.i1;
        LONG last = s.i0;
        for (LONG i = s.i0; i < s.i1; ++i) {
            const std::vector<int>& columns = xs[static_cast<std::size_t>(i)];
            if (columns.empty()) continue;
            first = std::min(first, i);
            last = i + 1;
            const std::size_t firstColumn = merge ? 0 : columns.size() - 1;
            std::uint32_t value = 0;
            for (std::size_t r = 0; r < rowCount; ++r) {
                const auto row = std::span<const BYTE>(s.src->Row(rows[r]));
                for (std::size_t c = firstColumn; c < columns.size(); ++c) {
                    const std::uint32_t pixel = s.convert.Pixel(row, columns[c]);
                    value = r == 0 && c == firstColumn ? pixel : combine(value, pixel);
                }
            }
            s.buffer.Set(static_cast<std::size_t>(i - s.i0), value);
        }
        if (first >= last) continue;
        if (first > s.i0) {
            // The run starts later than the buffer: move it to the buffer's start.
            for (LONG i = first; i < last; ++i) {
                s.buffer.Set(static_cast<std::size_t>(i - first),
                             s.buffer.Get(static_cast<std::size_t>(i - s.i0)));
            }
        }
        s.buffer.Apply(*s.dst, s.dy0 + j, s.dx0 + first, static_cast<std::size_t>(last - first),
                       s.op);
    }
}

// HALFTONE stretch: each destination pixel is the average of the source area it covers,
// weighted by how much of each source pixel lies inside it.
void StretchAveraging(const Stretch& s) {
    const AxisMap xs = AreaAxis(s.dw, s.sx0, s.sw, s.mirrorX);
    const AxisMap ys = AreaAxis(s.dh, s.sy0, s.sh, s.mirrorY);
    // Source columns the clipped destination reads.
    int lo = xs.first[static_cast<std::size_t>(s.i0)];
    int hi = lo;
    for (LONG i = s.i0; i < s.i1; ++i) {
        const auto column = static_cast<std::size_t>(i);
        lo = std::min(lo, xs.first[column]);
        hi = std::max(hi, xs.first[column] + xs.count[column] - 1);
    }
    const auto span = static_cast<std::size_t>(hi - lo + 1);
    std::vector<std::uint32_t> red(span), green(span), blue(span);
    for (LONG j = s.j0; j < s.j1; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        std::fill(red.begin(), red.end(), 0);
        std::fill(green.begin(), green.end(), 0);
        std::fill(blue.begin(), blue.end(), 0);
        for (int k = 0; k < ys.count[sj]; ++k) {
            const std::uint32_t wy = ys.weights[ys.offset[sj] + static_cast<std::size_t>(k)];
            if (wy == 0) continue;
            const auto row =
                std::span<const BYTE>(s.src->Row(ClampIndex(ys.first[sj] + k, s.src->Height())));
            for (std::size_t c = 0; c < span; ++c) {
                const std::uint32_t rgb =
                    s.convert.Rgb(row, ClampIndex(lo + static_cast<int>(c), s.src->Width()));
                red[c] += wy * ((rgb >> 16) & 0xFF);
                green[c] += wy * ((rgb >> 8) & 0xFF);
                blue[c] += wy * (rgb & 0xFF);
            }
        }
        for (std::size_t i = 0; i < s.count; ++i) {
            const auto si = static_cast<std::size_t>(s.i0) + i;
            std::uint64_t r = 0, g = 0, b = 0;
            for (int k = 0; k < xs.count[si]; ++k) {
                const std::uint64_t wx =
                    xs.weights[xs.offset[si] + static_cast<std::size_t>(k)];
                const auto c = static_cast<std::size_t>(xs.first[si] + k - lo);
                r += wx * red[c];
                g += wx * green[c];
                b += wx * blue[c];
            }
            constexpr std::uint64_t kHalf = std::uint64_t{1} << 31;
            const std::uint32_t rgb = static_cast<std::uint32_t>(
                ((r + kHalf) >> 32) << 16 | ((g + kHalf) >> 32) << 8 | ((b + kHalf) >> 32));
            s.buffer.Set(i, s.dst->BitsPerPixel() == 8 ? s.convert.IndexFor(rgb) : rgb);
        }
        s.buffer.Apply(*s.dst, s.dy0 + j, s.dx0 + s.i0, s.count, s.op);
    }
}

}  // namespace

BOOL StretchFrom(HDC dest, int x, int y, int cx, int cy, Surface* src, int sourceX, int sourceY,
                 int sourceCx, int sourceCy, DWORD rop, int transparentIndex) {
    if (transparentIndex >= 0 && (src == nullptr || src->BitsPerPixel() != 8)) {
        transparentIndex = -1;
    }
    if (cx > 0 && cy > 0 && cx == sourceCx && cy == sourceCy && transparentIndex < 0) {
        return BlitFrom(dest, x, y, cx, cy, src, sourceX, sourceY, rop);
    }
    const auto op = DecodeRop(rop);
    Surface* dst = DcPixels(dest);
    if (!op || dst == nullptr) return 0;
    if (!UsesSource(*op)) {
        const int left = cx < 0 ? x + cx + 1 : x;
        const int top = cy < 0 ? y + cy + 1 : y;
        return BlitFrom(dest, left, top, std::abs(cx), std::abs(cy), nullptr, 0, 0, rop);
    }
    if (src == nullptr) return 0;
    // Nothing to draw is no failure, as on Windows: empty extents, or a source rectangle
    // wholly off its surface.
    if (cx == 0 || cy == 0 || sourceCx == 0 || sourceCy == 0) return 1;

    // A negative extent e at origin o covers o + e + 1 to o and runs backwards.
    const bool mirrorX = (cx < 0) != (sourceCx < 0);
    const bool mirrorY = (cy < 0) != (sourceCy < 0);
    const LONG dx0 = cx < 0 ? x + cx + 1 : x;
    const LONG dy0 = cy < 0 ? y + cy + 1 : y;
    const LONG sx0 = sourceCx < 0 ? sourceX + sourceCx + 1 : sourceX;
    const LONG sy0 = sourceCy < 0 ? sourceY + sourceCy + 1 : sourceY;
    const LONG dw = std::abs(cx), dh = std::abs(cy), sw = std::abs(sourceCx),
               sh = std::abs(sourceCy);
    if (sx0 >= src->Width() || sy0 >= src->Height() || sx0 + sw <= 0 || sy0 + sh <= 0) return 1;

    // Destination pixels inside the destination surface.
    const LONG i0 = std::max<LONG>(0, -dx0), i1 = std::min<LONG>(dw, dst->Width() - dx0);
    const LONG j0 = std::max<LONG>(0, -dy0), j1 = std::min<LONG>(dh, dst->Height() - dy0);
    if (i0 >= i1 || j0 >= j1) return 1;
    const auto count = static_cast<std::size_t>(i1 - i0);

    std::optional<Surface> copy;
    if (src == dst) {
        copy = CopyBlock(*src, 0, 0, src->Width(), src->Height());
        src = &*copy;
    }
    Converter convert(*src, *dst);
    RowBuffer buffer(dst->BitsPerPixel());
    buffer.Resize(count);

    const Stretch stretch{src, dst, *op, dx0, dy0, dw, dh, sx0, sy0, sw, sh, mirrorX, mirrorY,
                          i0, i1, j0, j1, count, convert, buffer};
    if (transparentIndex >= 0) {
        StretchNearestSkippingIndex(stretch, transparentIndex);
    } else if (const int mode = GetStretchBltMode(dest); mode != HALFTONE) {
        StretchPicking(stretch, mode, AxisCall{x, cx, sourceX, sourceCx},
                       AxisCall{y, cy, sourceY, sourceCy});
    } else {
        StretchAveraging(stretch);
    }
    NoteDrawn(dest, RECT{dx0 + i0, dy0 + j0, dx0 + i1, dy0 + j1});
    return 1;
}

}  // namespace detail

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    return detail::BlitFrom(dest, x, y, cx, cy, DcPixels(source), sourceX, sourceY, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY,
                int sourceCx, int sourceCy, DWORD rop) {
    return detail::StretchFrom(dest, x, y, cx, cy, DcPixels(source), sourceX, sourceY, sourceCx,
                               sourceCy, rop, -1);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Surface* dst = DcPixels(hdc);
    if (dst == nullptr || rect == nullptr) return 0;
    COLORREF color = 0;
    if (brush >= 1 && brush <= 31) {
        color = GetSysColor(static_cast<int>(brush) - 1);
    } else if (const detail::BrushObject* object = detail::FindBrush(brush)) {
        color = object->color;
    } else {
        return 0;
    }
    // The rectangle is a pattern blit's origin and extents: a negative extent e at origin o
    // covers o + e + 1 to o, as on Windows, where FillRect hands the rectangle to PatBlt.
    const LONG x0 = rect->right < rect->left ? rect->right + 1 : rect->left;
    const LONG x1 = rect->right < rect->left ? rect->left + 1 : rect->right;
    const LONG y0 = rect->bottom < rect->top ? rect->bottom + 1 : rect->top;
    const LONG y1 = rect->bottom < rect->top ? rect->top + 1 : rect->bottom;
    const LONG left = std::max<LONG>(x0, 0);
    const LONG top = std::max<LONG>(y0, 0);
    const LONG right = std::min(x1, dst->Width());
    const LONG bottom = std::min(y1, dst->Height());
    if (left >= right || top >= bottom) return 1;
    const std::uint32_t value = SolidValue(*dst, ColorRefToRgb(color));
    for (LONG r = top; r < bottom; ++r) {
        if (dst->BitsPerPixel() == 8) {
            auto row = dst->Row(r).subspan(static_cast<std::size_t>(left),
                                           static_cast<std::size_t>(right - left));
            std::fill(row.begin(), row.end(), static_cast<BYTE>(value));
        } else {
            auto row = dst->Row32(r).subspan(static_cast<std::size_t>(left),
                                             static_cast<std::size_t>(right - left));
            std::fill(row.begin(), row.end(), value);
        }
    }
    NoteDrawn(hdc, RECT{left, top, right, bottom});
    return 1;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    const Surface* pixels = DcPixels(hdc);
    if (pixels == nullptr || x < 0 || y < 0 || x >= pixels->Width() || y >= pixels->Height()) {
        return CLR_INVALID;
    }
    return RgbToColorRef(pixels->PixelRgb(x, y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Surface* pixels = DcPixels(hdc);
    if (pixels == nullptr || x < 0 || y < 0 || x >= pixels->Width() || y >= pixels->Height()) {
        return CLR_INVALID;
    }
    const std::uint32_t rgb = ColorRefToRgb(color);
    if (pixels->BitsPerPixel() == 8) {
        pixels->Row(y)[static_cast<std::size_t>(x)] = NearestIndex(*pixels, rgb);
    } else {
        pixels->Row32(y)[static_cast<std::size_t>(x)] = rgb;
    }
    NoteDrawn(hdc, RECT{x, y, x + 1, y + 1});
    return RgbToColorRef(pixels->PixelRgb(x, y));
}

}  // namespace win32
