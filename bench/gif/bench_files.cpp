/*
 * Writes the benchmark animations as GIF files with giflib's encoder. Palette builds one shared
 * 256-colour global map, FramePixels makes each frame's indices, and Write emits the screen
 * descriptor, a looping extension, then a graphics control block and image rows for each frame.
 * The BenchFiles constructor writes both files into its temporary folder and ends the process if
 * either fails. Files builds that object once, on its first call.
 */
#include "bench_files.h"

#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace qf::bench {
namespace {

// Lets unique_ptr release the colour map through giflib's own free function.
struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// A smooth ramp of 256 colours, as a photo-like animation's palette has.
std::unique_ptr<ColorMapObject, MapDeleter> Palette() {
    // Entry i is (i, 3i mod 256, 255 − i); for example, 100 gives (100, 44, 155).
    std::vector<GifColorType> colors(256);
    for (int i = 0; i < 256; ++i) {
        colors[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>((i * 3) & 0xFF),
                     static_cast<GifByteType>(255 - i)};
    }
    return std::unique_ptr<ColorMapObject, MapDeleter>(GifMakeMapObject(256, colors.data()));
}

// Moving diagonal bands with a little deterministic noise: compresses like real animation
// frames do, neither trivially nor not at all. With |transparent|, a moving quarter of the
// frame is index 0, which shows the frame below.
std::vector<GifPixelType> FramePixels(const AnimationSpec& animation, int frame) {
    std::vector<GifPixelType> pixels(static_cast<std::size_t>(animation.width * animation.height));
    // The seed depends on the frame, so frames differ from each other while every run produces the
    // same bytes.
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(frame);
    for (int y = 0; y < animation.height; ++y) {
        for (int x = 0; x < animation.width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // The band term is 0 to 199 and the noise adds 0 to 3, so indices run from 1 to 203.
            // Index 0 comes only from the transparency rule. For example, x=12, y=0 in frame 1
            // gives 2+2+1 = 5, plus noise, so 5 to 8.
            int index = 1 + (((x + y) / 6 + frame * 2) % 200) + static_cast<int>(noise & 3);
            // Marks cells 40 wide and 30 tall, one diagonal in four, shifting each frame; frame 0
            // is never marked, which matches its control block.
            if (animation.transparent && frame > 0 && ((x / 40 + y / 30 + frame) % 4) == 0) index = 0;
            pixels[static_cast<std::size_t>(y * animation.width + x)] = static_cast<GifPixelType>(index);
        }
    }
    return pixels;
}

bool Write(const QString& path, const AnimationSpec& animation) {
    int error = 0;
    // Passing false means an existing file is overwritten rather than refused.
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (gif == nullptr) return false;
    EGifSetGifVersion(gif, true);
    const auto palette = Palette();
    bool ok = EGifPutScreenDesc(gif, animation.width, animation.height, 8, 0, palette.get()) == GIF_OK;

    // The NETSCAPE2.0 application block. Its data sub-block is id 1 followed by a little-endian
    // loop count of 0, which loops forever.
    GifByteType loop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    GifByteType loopData[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof(loop), loop) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof(loopData), loopData) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;

    for (int frame = 0; ok && frame < animation.frames; ++frame) {
        const bool transparent = animation.transparent && frame > 0;
        // Disposal 1 (keep), delay 4/100 s, transparent index 0 when flagged.
        GifByteType control[] = {static_cast<GifByteType>((1 << 2) | (transparent ? 1 : 0)), 4, 0,
                                 0};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof(control), control) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, animation.width, animation.height, false, nullptr) == GIF_OK;
        auto pixels = FramePixels(animation, frame);
        for (int y = 0; ok && y < animation.height; ++y) {
            ok = EGifPutLine(gif, pixels.data() + static_cast<std::size_t>(y * animation.width),
                             animation.width) == GIF_OK;
        }
    }
    // The file is closed even after a failure, and the result needs both the writes and the close
    // to succeed.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace

// The paths use dir_, which works because dir_ is declared before them and so is constructed
// first.
BenchFiles::BenchFiles()
    : large_(dir_.filePath("large-400x300x200.gif")),
      strip_(dir_.filePath("strip-48x32x1000.gif")) {
    if (!dir_.isValid() || !Write(large_, kLargeAnimation) || !Write(strip_, kLongStrip)) {
        std::fprintf(stderr, "cannot write the benchmark animations\n");
        std::exit(1);
    }
}

const BenchFiles& Files() {
    static const BenchFiles files;
    return files;
}

}  // namespace qf::bench
