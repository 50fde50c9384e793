// The renderer on its own: a frame table and strip built by hand, frames composed one after
// the other into the back buffer with no viewer, host or clock, and every picture shown
// compared pixel by pixel with a plain model of GIF composition.
#include "gif/frame_renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gif/test_canvas.h"
#include "platform/win32/handle_value.h"

namespace qf {
namespace {

using test::TestCanvas;
using test::TestWindow;

constexpr std::int32_t kWidth = 6;
constexpr std::int32_t kHeight = 5;
constexpr std::uint32_t kBackdropRgb = 0x070707;

// 0x00RRGGBB, as colour tables hold it, to the COLORREF a device context reads back.
win32::COLORREF Ref(std::uint32_t rgb) {
    return win32::RGB(static_cast<win32::BYTE>(rgb >> 16), static_cast<win32::BYTE>(rgb >> 8),
                      static_cast<win32::BYTE>(rgb));
}

struct TestFrame {
    std::int32_t left, top, width, height;
    std::vector<std::uint8_t> pixels;  // row by row, top first
    int transIndex = -1;               // -1: opaque
    DisposalMethod disposal = DisposalMethod::Unspecified;
    std::int32_t paletteRow = 0;
};

TestFrame Solid(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                std::uint8_t index) {
    return {left, top, width, height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), index)};
}

// A frame whose index runs through 1, 2, 3, 4 along its pixels: every position tells.
TestFrame Pattern(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    TestFrame f = Solid(left, top, width, height, 0);
    for (std::size_t i = 0; i < f.pixels.size(); ++i)
        f.pixels[i] = static_cast<std::uint8_t>(1 + i % 4);
    return f;
}

TestFrame With(TestFrame f, int transIndex, DisposalMethod disposal, std::int32_t row = 0) {
    f.transIndex = transIndex;
    f.disposal = disposal;
    f.paletteRow = row;
    return f;
}

// Two colour tables; row 1 differs from row 0 in every entry used.
std::vector<std::uint32_t> Palettes() {
    std::vector<std::uint32_t> rows(2 * kPaletteEntries, 0);
    const std::uint32_t row0[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
    const std::uint32_t row1[] = {0x101010, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x123456, 0x654321};
    for (std::size_t i = 0; i < 6; ++i) {
        rows[i] = row0[i];
        rows[kPaletteEntries + i] = row1[i];
    }
    return rows;
}

// What a GIF decoder shows after each frame, on a background that |background| gives per
// pixel: each frame over what the ones before it left, transparent pixels letting it through,
// then its area disposed of.
std::vector<std::vector<std::uint32_t>> ModelPictures(
    const std::vector<TestFrame>& frames, const std::vector<std::uint32_t>& palettes,
    const std::vector<std::uint32_t>& background) {
    std::vector<std::uint32_t> canvas = background;
    std::vector<std::vector<std::uint32_t>> shown;
    for (const TestFrame& f : frames) {
        const std::vector<std::uint32_t> before = canvas;
        for (std::int32_t y = 0; y < f.height; ++y) {
            for (std::int32_t x = 0; x < f.width; ++x) {
                const std::uint8_t index = f.pixels[static_cast<std::size_t>(y * f.width + x)];
                if (index == f.transIndex) continue;
                canvas[static_cast<std::size_t>((f.top + y) * kWidth + f.left + x)] =
                    palettes[static_cast<std::size_t>(f.paletteRow * kPaletteEntries + index)];
            }
        }
        shown.push_back(canvas);
        for (std::int32_t y = f.top; y < f.top + f.height; ++y) {
            for (std::int32_t x = f.left; x < f.left + f.width; ++x) {
                const auto at = static_cast<std::size_t>(y * kWidth + x);
                if (f.disposal == DisposalMethod::RestoreBackground) canvas[at] = background[at];
                if (f.disposal == DisposalMethod::RestorePrevious) canvas[at] = before[at];
            }
        }
    }
    return shown;
}

// The frame table and strip a load would make of |frames|.
class HandMadeImage {
public:
    explicit HandMadeImage(const std::vector<TestFrame>& frames) {
        tables.Width = kWidth;
        tables.Height = kHeight;
        tables.Palettes = Palettes();
        tables.PaletteRow = -1;
        std::int64_t stripWidth = 0;
        std::int32_t stripHeight = 0;
        for (const TestFrame& t : frames) {
            FrameInfo f;
            f.Left = t.left;
            f.Top = t.top;
            f.Width = t.width;
            f.Height = t.height;
            f.PaletteIndex = t.paletteRow;
            f.Position = static_cast<std::int32_t>(stripWidth);
            f.Transparent = t.transIndex >= 0 ? 1 : 0;
            f.TransIndex = static_cast<std::uint8_t>(t.transIndex >= 0 ? t.transIndex : 0);
            f.Disposal = t.disposal;
            if (t.disposal == DisposalMethod::RestorePrevious) tables.HasRestorePrevious = 1;
            tables.Frames.push_back(f);
            stripWidth += t.width;
            stripHeight = std::max(stripHeight, t.height);
        }
        EXPECT_TRUE(strip.Create(stripWidth, stripHeight));
        // The strip holds the index palette, colour j = (0, 0, j): each pixel takes index j.
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const TestFrame& t = frames[k];
            for (std::int32_t y = 0; y < t.height; ++y) {
                for (std::int32_t x = 0; x < t.width; ++x) {
                    const std::uint8_t index = t.pixels[static_cast<std::size_t>(y * t.width + x)];
                    win32::SetPixel(strip.StripDC(), tables.Frames[k].Position + x, y,
                                    win32::RGB(0, 0, index));
                }
            }
        }
    }

    GifTables tables;
    FrameStrip strip;
};

