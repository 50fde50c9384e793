/*
 * Encodes one GifStream into an in-memory GIF with giflib's encoder, whose output callback appends
 * each chunk to the byte vector given as user data. EncodeGif writes the screen descriptor with an
 * optional global map, an optional graphic control extension for transparency, the image
 * descriptor with an optional local map, then the pixel rows, and closes the stream. A giflib
 * error at any step throws std::runtime_error. IndexColors builds a palette whose blue equals its
 * index.
 */
#include "platform/gif_builder.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace qf::testing {
namespace {

// Called by giflib for each chunk; returning the full length reports every byte as written.
int Append(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using MapPtr = std::unique_ptr<ColorMapObject, MapDeleter>;

// An empty list gives a null map, which giflib writes as no map. Otherwise the size doubles from 2
// to the first power of two that holds all colours, e.g. 3 colours give 4 and 1 gives 2, and the
// padding entries are black.
MapPtr MakeMap(const std::vector<GifColor>& colors) {
    if (colors.empty()) return nullptr;
    int size = 2;
    while (size < static_cast<int>(colors.size())) size *= 2;
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colors.size(); ++i) {
        entries[i] = GifColorType{colors[i].red, colors[i].green, colors[i].blue};
    }
    MapPtr map(GifMakeMapObject(size, entries.data()));
    if (!map) throw std::runtime_error("colour map");
    return map;
}

void Check(int result, const char* what) {
    if (result == GIF_ERROR) throw std::runtime_error(what);
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const GifStream& stream) {
    std::vector<std::uint8_t> out;
    int error = 0;
    struct Closer {
        void operator()(GifFileType* file) const {
            int ignored = 0;
            EGifCloseFile(file, &ignored);
        }
    };
    std::unique_ptr<GifFileType, Closer> owner(EGifOpen(&out, Append, &error));
    if (!owner) throw std::runtime_error("EGifOpen");
    GifFileType* gif = owner.get();
    EGifSetGifVersion(gif, true);
    const MapPtr global = MakeMap(stream.globalColors);
    Check(EGifPutScreenDesc(gif, stream.screenWidth, stream.screenHeight, 8, stream.background,
                            global.get()),
          "screen");
    const GifImage& image = stream.image;
    if (image.transparent >= 0) {
        // Packed byte 0x01 sets only the transparent-colour flag; the two delay bytes stay 0 and
        // the last byte is the transparent index.
        const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(image.transparent)};
        Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), "control");
    }
    const MapPtr local = MakeMap(image.localColors);
    Check(EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlace,
                           local.get()),
          "image");
    // The encoder writes rows in the order given; interlaced ones go pass by pass.
    std::vector<int> order;
    if (image.interlace) {
        // The four GIF interlace passes; for a height of 5 the rows go out as 0, 4, 2, 1, 3.
        const int start[] = {0, 4, 2, 1};
        const int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int row = start[pass]; row < image.height; row += step[pass]) order.push_back(row);
        }
    } else {
        for (int row = 0; row < image.height; ++row) order.push_back(row);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
    for (int row : order) {
        std::memcpy(line.data(), image.pixels.data() + static_cast<std::size_t>(row) * image.width,
                    line.size());
        Check(EGifPutLine(gif, line.data(), image.width), "line");
    }
    // Releasing first hands the file to EGifCloseFile, so the deleter does not close it again;
    // this close's error is checked.
    Check(EGifCloseFile(owner.release(), &error), "close");
    return out;
}

std::vector<GifColor> IndexColors(int count) {
    std::vector<GifColor> colors;
    for (int j = 0; j < count; ++j) colors.push_back({0, 0, static_cast<std::uint8_t>(j)});
    return colors;
}

}  // namespace qf::testing
