/*
 * Turns a list of frame images into one looping animated GIF on disk through giflib. WriteGif
 * converts every frame to ARGB32, then BuildPalette counts the opaque pixels of all frames
 * together to pick one shared 256-entry table with index 0 reserved for transparency. The file is
 * then written in the order GIF needs: the screen descriptor with that table, the NETSCAPE2.0 loop
 * block, and then for each frame a graphics control extension, an image descriptor and its rows of
 * indices picked by Nearest. Any giflib failure is reported on stderr and ends the write with
 * false.
 */
#include "gif_writer.h"

#include <gif_lib.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace artgen {

namespace {

// The screen's background and every frame's transparent colour point here, and Nearest never
// returns it, so only pixels that fail Opaque come out see-through.
constexpr int kTransparentIndex = 0;
constexpr int kPaletteSize = 256;

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Alpha is cut at half, since GIF has no partial transparency: 128 and above is drawn, and 127 and
// below becomes index 0.
bool Opaque(QRgb pixel) {
    return qAlpha(pixel) >= 128;
}

// The most frequent colours of all frames, counted in 5-bit-per-channel bins so that
// antialiased shades of one colour share an entry. Index 0 is kept for transparency.
std::vector<QRgb> BuildPalette(std::span<const GifFrame> frames, QRgb transparentShows) {
    std::map<int, std::array<long, 4>> bins;  // key -> (count, red, green, blue sums)
    for (const GifFrame& frame : frames) {
        for (int y = 0; y < frame.image.height(); ++y) {
            for (int x = 0; x < frame.image.width(); ++x) {
                const QRgb pixel = frame.image.pixel(x, y);
                if (!Opaque(pixel)) continue;
                // Each bin is keyed by the top five bits of each channel and keeps sums so its
                // colour can be averaged later. For example, (255, 128, 0) gives 31 << 10 | 16 <<
                // 5 | 0 = 32256, and (250, 130, 4) lands in the same bin.
                const int key =
                    (qRed(pixel) >> 3) << 10 | (qGreen(pixel) >> 3) << 5 | (qBlue(pixel) >> 3);
                auto& bin = bins[key];
                bin[0] += 1;
                bin[1] += qRed(pixel);
                bin[2] += qGreen(pixel);
                bin[3] += qBlue(pixel);
            }
        }
    }
    std::vector<std::pair<long, QRgb>> ranked;
    for (const auto& [key, bin] : bins) {
        // Each bin becomes its pixel count plus the mean of its members, so a palette entry is the
        // average shade of the bin rather than its corner value.
        ranked.emplace_back(
            bin[0], qRgb(static_cast<int>(bin[1] / bin[0]), static_cast<int>(bin[2] / bin[0]),
                         static_cast<int>(bin[3] / bin[0])));
    }
    // Ties broken by colour value so the table never depends on the map's iteration details.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // Slot 0 holds the colour shown by a viewer that ignores transparency. Up to 255 of the most
    // frequent bins follow it, and pixels from rarer bins are later matched to their nearest
    // surviving entry.
    std::vector<QRgb> palette{transparentShows};
    for (const auto& [count, colour] : ranked) {
        if (static_cast<int>(palette.size()) == kPaletteSize) break;
        palette.push_back(colour);
    }
    while (static_cast<int>(palette.size()) < kPaletteSize) palette.push_back(qRgb(0, 0, 0));
    // The palette always has exactly kPaletteSize entries, padded with black when the frames hold
    // fewer colours, because WriteGif reads all 256 of them.
    return palette;
}

// The search starts at index 1 so an opaque pixel can never be written as the transparent index.
// The weights 3, 4 and 2 make green differences count most and blue least; for (10, 0, 0) against
// black the distance is 10 * 10 * 3 = 300. Ties keep the lower index because only a strictly
// smaller distance replaces the best.
GifByteType Nearest(const std::vector<QRgb>& palette, QRgb pixel) {
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < static_cast<int>(palette.size()); ++i) {
        const long dr = qRed(pixel) - qRed(palette[static_cast<std::size_t>(i)]);
        const long dg = qGreen(pixel) - qGreen(palette[static_cast<std::size_t>(i)]);
        const long db = qBlue(pixel) - qBlue(palette[static_cast<std::size_t>(i)]);
        const long distance = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<GifByteType>(best);
}

// Returns false so each failing step can end WriteGif in one statement; the handle's closer then
// shuts the partly written file.
bool Report(GifFileType* gif, const char* step) {
    std::fprintf(stderr, "artgen: GIF %s failed: %s\n", step, GifErrorString(gif->Error));
    return false;
}

}  // namespace