struct ComposeCase {
    const char* name;
    std::vector<TestFrame> frames;
};

// Each case at actual size (mode 0, composed straight into the buffer's rows) and fitted at
// scale 1 (mode 1, the mask and colour blits through the strip's colour table): both ways
// must show the model's picture after every frame, over a colour and a captured background.
struct ComposeParam {
    ComposeCase compose;
    std::int32_t mode;
    bool captured;
};

std::vector<ComposeCase> ComposeCases() {
    using enum DisposalMethod;
    return {
        {"opaque_partial_frames_pile_up",
         {Solid(0, 0, 6, 5, 1), Pattern(1, 1, 3, 2), Solid(4, 3, 2, 2, 3)}},
        {"transparent_pixels_let_the_earlier_frames_through",
         {Solid(0, 0, 6, 5, 5), With(Pattern(0, 0, 6, 5), 2, Keep),
          With(Pattern(2, 1, 4, 4), 1, Keep)}},
        {"restore_background_clears_the_frame_area",
         {With(Pattern(1, 1, 4, 3), -1, RestoreBackground),
          With(Pattern(0, 0, 3, 3), 4, RestoreBackground), Solid(3, 2, 3, 3, 2)}},
        {"restore_previous_brings_back_what_was_under",
         {Solid(0, 0, 6, 5, 3), With(Pattern(1, 0, 4, 4), 2, RestorePrevious),
          With(Pattern(0, 2, 6, 3), -1, RestorePrevious), Solid(5, 4, 1, 1, 1)}},
        {"a_transparent_frame_does_not_blacken_the_next_frames_index",
         {With(Pattern(0, 0, 6, 5), 3, Keep), Pattern(0, 0, 6, 5),
          With(Solid(2, 2, 2, 2, 3), 1, Keep)}},
        {"local_colour_tables_follow_each_frame",
         {Pattern(0, 0, 6, 5), With(Pattern(1, 1, 4, 3), -1, Keep, 1), Pattern(2, 2, 2, 2),
          With(Pattern(0, 0, 6, 5), 2, Keep, 1)}},
    };
}

std::vector<ComposeParam> ComposeParams() {
    std::vector<ComposeParam> params;
    for (const ComposeCase& c : ComposeCases()) {
        for (std::int32_t mode : {0, 1}) {
            for (bool captured : {false, true}) params.push_back({c, mode, captured});
        }
    }
    return params;
}

void PrintTo(const ComposeParam& p, std::ostream* os) {
    *os << p.compose.name << ", mode " << p.mode << (p.captured ? ", captured" : ", colour");
}

std::string ComposeName(const ::testing::TestParamInfo<ComposeParam>& info) {
    return std::string(info.param.compose.name) + "_mode" + std::to_string(info.param.mode) +
           (info.param.captured ? "_captured" : "_colour");
}

class FrameRendererCompose : public ::testing::TestWithParam<ComposeParam> {};

