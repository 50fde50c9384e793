// ScaleToDestination: the rectangle an image or frame covers under each scaling mode, to the
// pixel, with the float ratios the drawing code uses.
#include "gif/scale_to_destination.h"

#include <gtest/gtest.h>

#include "gif/case_printer.h"
#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"
#include "gif/temp_gif.h"

namespace qf {
namespace {

// One row of the table: the image size, the single frame stored as frame 1, the index asked for,
// the rectangle and mode passed in, and the rectangle and two ratios expected back.
struct ScaleCase {
    const char* name;
    std::int32_t imageWidth, imageHeight;
    FrameInfo frame;  // frame 1 of the image
    std::int32_t index;
    // The rows use modes 0 (actual size), 1 and 5 (fit), 2 (stretch) and 3 (shrink to fit), each
    // also with 8 added for centring, plus 24.
    std::int32_t x, y, cx, cy, mode;
    std::int32_t outX, outY, outCx, outCy;
    float xRatio, yRatio;
};

// Builds tables holding exactly one frame, so index 1 selects it, while index 0 and the
// out-of-range rows measure the whole image.
GifTables Image(std::int32_t width, std::int32_t height, const FrameInfo& frame) {
    GifTables tables;
    tables.Width = width;
    tables.Height = height;
    tables.Frames.push_back(frame);
    return tables;
}

FrameInfo FrameAt(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    FrameInfo f;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    return f;
}

class ScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The rectangle and ratios are in/out arguments, so each one is copied before the call and
// compared after it.
TEST_P(ScaleTest, RewritesRectangleAndRatios) {
    const ScaleCase& c = GetParam();
    const GifTables image = Image(c.imageWidth, c.imageHeight, c.frame);
    std::int32_t x = c.x, y = c.y, cx = c.cx, cy = c.cy;
    // -7 is a value the function never produces; the zero_width row expects it back, which shows
    // the ratios were never written.
    float xr = -7.0f, yr = -7.0f;
    ScaleToDestination(image, c.index, x, y, cx, cy, c.mode, xr, yr);
    EXPECT_EQ(x, c.outX);
    EXPECT_EQ(y, c.outY);
    EXPECT_EQ(cx, c.outCx);
    EXPECT_EQ(cy, c.outCy);
    // Exact float equality works because the expected literals are the same 32-bit quotients, e.g.
    // 115/200 = 0.575f and 87/40 = 2.175f.
    EXPECT_EQ(xr, c.xRatio);
    EXPECT_EQ(yr, c.yRatio);
}

// Paired only with index 0, so its 1x1 size never reaches the result.
const FrameInfo kWhole = FrameAt(0, 0, 1, 1);

// Worked rows: centre_small offsets x by (115-100)/2 = 7.5, floored to 7, so 641+7 = 648.
// fit_grows takes min(115/50, 87/40) = 2.175, and 50*2.175 = 108.75 rounds to 109, centred at
// (115-109)/2 = 3. frame_fit_centred floors 20*0.575 = 11.5 to 11 and 10*0.575 = 5.75 to 5, then
// adds the centring 15 to get 20. beyond_32_bits keeps its 2e6 ratios, but 65535*2e6 overflows, so
// the rectangle stays as passed.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScaleTest,
    ::testing::Values(
        // Actual size, centred where the image is smaller.
        ScaleCase{"centre_small", 100, 80, kWhole, 0, 641, 289, 115, 87, 8, 648, 292, 100, 80, 1,
                  1},
        ScaleCase{"centre_large_is_cut", 200, 100, kWhole, 0, 0, 0, 115, 87, 8, 0, 0, 115, 87, 1,
                  1},
        ScaleCase{"centre_one_direction", 100, 100, kWhole, 0, 0, 0, 115, 87, 8, 7, 0, 100, 87, 1,
                  1},
        ScaleCase{"actual_size_cut", 200, 100, kWhole, 0, 5, 6, 115, 87, 0, 5, 6, 115, 87, 1, 1},
        ScaleCase{"actual_size_small", 50, 40, kWhole, 0, 5, 6, 115, 87, 0, 5, 6, 50, 40, 1, 1},
        // Only exactly 8 centres at actual size: 24 is "fit" with the centre flag.
        ScaleCase{"flag_with_other_bits", 50, 40, kWhole, 0, 0, 0, 115, 87, 24, 3, 0, 109, 87,
                  2.175f, 2.175f},
        // Fit: the smaller ratio, as a 32-bit float (0.57499999), rounded half to even.
        ScaleCase{"fit_shrinks", 200, 100, kWhole, 0, 0, 0, 115, 87, 1, 0, 0, 115, 57, 0.575f,
                  0.575f},
        ScaleCase{"fit_shrinks_centred", 200, 100, kWhole, 0, 0, 0, 115, 87, 9, 0, 15, 115, 57,
                  0.575f, 0.575f},
        ScaleCase{"fit_grows", 50, 40, kWhole, 0, 0, 0, 115, 87, 1, 0, 0, 109, 87, 2.175f, 2.175f},
        ScaleCase{"fit_grows_centred", 50, 40, kWhole, 0, 0, 0, 115, 87, 9, 3, 0, 109, 87, 2.175f,
                  2.175f},
        ScaleCase{"fit_mode_5", 50, 40, kWhole, 0, 0, 0, 115, 87, 5, 0, 0, 109, 87, 2.175f, 2.175f},
        // Shrink to fit keeps a smaller image at 1:1.
        ScaleCase{"shrink_small_stays", 50, 40, kWhole, 0, 0, 0, 115, 87, 3, 0, 0, 50, 40, 1, 1},
        ScaleCase{"shrink_small_centred", 50, 40, kWhole, 0, 0, 0, 115, 87, 11, 32, 23, 50, 40, 1,
                  1},
        ScaleCase{"shrink_large", 200, 100, kWhole, 0, 0, 0, 115, 87, 3, 0, 0, 115, 57, 0.575f,
                  0.575f},
        ScaleCase{"shrink_one_direction", 100, 40, kWhole, 0, 0, 0, 115, 20, 3, 0, 0, 50, 20, 0.5f,
                  0.5f},
        // Stretch: independent ratios, rectangle untouched, centre flag ignored.
        ScaleCase{"stretch", 200, 100, kWhole, 0, 4, 5, 115, 87, 2, 4, 5, 115, 87, 0.575f, 0.87f},
        ScaleCase{"stretch_centred", 200, 100, kWhole, 0, 4, 5, 115, 87, 10, 4, 5, 115, 87, 0.575f,
                  0.87f},
        // Frames at actual size: cut by their own offset.
        ScaleCase{"frame_cut_by_offset", 40, 25, FrameAt(10, 5, 30, 20), 1, 2, 3, 30, 20, 0, 12, 8,
                  20, 15, 1, 1},
        ScaleCase{"frame_inside", 40, 25, FrameAt(10, 5, 30, 20), 1, 2, 3, 100, 100, 0, 12, 8, 30,
                  20, 1, 1},
        ScaleCase{"frame_centred", 40, 25, FrameAt(10, 5, 30, 20), 1, 0, 0, 60, 45, 8, 20, 15, 30,
                  20, 1, 1},
        // Frames scaled: offsets and sizes floored.
        ScaleCase{"frame_fit", 100, 80, FrameAt(10, 21, 30, 41), 1, 0, 0, 50, 40, 1, 5, 10, 15, 20,
                  0.5f, 0.5f},
        ScaleCase{"frame_stretch", 100, 80, FrameAt(10, 20, 30, 40), 1, 0, 0, 50, 40, 2, 0, 0, 50,
                  40, 0.5f, 0.5f},
        ScaleCase{"frame_fit_centred", 200, 100, FrameAt(20, 10, 100, 50), 1, 0, 0, 115, 87, 9, 11,
                  20, 57, 28, 0.575f, 0.575f},
        // An index outside the frames means the whole image.
        ScaleCase{"index_out_of_range", 50, 40, FrameAt(5, 5, 1, 1), 2, 0, 0, 115, 87, 1, 0, 0, 109,
                  87, 2.175f, 2.175f},
        ScaleCase{"negative_index", 50, 40, FrameAt(5, 5, 1, 1), -3, 0, 0, 115, 87, 0, 0, 0, 50, 40,
                  1, 1},
        // A step that cannot be computed ends the calculation where it is.
        ScaleCase{"zero_width_image", 0, 40, kWhole, 0, 1, 2, 115, 87, 1, 1, 2, 115, 87, -7, -7},
        ScaleCase{"beyond_32_bits", 1, 1, FrameAt(0, 0, 65535, 65535), 1, 0, 0, 2000000, 2000000, 1,
                  0, 0, 2000000, 2000000, 2e6f, 2e6f}),
    [](const auto& info) { return std::string(info.param.name); });

// NearOf rounds to nearest with halves going to the even neighbour, and IntOf floors toward minus
// infinity. Both return false when the result does not fit in 32 bits, which the last two checks
// cover with ±3e9.
TEST(ScaleRounding, NearRoundsHalvesToEvenAndIntFloors) {
    const std::pair<double, std::int32_t> nearCases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {114.9999976, 115}, {57.4999988, 57}};
    for (const auto& [v, expected] : nearCases) {
        std::int32_t out = 0;
        ASSERT_TRUE(NearOf(v, out));
        EXPECT_EQ(out, expected) << v;
    }
    const std::pair<double, std::int32_t> intCases[] = {{1.99, 1}, {-0.5, -1}, {108.75, 108}};
    for (const auto& [v, expected] : intCases) {
        std::int32_t out = 0;
        ASSERT_TRUE(IntOf(v, out));
        EXPECT_EQ(out, expected) << v;
    }
    std::int32_t out = 0;
    EXPECT_FALSE(IntOf(3e9, out));
    EXPECT_FALSE(NearOf(-3e9, out));
}

