// One animation tick (the host asked for its DC, the frame composed in the back buffer with
// its transparency, the composed picture copied to the host's 32-bit DC, the one-shot timer
// set again) against the plainest work a tick cannot avoid: expanding the same frame's 8-bit
// pixels through its colour table into 32 bits, in a plain loop. The two run interleaved in
// one benchmark, each timed on its own, so a machine busy with other work slows both alike.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench_files.h"
#include "gif/frame_strip.h"
#include "gif/frame_table.h"
#include "gif/gif_render.h"
#include "gif/gif_viewer.h"
#include "platform/win32/gdi.h"
#include "platform/win32/handle_table.h"
#include "platform/win32/timers.h"

namespace qf::bench {
namespace {

constexpr int kWidth = kLargeAnimation.width;
constexpr int kHeight = kLargeAnimation.height;

// A 32-bit bitmap in a memory DC.
class Canvas {
public:
    Canvas()
        : dc_(win32::CreateCompatibleDC(0)),
          bitmap_(win32::CreateCompatibleBitmap(0, kWidth, kHeight)),
          old_(win32::SelectObject(dc_, bitmap_)) {}
    ~Canvas() {
        win32::SelectObject(dc_, old_);
        win32::DeleteObject(bitmap_);
        win32::DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    win32::HDC Dc() const { return dc_; }

private:
    win32::HDC dc_;
    win32::HBITMAP bitmap_;
    win32::HGDIOBJ old_;
};

class Host final : public IGifRender {
public:
    explicit Host(win32::HDC dc) : dc_(dc) {}
    void GetRenderDC(std::int32_t, std::int32_t, std::uint32_t& destDC, std::uint32_t&, bool&,
                     bool&) override {
        destDC = dc_;
    }
    void Rendered(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}

private:
    win32::HDC dc_;
};

// A viewer playing the large animation through a back buffer over a colour, at actual size.
class PlayingViewer {
public:
    PlayingViewer() : window_(win32::CreateWindowHandle()), host_(screen_.Dc()) {
        ok_ = viewer_.LoadGIF(std::filesystem::path(Files().Large().toStdU16String()), 1, &host_, window_) == kLargeAnimation.frames;
        std::int32_t y = -1;
        ok_ = ok_ && viewer_.SetAnimationBkg(0, 0x00808080, 0, 0, kWidth, kHeight, 0, -1, y) &&
              viewer_.BackBufferDC() != 0;
        viewer_.AnimationState(cGIFViewer::kPlaying);
    }
    ~PlayingViewer() {
        viewer_.UnloadGIF();
        win32::DestroyWindowHandle(window_);
    }
    PlayingViewer(const PlayingViewer&) = delete;
    PlayingViewer& operator=(const PlayingViewer&) = delete;

