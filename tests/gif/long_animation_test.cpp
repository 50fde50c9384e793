// Animations whose frame strip is wider than any single frame could be: the strip holds every
// frame side by side, so a hundred frames of 400 pixels make a strip 40000 pixels wide, and
// such an ordinary animation must load and play like a short one.
#include <gtest/gtest.h>

#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"
#include "gif/recording_host.h"
#include "gif/temp_gif.h"
#include "gif/test_canvas.h"
#include "platform/win32/handle_value.h"

namespace qf {
namespace {

using test::GifWriter;
using test::SolidImage;

struct LongCase {
    const char* name;
    int frames;
    int width;
};

void PrintTo(const LongCase& c, std::ostream* os) {
    *os << c.name;
}

class LongAnimationTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongAnimationTest, LoadsEveryFrameIntoOneStripAndDrawsTheLast) {
    const LongCase& c = GetParam();
    GifWriter gif(c.width, 2, test::DistinctColors(256));
    for (int k = 0; k < c.frames; ++k) {
        gif.Control({.delay = 2})
            .Image(SolidImage(0, 0, c.width, 2, static_cast<std::uint8_t>(1 + k % 250)));
    }
    test::TempGif file(gif.Trailer().Bytes());
    ASSERT_TRUE(file.ok());

    test::TestWindow window;
    test::TestCanvas canvas(c.width, 2);
    test::RecordingHost host;
    host.destDC = win32::ValueOfHandle(canvas.Dc());
    cGIFViewer viewer;
    ASSERT_EQ(viewer.LoadGIF(file.path(), 1, &host, window.Handle()), c.frames);
    EXPECT_EQ(viewer.Strip().Width(), c.frames * c.width);

    const int last = c.frames;
    const FrameInfo& f = viewer.Tables().Frames[static_cast<std::size_t>(last - 1)];
    EXPECT_EQ(f.Position, (last - 1) * c.width);
    EXPECT_EQ(viewer.Strip().IndexAt(f.Position + c.width - 1, 1), 1 + (last - 1) % 250);

    ASSERT_TRUE(viewer.RenderFrame(last, win32::ValueOfHandle(canvas.Dc()), 0, false, 0, 0, 0, 0, 0));
    const std::uint32_t colour =
        test::DistinctColors(256)[static_cast<std::size_t>(1 + (last - 1) % 250)];
    const win32::COLORREF expected =
        win32::RGB(static_cast<win32::BYTE>(colour >> 16), static_cast<win32::BYTE>(colour >> 8),
                   static_cast<win32::BYTE>(colour));
    EXPECT_EQ(canvas.At(c.width - 1, 1), expected);
}

INSTANTIATE_TEST_SUITE_P(Strips, LongAnimationTest,
                         ::testing::Values(LongCase{"just_past_32767", 82, 400},
                                           LongCase{"hundred_of_400", 100, 400},
                                           LongCase{"thousand_of_48", 1000, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf
