// Composing a frame of the strip into 32-bit rows, against a plain model: each pixel inside
// the clipped rectangle takes its index's colour unless the index is the transparent one, and
// every other pixel keeps what it held. The rows are read eight indices at a time, so the
// cases put transparent runs and single transparent pixels on every side of eight-index
// groups, start frames at odd strip positions, and use indices one bit away from the
// transparent one.
#include "gif/frame_composer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gif/case_printer.h"

namespace qf {
namespace {

enum class Layout {
    Noise,      // indices drawn from near the transparent one, mostly not it
    Runs,       // runs of 1 to 19 pixels, alternately transparent and not
    Lone,       // every 9th pixel transparent, the rest opaque
    AllOpaque,  // no pixel transparent
    AllTransparent
};

struct ComposeCase {
    const char* name;
    std::int32_t stripWidth;
    std::int32_t stripHeight;
    std::int32_t sourceX;
    std::int32_t cx;
    std::int32_t cy;
    int transparentIndex;  // -1: none
    Layout layout;
    std::int32_t targetWidth;
    std::int32_t targetHeight;
    std::int32_t x;
    std::int32_t y;
};

class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_;
};

// Bottom-up rows of |c.stripWidth| indices, as the strip stores them.
std::vector<std::uint8_t> StripIndices(const ComposeCase& c, std::int32_t stride) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride * c.stripHeight), 0);
    const auto t = static_cast<std::uint8_t>(c.transparentIndex < 0 ? 0x40 : c.transparentIndex);
    // Indices that differ from the transparent one in its lowest or highest bit, by one up or
    // down, and the extremes: a byte-wise test that borrows or carries across bytes misreads
    // these.
    const std::uint8_t near[] = {static_cast<std::uint8_t>(t ^ 1),
                                 static_cast<std::uint8_t>(t ^ 0x80),
                                 static_cast<std::uint8_t>(t + 1),
                                 static_cast<std::uint8_t>(t - 1),
                                 0,
                                 255,
                                 1,
                                 0x80};
    Random random(0x9E3779B9u + static_cast<std::uint32_t>(c.stripWidth * 31 + c.sourceX));
    for (std::int32_t row = 0; row < c.stripHeight; ++row) {
        std::uint8_t* line = bits.data() + static_cast<std::size_t>(row * stride);
        bool transparentRun = (row % 2) == 1;
        std::int32_t runLeft = 0;
        for (std::int32_t x = 0; x < c.stripWidth; ++x) {
            std::uint8_t opaque = near[random.Next() % 8];
            if (opaque == t) opaque = static_cast<std::uint8_t>(t ^ 2);
            bool transparent = false;
            switch (c.layout) {
                case Layout::Noise:
                    transparent = random.Next() % 4 == 0;
                    break;
                case Layout::Runs:
                    if (runLeft == 0) {
                        transparentRun = !transparentRun;
                        runLeft = 1 + static_cast<std::int32_t>(random.Next() % 19);
                    }
                    --runLeft;
                    transparent = transparentRun;
                    break;
                case Layout::Lone:
                    transparent = x % 9 == 4;
                    break;
                case Layout::AllOpaque:
                    break;
                case Layout::AllTransparent:
                    transparent = true;
                    break;
            }
            line[x] = transparent ? t : opaque;
        }
    }
    return bits;
}

// Every entry its own colour, none equal to the target's starting pixels.
std::vector<std::uint32_t> Palette() {
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = 0x00010000u * i + 0x00000101u * (255 - i);
    return palette;
}

std::uint32_t Untouched(std::int32_t x, std::int32_t y) {
    return 0xFF000000u | static_cast<std::uint32_t>(y * 4096 + x);
}

class FrameComposer : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(FrameComposer, EveryPixelIsTheModels) {
    const ComposeCase& c = GetParam();
    const std::int32_t stride = (c.stripWidth + 3) & ~3;
    const std::vector<std::uint8_t> bits = StripIndices(c, stride);
    const std::vector<std::uint32_t> palette = Palette();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.targetWidth * c.targetHeight));
    for (std::int32_t y = 0; y < c.targetHeight; ++y) {
        for (std::int32_t x = 0; x < c.targetWidth; ++x) {
            pixels[static_cast<std::size_t>(y * c.targetWidth + x)] = Untouched(x, y);
        }
    }

    const IndexedRows source{bits, stride, c.stripWidth, c.stripHeight};
    const PixelRows target{pixels.data(), c.targetWidth, c.targetWidth, c.targetHeight};
    ComposeFrame(source, c.sourceX, c.cx, c.cy, palette.data(), c.transparentIndex, target, c.x,
                 c.y);

    for (std::int32_t y = 0; y < c.targetHeight; ++y) {
        for (std::int32_t x = 0; x < c.targetWidth; ++x) {
            std::uint32_t expected = Untouched(x, y);
            const std::int32_t fx = x - c.x;
            const std::int32_t fy = y - c.y;
            const std::int32_t sx = c.sourceX + fx;
            if (fx >= 0 && fx < c.cx && fy >= 0 && fy < c.cy && sx < c.stripWidth &&
                fy < c.stripHeight) {
                const std::uint8_t index =
                    bits[static_cast<std::size_t>((c.stripHeight - 1 - fy) * stride + sx)];
                if (index != c.transparentIndex) expected = palette[index];
            }
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * c.targetWidth + x)], expected)
                << "at (" << x << ", " << y << ")";
        }
    }
}

std::vector<ComposeCase> Cases() {
    using enum Layout;
    return {
        // name, strip w × h, source x, frame cx × cy, transparent, layout, target w × h, at
        {"runs_across_eight_index_groups", 203, 9, 0, 203, 9, 7, Runs, 203, 9, 0, 0},
        {"runs_from_an_odd_strip_position", 240, 9, 37, 150, 9, 7, Runs, 160, 12, 5, 2},
        {"noise_with_index_zero_transparent", 131, 8, 3, 128, 8, 0, Noise, 140, 10, 6, 1},
        {"noise_with_index_255_transparent", 131, 8, 1, 129, 8, 255, Noise, 140, 10, 2, 1},
        {"noise_with_a_high_bit_transparent_index", 99, 7, 2, 97, 7, 0x80, Noise, 99, 7, 0, 0},
        {"lone_transparent_pixels", 77, 6, 5, 70, 6, 1, Lone, 80, 8, 3, 1},
        {"no_transparent_index_takes_every_pixel", 77, 6, 5, 70, 6, -1, Noise, 80, 8, 3, 1},
        {"transparent_index_with_no_such_pixel", 64, 5, 0, 64, 5, 3, AllOpaque, 64, 5, 0, 0},
        {"all_transparent_leaves_the_target", 64, 5, 0, 64, 5, 3, AllTransparent, 64, 5, 0, 0},
        {"narrower_than_a_group", 13, 4, 6, 7, 4, 2, Noise, 10, 6, 2, 1},
        {"cut_by_the_targets_left_and_top_edges", 150, 10, 4, 140, 10, 9, Runs, 120, 8, -13, -3},
        {"cut_by_the_targets_right_and_bottom_edges", 150, 10, 4, 140, 10, 9, Runs, 100, 7, 9, 2},
        {"cut_by_the_strips_right_edge", 90, 6, 70, 60, 6, 4, Noise, 80, 6, 1, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameComposer, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ComposeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qf