// With nothing loaded the call leaves every argument as it was. After a 200x100 load, mode 9 gives
// the same rectangle as the fit_shrinks_centred row.
TEST(ScaleViewer, ChangesNothingWithoutAnImageAndUsesTheLoadedOne) {
    cGIFViewer viewer;
    std::int32_t x = 1, y = 2, cx = 3, cy = 4;
    float xr = 5, yr = 6;
    viewer.ScaleToDestination(0, x, y, cx, cy, 1, xr, yr);
    EXPECT_EQ(std::vector<std::int32_t>({x, y, cx, cy}), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(xr, 5);

    test::GifWriter gif(200, 100);
    gif.Image(test::SolidImage(0, 0, 200, 100, 1)).Trailer();
    test::TempGif file(gif.Bytes());
    // -1 is one frame, reported as a negative number because there is no host.
    ASSERT_EQ(viewer.LoadGIF(file.path(), 0, nullptr, 0), -1);
    x = 0, y = 0, cx = 115, cy = 87;
    viewer.ScaleToDestination(0, x, y, cx, cy, 9, xr, yr);
    EXPECT_EQ(std::vector<std::int32_t>({x, y, cx, cy}),
              (std::vector<std::int32_t>{0, 15, 115, 57}));
}

}  // namespace
}  // namespace qf