bool WriteGif(const QString& path, QSize screen, std::span<const GifFrame> frames, int loopCount) {
    // Converting each frame once means the palette pass and the encoding loop read pixels in one
    // known format; position, disposal and delay pass through unchanged.
    std::vector<GifFrame> plain;
    for (const GifFrame& frame : frames) {
        plain.push_back({frame.image.convertToFormat(QImage::Format_ARGB32), frame.at,
                         frame.disposal, frame.delay});
    }
    const std::vector<QRgb> palette = BuildPalette(plain, qRgb(250, 246, 236));

    int error = 0;
    GifHandle gif(EGifOpenFileName(path.toLocal8Bit().constData(), false, &error));
    if (!gif) {
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", qPrintable(path),
                     GifErrorString(error));
        return false;
    }
    // Marks the stream as GIF89a, which the graphics control and application extensions written
    // below require.
    EGifSetGifVersion(gif.get(), true);
    std::array<GifColorType, kPaletteSize> colours{};
    for (int i = 0; i < kPaletteSize; ++i) {
        const QRgb c = palette[static_cast<std::size_t>(i)];
        colours[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(c)),
                                                static_cast<GifByteType>(qGreen(c)),
                                                static_cast<GifByteType>(qBlue(c))};
    }
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(kPaletteSize, colours.data()));
    if (!map) return Report(gif.get(), "colour table");
    // Sets a colour resolution of 8 bits, a background at the transparent index, and the shared
    // table as the global map that every frame uses.
    if (EGifPutScreenDesc(gif.get(), screen.width(), screen.height(), 8, kTransparentIndex,
                          map.get()) == GIF_ERROR) {
        return Report(gif.get(), "screen descriptor");
    }
    // NETSCAPE2.0 application extension: sub-block 1 carries the loop count, little-endian.
    const GifByteType loop[3] = {1, static_cast<GifByteType>(loopCount & 0xFF),
                                 static_cast<GifByteType>((loopCount >> 8) & 0xFF)};
    // The loop block is written once, before the first frame. A loopCount of 300 is sent as 1,
    // 0x2C, 0x01, low byte first.
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.get()) == GIF_ERROR) {
        return Report(gif.get(), "loop extension");
    }
    std::vector<GifByteType> row;
    for (const GifFrame& frame : plain) {
        GraphicsControlBlock control{};
        // The Disposal enum values equal GIF's disposal codes 0 to 3, so the cast passes them
        // straight through.
        control.DisposalMode = static_cast<int>(frame.disposal);
        control.UserInputFlag = false;
        control.DelayTime = frame.delay;
        // Every frame declares index 0 transparent, so pixels that fail Opaque let what lies
        // beneath show through.
        control.TransparentColor = kTransparentIndex;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                             extension) == GIF_ERROR) {
            return Report(gif.get(), "graphics control extension");
        }
        const int width = frame.image.width(), height = frame.image.height();
        // There is no local colour table and no interlacing. The frame sits at its own offset
        // inside the logical screen and must fit within it.
        if (EGifPutImageDesc(gif.get(), frame.at.x(), frame.at.y(), width, height, false,
                             nullptr) == GIF_ERROR) {
            return Report(gif.get(), "image descriptor");
        }
        row.resize(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = frame.image.pixel(x, y);
                row[static_cast<std::size_t>(x)] =
                    Opaque(pixel) ? Nearest(palette, pixel) : GifByteType{kTransparentIndex};
            }
            if (EGifPutLine(gif.get(), row.data(), width) == GIF_ERROR) {
                return Report(gif.get(), "image data");
            }
        }
    }
    // The handle is released first so the closer does not close it a second time after
    // EGifCloseFile has taken it.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR) {
        std::fprintf(stderr, "artgen: cannot finish %s: %s\n", qPrintable(path),
                     GifErrorString(error));
        return false;
    }
    // giflib creates the file readable by its owner only; the program folder is for everyone.
    QFile::setPermissions(
        path, QFile::permissions(path) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

}  // namespace artgen
