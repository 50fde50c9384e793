// LoadGIF (parse, then decode every frame into the frame strip) against giflib reading the
// same file whole (open, DGifSlurp, close): what the engine's one-frame-stream decoding costs
// over the decoder it rests on.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <QString>
#include <filesystem>

#include "bench_files.h"
#include "gif/gif_viewer.h"

namespace qf::bench {
namespace {

const QString& FileOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Files().Large() : Files().Strip();
}

void BM_LoadGIF(benchmark::State& state) {
    const QString& path = FileOf(state);
    cGIFViewer viewer;
    for (auto _ : state) {
        // Without a host: the load decodes every frame and draws none.
        const std::int32_t frames =
            viewer.LoadGIF(std::filesystem::path(path.toStdU16String()), 1, nullptr, 0);
        if (frames >= 0) state.SkipWithError("LoadGIF failed");
        benchmark::DoNotOptimize(frames);
        viewer.UnloadGIF();
    }
}

void BM_DGifSlurp(benchmark::State& state) {
    const QByteArray path = FileOf(state).toLocal8Bit();
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.constData(), &error);
        if (gif == nullptr || DGifSlurp(gif) != GIF_OK) state.SkipWithError("DGifSlurp failed");
        if (gif != nullptr) {
            benchmark::DoNotOptimize(gif->ImageCount);
            DGifCloseFile(gif, &error);
        }
    }
}

// Argument 0: 200 frames of 400 × 300; 1: 1000 frames of 48 × 32.
BENCHMARK(BM_LoadGIF)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DGifSlurp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf::bench
