// cGIFViewer: lifecycle, loading and the simple properties.
#include "gif/gif_viewer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "gif/frame_stream.h"
#include "gif/gif_parser.h"
#include "gif/timer_binding.h"
#include "platform/win32/picture.h"

namespace qf {
namespace {

// The trial timer of a load proves that the timer window accepts the viewer's timer; it is
// killed in the same call and never fires.
constexpr win32::UINT kTrialTimerMs = 60000;

}  // namespace

cGIFViewer::cGIFViewer()
    : alive_(std::make_shared<std::int32_t>(0)), identity_(timer_binding::NewIdentity()) {}

cGIFViewer::~cGIFViewer() {
    UnloadGIF();
    timer_binding::ReleaseIdentity(identity_);
}

std::int32_t cGIFViewer::LoadGIF(const std::filesystem::path& gifFileName, std::int32_t ViewerID,
                                 IGifRender* GIFRenderInterface, win32::HWND timerHwnd) {
    // The file's bytes stay here for the whole load: the frame decoder reads them again.
    std::vector<std::uint8_t> bytes;
    BeginLoad(ViewerID);
    return FinishLoad(ReadGifFile(gifFileName, bytes, file_, tables_), GIFRenderInterface,
                      timerHwnd);
}

std::int32_t cGIFViewer::LoadGIF(std::span<const std::uint8_t> gifData, std::int32_t ViewerID,
                                 IGifRender* GIFRenderInterface, win32::HWND timerHwnd) {
    BeginLoad(ViewerID);
    return FinishLoad(ReadGifBytes(gifData, file_, tables_), GIFRenderInterface, timerHwnd);
}

void cGIFViewer::BeginLoad(std::int32_t ViewerID) {
    UnloadGIF();
    viewerID_ = ViewerID;
    tables_.ResetFacts();
    tables_.PaletteRow = 0;
}

std::int32_t cGIFViewer::FinishLoad(std::int32_t n, IGifRender* GIFRenderInterface,
                                    win32::HWND timerHwnd) {
    if (n == 0) {
        UnloadGIF();
        return 0;
    }

    if (!win32::IsWindow(timerHwnd)) timerHwnd = 0;
    if (GIFRenderInterface == nullptr || timerHwnd == 0) {
        n = -n;
    } else {
        host_ = GIFRenderInterface;
        callbackEntry_ = CreateTimerCallback();
        if (callbackEntry_) {
            timerWindow_ = timerHwnd;
            if (win32::SetTimer(timerWindow_, identity_, kTrialTimerMs, callbackEntry_) == 0) {
                n = -n;
                callbackEntry_ = nullptr;
                timer_binding::Unbind(identity_);
                host_ = nullptr;
            } else {
                win32::KillTimer(timerWindow_, identity_);
            }
        }
    }

    const LoadToken token = Token();
    try {
        return LoadFrames(n, token);
    } catch (const std::bad_alloc&) {
        // Memory running out (in a host call, or in the engine) fails the load as well.
        return FailedLoad(token);
    }
}

std::int32_t cGIFViewer::SupersededLoad(const LoadToken& token) {
    // A host may load, unload or destroy the viewer from inside any notification; the load
    // then reports what the viewer holds afterwards, never 0 while it holds a file.
    if (token.alive.expired()) return 0;
    return *token.held;
}

std::int32_t cGIFViewer::FailedLoad(const LoadToken& token) {
    // A load that fails leaves nothing half loaded behind. (Reporting the frame count for a
    // viewer that was just emptied would tell the host a lie.)
    if (!StillLoaded(token)) return SupersededLoad(token);
    UnloadGIF();
    return 0;
}

std::int32_t cGIFViewer::LoadFrames(std::int32_t n, const LoadToken& token) {
    if (host_ != nullptr && Notify(1, IGifRender::kLoadProgress, 0) == HostResult::Failed) {
        return FailedLoad(token);
    }
    if (!StillLoaded(token)) return SupersededLoad(token);
    switch (BuildFrameStrip()) {
        case BuildResult::Superseded:
            return SupersededLoad(token);
        case BuildResult::Failed:
            return FailedLoad(token);
        case BuildResult::Built:
            break;
    }
    file_.Close();
    tables_.ImageBlocks.clear();
    tables_.ImageBlocks.shrink_to_fit();
    heldResult_ = n;
    if (host_ != nullptr &&
        Notify(std::abs(n), IGifRender::kLoadProgress, 100) == HostResult::Failed) {
        return FailedLoad(token);
    }
    if (!StillLoaded(token)) return SupersededLoad(token);
    return n;
}

cGIFViewer::BuildResult cGIFViewer::BuildFrameStrip() {
    const LoadToken token = Token();
    // Memory running out while the frames are decoded fails the load, as any error of the
    // build does.
    try {
        return DecodeFramesIntoStrip(token);
    } catch (const std::bad_alloc&) {
        return StillLoaded(token) ? BuildResult::Failed : BuildResult::Superseded;
    }
}

cGIFViewer::BuildResult cGIFViewer::DecodeFramesIntoStrip(const LoadToken& token) {
    const int count = FrameCount();
    std::int64_t stripWidth = 0;
    std::int32_t stripHeight = 0;
    std::int32_t maxBlockLength = 0;
    for (int k = 0; k < count; ++k) {
        const FrameInfo& f = tables_.Frames[static_cast<std::size_t>(k)];
        stripWidth += f.Width;
        stripHeight = std::max(stripHeight, f.Height);
        maxBlockLength =
            std::max(maxBlockLength, tables_.ImageBlocks[static_cast<std::size_t>(k)].Length);
    }
    if (!strip_.Create(stripWidth, stripHeight)) return BuildResult::Failed;
    tables_.PaletteRow = -1;

    FrameStreamBuilder streams(file_.Bytes(), maxBlockLength);

    for (int k = 1; k <= count; ++k) {
        FrameInfo& f = tables_.Frames[static_cast<std::size_t>(k - 1)];
        const auto stream =
            streams.Build(f, tables_.ImageBlocks[static_cast<std::size_t>(k - 1)]);
        const auto picture = stream.empty() ? nullptr : win32::Picture::LoadFromBytes(stream);
        f.Position = k == 1 ? 0 : Frame(k - 1).Position + Frame(k - 1).Width;
        // A frame that cannot be decoded keeps index 0 in its slot; the others go on.
        if (picture != nullptr) {
            picture->Render(strip_.StripDC(), f.Position, 0, f.Width, f.Height, 0,
                            picture->Height(), picture->Width(), -picture->Height(), nullptr);
        }
        framesInStrip_ = k;
        if (host_ != nullptr) {
            // Frame 1 goes on screen while the rest is still being decoded.
            if (k == 1) {
                AnimationTick(0, 0, 0, 0);
                if (!StillLoaded(token)) return BuildResult::Superseded;
                strip_.LoadIndexPalette();
                tables_.PaletteRow = -1;
            }
            const auto percent = static_cast<std::int32_t>(static_cast<double>(k) /
                                                           static_cast<double>(count) * 100.0);
            if (Notify(k, IGifRender::kLoadProgress, percent) == HostResult::Failed) {
                return StillLoaded(token) ? BuildResult::Failed : BuildResult::Superseded;
            }
            if (!StillLoaded(token)) return BuildResult::Superseded;
            // Drawing (the first frame, or anything the host asked for) loads real colours
            // into the strip, and a transparent frame leaves its mask colours there with
            // PaletteRow already -1: decoding needs the index palette back in every case.
            strip_.LoadIndexPalette();
            tables_.PaletteRow = -1;
        }
    }
    return BuildResult::Built;
}

void cGIFViewer::UnloadGIF() {
    if (callbackBound_) {
        win32::KillTimer(timerWindow_, identity_);
        ReleaseTimerCallback();
    }
    callbackEntry_ = nullptr;
    host_ = nullptr;

    tables_.Frames.clear();
    tables_.Frames.shrink_to_fit();
    animationState_ = kStopped;
    animationIndex_ = 0;

    renderer_.Release();
    strip_.Release();
    framesInStrip_ = 0;

    tables_.Palettes.clear();
    tables_.Palettes.shrink_to_fit();
    tables_.ImageBlocks.clear();
    tables_.ImageBlocks.shrink_to_fit();
    tables_.PaletteRow = 0;
    file_.Close();
    heldResult_ = 0;
    ++loadSerial_;
}

win32::TIMERPROC cGIFViewer::CreateTimerCallback() {
    callbackBound_ = true;
    return timer_binding::Bind(identity_, *this);
}

void cGIFViewer::ReleaseTimerCallback() {
    timer_binding::Unbind(identity_);
    callbackBound_ = false;
}

std::int32_t cGIFViewer::FrameProperty(std::int32_t Index, std::int32_t propID) const {
    if (Index < 1 || Index > FrameCount()) return 0;
    const FrameInfo& f = Frame(Index);
    switch (propID) {
        case kPropDelay:
            return std::max<std::int32_t>(f.Delay, minimumDelay_);
        case kPropLeft:
            return f.Left;
        case kPropTop:
            return f.Top;
        case kPropWidth:
            return f.Width;
        case kPropHeight:
            return f.Height;
        case kPropDisposal:
            return static_cast<std::int32_t>(f.Disposal);
        case kPropFrameCount:
            return FrameCount();
        default:
            return 0;
    }
}

void cGIFViewer::LoopCount(std::int32_t newCount) {
    tables_.LoopCount = newCount == -1 ? 0u : static_cast<std::uint32_t>(newCount) & 0xFFFF;
}

bool cGIFViewer::MinimumDelay(std::int32_t newMinimum) {
    const std::uint32_t low = static_cast<std::uint32_t>(newMinimum) & 0xFFFF;
    if (low > 32767) return false;
    minimumDelay_ = static_cast<std::int16_t>(std::max<std::uint32_t>(low, 10));
    return true;
}

}  // namespace qf