    bool ok() const { return ok_; }
    cGIFViewer& viewer() { return viewer_; }
    win32::HWND window() const { return window_; }

private:
    win32::HWND window_;
    Canvas screen_;
    Host host_;
    cGIFViewer viewer_;
    bool ok_ = false;
};

// The tick as the window timer delivers it.
void BM_AnimationTick(benchmark::State& state) {
    PlayingViewer playing;
    if (!playing.ok()) state.SkipWithError("no back buffer");
    for (auto _ : state) {
        if (!win32::FireTimer(playing.window(), playing.viewer().TimerId())) {
            state.SkipWithError("the animation timer was not set again");
            break;
        }
    }
}

// Every frame's 8-bit pixels on their own, rows top first one after the other, as a decoder
// hands a frame out: what a plain expansion reads.
std::vector<std::vector<std::uint8_t>> PlainFrames(const GifTables& tables,
                                                   const FrameStrip& strip) {
    const std::span<const std::uint8_t> bits = strip.Bits();
    const auto stride = static_cast<std::size_t>(win32::RowStride(strip.Width(), 8));
    std::vector<std::vector<std::uint8_t>> frames;
    for (const FrameInfo& f : tables.Frames) {
        std::vector<std::uint8_t>& pixels = frames.emplace_back();
        for (std::int32_t y = 0; y < f.Height; ++y) {
            // The strip's rows are stored bottom-up.
            const std::uint8_t* row = bits.data() +
                                      static_cast<std::size_t>(strip.Height() - 1 - y) * stride +
                                      static_cast<std::size_t>(f.Position);
            pixels.insert(pixels.end(), row, row + f.Width);
        }
    }
    return frames;
}

// The plain expand loop: each 8-bit index through the colour table into 32 bits.
void Expand(const std::vector<std::uint8_t>& pixels, const std::uint32_t* palette,
            std::uint32_t* out) {
    for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = palette[pixels[i]];
}

struct Stamp {
    std::chrono::steady_clock::time_point wall;
    std::int64_t cpuNs;
};

Stamp Now() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return {std::chrono::steady_clock::now(),
            std::int64_t{cpu.tv_sec} * 1'000'000'000 + cpu.tv_nsec};
}

double Median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The tick as the window timer delivers it, and after it the plain expansion of the frame it
// drew, from that frame's own copy of its pixels (so the tick has not brought them into the
// cache). Counters: the median wall and CPU time of each, in µs, and their ratios.
void BM_TickVsExpand(benchmark::State& state) {
    PlayingViewer playing;
    if (!playing.ok()) state.SkipWithError("no back buffer");
    const cGIFViewer& viewer = playing.viewer();
    const GifTables& tables = viewer.Tables();
    const auto plain = PlainFrames(tables, viewer.Strip());
    std::vector<std::uint32_t> expanded(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<double> tickWall, tickCpu, expandWall, expandCpu;
    const auto record = [](std::vector<double>& wall, std::vector<double>& cpu, const Stamp& from,
                           const Stamp& to) {
        wall.push_back(std::chrono::duration<double, std::micro>(to.wall - from.wall).count());
        cpu.push_back(static_cast<double>(to.cpuNs - from.cpuNs) / 1e3);
    };
    for (auto _ : state) {
        const Stamp t0 = Now();
        if (!win32::FireTimer(playing.window(), viewer.TimerId())) {
            state.SkipWithError("the animation timer was not set again");
            break;
        }
        const Stamp t1 = Now();
        const auto index = static_cast<std::size_t>(viewer.AnimationIndex() - 1);
        Expand(plain[index], tables.PaletteRowData(tables.Frames[index].PaletteIndex),
               expanded.data());
        benchmark::DoNotOptimize(expanded.data());
        benchmark::ClobberMemory();
        const Stamp t2 = Now();
        record(tickWall, tickCpu, t0, t1);
        record(expandWall, expandCpu, t1, t2);
    }
    if (tickWall.empty() || expandWall.empty()) return;
    const double tick = Median(tickWall), expandUs = Median(expandWall);
    const double tickCpuUs = Median(tickCpu), expandCpuUs = Median(expandCpu);
    state.counters["tick_us"] = tick;
    state.counters["expand_us"] = expandUs;
    state.counters["tick_cpu_us"] = tickCpuUs;
    state.counters["expand_cpu_us"] = expandCpuUs;
    state.counters["ratio"] = tick / expandUs;
    state.counters["cpu_ratio"] = tickCpuUs / expandCpuUs;
}

// The same tick without the timer calls: composing and copying only.
void BM_AnimationTickComposeOnly(benchmark::State& state) {
    PlayingViewer playing;
    if (!playing.ok()) state.SkipWithError("no back buffer");
    for (auto _ : state) playing.viewer().AnimationTick(0, 0, 0, 0);
}

// The plain copies a tick is measured against.
void BM_BitBlt32(benchmark::State& state) {
    Canvas from;
    Canvas to;
    for (auto _ : state) {
        win32::BitBlt(to.Dc(), 0, 0, kWidth, kHeight, from.Dc(), 0, 0, win32::SRCCOPY);
    }
}

// What one conversion of a frame costs: an 8-bit picture of the same size through its colour
// table into the 32-bit picture. A transparent frame's tick does two of these and a copy.
void BM_BitBlt8To32(benchmark::State& state) {
    win32::BITMAPINFO info;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biClrUsed = 256;
    for (int i = 0; i < 256; ++i) {
        info.bmiColors[i] = {static_cast<win32::BYTE>(i), static_cast<win32::BYTE>(255 - i),
                             static_cast<win32::BYTE>(i / 2), 0};
    }
    void* bits = nullptr;
    const win32::HBITMAP frame =
        win32::CreateDIBSection(0, &info, win32::DIB_RGB_COLORS, &bits, 0, 0);
    const win32::HDC frameDc = win32::CreateCompatibleDC(0);
    const win32::HGDIOBJ old = win32::SelectObject(frameDc, frame);
    auto* pixels = static_cast<std::uint8_t*>(bits);
    for (int i = 0; i < win32::RowStride(kWidth, 8) * kHeight; ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    Canvas to;
    for (auto _ : state) {
        win32::BitBlt(to.Dc(), 0, 0, kWidth, kHeight, frameDc, 0, 0, win32::SRCCOPY);
    }
    win32::SelectObject(frameDc, old);
    win32::DeleteObject(frame);
    win32::DeleteDC(frameDc);
}

void BM_Memcpy32(benchmark::State& state) {
    std::vector<std::uint32_t> from(kWidth * kHeight, 0x00336699);
    std::vector<std::uint32_t> to(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_TickVsExpand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationTickComposeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBlt32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBlt8To32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qf::bench
