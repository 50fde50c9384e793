// Frame export's encoder against giflib's: one frame's indices coded as a one-frame GIF, by
// the engine straight from the frame strip and by EGifPutLine from the same indices. Two
// frames: 400 × 300 of noise (every index equally likely; the LZW table fills and clears
// often) and 1920 × 1080 flat-ish (bands of one colour with a speck every 61 pixels).
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "gif/gif_encoder.h"
#include "gif/gif_viewer.h"

namespace qf::bench {
namespace {

struct Frame {
    int width;
    int height;
    std::vector<std::uint8_t> indices;  // rows top to bottom
};

Frame NoisyFrame() {
    Frame frame{400, 300, {}};
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < frame.width * frame.height; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        frame.indices.push_back(static_cast<std::uint8_t>(state >> 24));
    }
    return frame;
}

Frame FlatFrame() {
    Frame frame{1920, 1080, {}};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const int band = (y / 40 + x / 480) % 16;
            frame.indices.push_back(
                static_cast<std::uint8_t>((x * 7 + y * 3) % 61 == 0 ? 200 + band : band));
        }
    }
    return frame;
}

const Frame& FrameOf(const benchmark::State& state) {
    static const Frame noisy = NoisyFrame();
    static const Frame flat = FlatFrame();
    return state.range(0) == 0 ? noisy : flat;
}

int AppendToVector(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// |frame| as a one-frame GIF written by giflib, with a 256-entry global table.
std::vector<std::uint8_t> GiflibStream(const Frame& frame, std::size_t reserve) {
    std::vector<std::uint8_t> out;
    out.reserve(reserve);
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendToVector, &error);
    GifColorType colors[256];
    for (int i = 0; i < 256; ++i) {
        colors[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                     static_cast<GifByteType>(i * 5)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colors);
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, frame.width, frame.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < frame.height; ++y) {
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(frame.indices.data()) +
                                  static_cast<std::size_t>(y) * frame.width,
                         frame.width) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) out.clear();
    return out;
}

// A viewer holding |frame| as its only frame, loaded from giflib's own stream of it.
class LoadedFrame {
public:
    explicit LoadedFrame(const Frame& frame) : file_(GiflibStream(frame, 0)) {
        loaded_ = viewer_.LoadGIF(file_, 1, nullptr, 0) == -1;
    }
    bool Loaded() const { return loaded_; }
    cGIFViewer& Viewer() { return viewer_; }

private:
    std::vector<std::uint8_t> file_;
    cGIFViewer viewer_;
    bool loaded_ = false;
};

// The engine's encoder on the frame where it lies in the strip: EncodeFramePicture's work up
// to the picture load.
void BM_EncodeFrameStream(benchmark::State& state) {
    const Frame& frame = FrameOf(state);
    LoadedFrame loaded(frame);
    if (!loaded.Loaded()) return state.SkipWithError("LoadGIF failed");
    const FrameStrip& strip = loaded.Viewer().Strip();
    const auto stride = static_cast<std::ptrdiff_t>(win32::RowStride(strip.Width(), 8));
    const FramePixels pixels{strip.Bits().data() + (strip.Height() - 1) * stride, -stride,
                             frame.width, frame.height};
    const std::span<const std::uint32_t, 256> palette(loaded.Viewer().Tables().PaletteRowData(0),
                                                      256);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> stream = EncodeFrameStream(pixels, palette, -1);
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The whole GIF path of FrameImage: encoding, then loading the stream as a picture.
void BM_FrameImageGif(benchmark::State& state) {
    LoadedFrame loaded(FrameOf(state));
    if (!loaded.Loaded()) return state.SkipWithError("LoadGIF failed");
    for (auto _ : state) {
        const auto picture = loaded.Viewer().FrameImage(1, 0);
        if (picture == nullptr) return state.SkipWithError("FrameImage failed");
        benchmark::DoNotOptimize(picture.get());
    }
}

// giflib writing the same indices into memory, line by line.
void BM_EGifPutLine(benchmark::State& state) {
    const Frame& frame = FrameOf(state);
    const std::size_t reserve = frame.indices.size() + 801;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> stream = GiflibStream(frame, reserve);
        if (stream.empty()) return state.SkipWithError("giflib failed");
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Argument 0: 400 × 300 noise; 1: 1920 × 1080 flat-ish.
BENCHMARK(BM_EncodeFrameStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EGifPutLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameImageGif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf::bench