TEST_P(FrameRendererCompose, EveryPictureShownIsTheDecodersPicture) {
    const ComposeParam& p = GetParam();
    HandMadeImage image(p.compose.frames);
    FrameRenderer renderer(image.tables, image.strip);
    constexpr std::int32_t kX = 3, kY = 2;
    TestCanvas screen(16, 12, win32::RGB(1, 1, 1));

    std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth * kHeight), kBackdropRgb);
    std::optional<TestCanvas> source;
    std::int32_t bkgY = -1;
    if (p.captured) {
        // A background with a different colour in every pixel, captured from (2, 1).
        source.emplace(12, 10, 0);
        for (std::int32_t y = 0; y < kHeight; ++y) {
            for (std::int32_t x = 0; x < kWidth; ++x) {
                const std::uint32_t rgb = 0x200000u * static_cast<std::uint32_t>(y + 1) +
                                          0x000400u * static_cast<std::uint32_t>(x + 1) + 0x30;
                background[static_cast<std::size_t>(y * kWidth + x)] = rgb;
                source->FillRect(2 + x, 1 + y, 1, 1, Ref(rgb));
            }
        }
        bkgY = 1;
        ASSERT_TRUE(renderer.SetBackground(1, static_cast<std::int32_t>(win32::ValueOfHandle(source->Dc())), kX, kY,
                                           kWidth, kHeight, p.mode, 2, bkgY));
    } else {
        ASSERT_TRUE(renderer.SetBackground(0, static_cast<std::int32_t>(Ref(kBackdropRgb)), kX, kY,
                                           kWidth, kHeight, p.mode, -1, bkgY));
    }
    ASSERT_NE(renderer.BackBufferDC(), win32::HDC{});

    const auto expected = ModelPictures(p.compose.frames, image.tables.Palettes, background);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto drawn = renderer.Draw(static_cast<std::int32_t>(k + 1), win32::ValueOfHandle(screen.Dc()), 0, false,
                                         true, 0, 0, 0, 0, 0);
        // Compared as the 32-bit values the engine carries: Wine hands out GDI handles with
        // bit 31 set zero-extended, and the engine widens such values by sign extension, as
        // Windows' handles are; GDI takes either form.
        ASSERT_TRUE(drawn.has_value());
        ASSERT_EQ(win32::ValueOfHandle(*drawn), win32::ValueOfHandle(screen.Dc()));
        for (std::int32_t y = 0; y < kHeight; ++y) {
            for (std::int32_t x = 0; x < kWidth; ++x) {
                ASSERT_EQ(screen.At(kX + x, kY + y),
                          Ref(expected[k][static_cast<std::size_t>(y * kWidth + x)]))
                    << "frame " << k + 1 << " at (" << x << ", " << y << ")";
            }
        }
        // Nothing outside the destination is touched.
        EXPECT_EQ(screen.At(kX - 1, kY), win32::RGB(1, 1, 1));
        EXPECT_EQ(screen.At(kX + kWidth, kY + kHeight - 1), win32::RGB(1, 1, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, FrameRendererCompose, ::testing::ValuesIn(ComposeParams()),
                         ComposeName);

TEST(FrameRenderer, DrawsIntoAWindowsDCAndNothingIntoAnythingElse) {
    HandMadeImage image({Solid(0, 0, 6, 5, 1), Solid(0, 0, 6, 5, 2)});
    FrameRenderer renderer(image.tables, image.strip);
    TestWindow window;
    // Opaque full frames need no back buffer: drawn straight to the stored destination.
    std::int32_t bkgY = -1;
    ASSERT_TRUE(renderer.SetBackground(0, 0, 1, 1, 0, 0, 0, -1, bkgY));
    EXPECT_EQ(renderer.BackBufferDC(), win32::HDC{});
    const auto intoWindow = renderer.Draw(1, win32::ValueOfHandle(window.Handle()), 0, false, true, 0, 0, 0, 0, 0);
    ASSERT_TRUE(intoWindow.has_value());
    EXPECT_NE(win32::ValueOfHandle(*intoWindow), win32::ValueOfHandle(window.Handle()));
    EXPECT_EQ(renderer.Draw(1, 0x7777, 0, false, true, 0, 0, 0, 0, 0), std::nullopt);
    EXPECT_EQ(renderer.Draw(3, win32::ValueOfHandle(window.Handle()), 0, false, true, 0, 0, 0, 0, 0), std::nullopt);
}

TEST(FrameRenderer, AnUnusableBackgroundSourceKeepsTheEarlierBackground) {
    HandMadeImage image({With(Solid(0, 0, 6, 5, 1), 1, DisposalMethod::Keep)});
    FrameRenderer renderer(image.tables, image.strip);
    TestCanvas screen(16, 12, win32::RGB(1, 1, 1));
    std::int32_t bkgY = -1;
    ASSERT_TRUE(renderer.SetBackground(0, 0x00FF00, 2, 2, 0, 0, 0, -1, bkgY));
    const win32::HBRUSH brush = renderer.BackgroundBrush();
    ASSERT_NE(brush, win32::HBRUSH{});
    EXPECT_FALSE(renderer.SetBackground(1, 0x7777, 9, 9, 3, 3, 0, -1, bkgY));
    EXPECT_EQ(renderer.BackgroundBrush(), brush);
    // The frame is all transparent: the earlier colour shows at the earlier place.
    ASSERT_TRUE(renderer.Draw(1, win32::ValueOfHandle(screen.Dc()), 0, false, true, 0, 0, 0, 0, 0).has_value());
    EXPECT_EQ(screen.At(2, 2), win32::RGB(0, 0xFF, 0));
    EXPECT_EQ(screen.At(7, 6), win32::RGB(0, 0xFF, 0));
    EXPECT_EQ(screen.At(9, 9), win32::RGB(1, 1, 1));

    EXPECT_TRUE(renderer.ChangeBackgroundColor(0x0000FF));
    ASSERT_TRUE(renderer.Draw(1, win32::ValueOfHandle(screen.Dc()), 0, false, true, 0, 0, 0, 0, 0).has_value());
    EXPECT_EQ(screen.At(2, 2), win32::RGB(0xFF, 0, 0));
}

}  // namespace
}  // namespace qf
