// What a load costs in memory: a file that declares huge frames and brings no data for them
// must stay cheap, while strips up to the bound load.
#include <gtest/gtest.h>

#include <QFile>

#include "gif/frame_strip.h"
#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"

namespace qf {
namespace {

// Peak resident memory of this process in kB, after the peak has been reset to the current
// size; -1 where the system does not tell.
long long PeakResidentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

bool ResetPeakResident() {
    QFile clearRefs("/proc/self/clear_refs");
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// One frame of |width| × |height| whose image data is a single pixel's worth.
std::vector<std::uint8_t> DeclaredFrame(int width, int height) {
    test::GifWriter gif(1, 1);
    auto image = test::GifWriter(1, 1).Image(test::SolidImage(0, 0, 1, 1, 1)).Bytes();
    image.erase(image.begin(), image.begin() + 13 + 6);
    image[5] = static_cast<std::uint8_t>(width);
    image[6] = static_cast<std::uint8_t>(width >> 8);
    image[7] = static_cast<std::uint8_t>(height);
    image[8] = static_cast<std::uint8_t>(height >> 8);
    return gif.Raw(image).Trailer().Bytes();
}

struct DeclaredCase {
    const char* name;
    int width;
    int height;
};

class DeclaredSizeTest : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredSizeTest, LoadsWithoutTakingMemoryForPixelsThatNeverCame) {
    const std::vector<std::uint8_t> bytes = DeclaredFrame(GetParam().width, GetParam().height);
    if (!ResetPeakResident()) GTEST_SKIP() << "no /proc/self/clear_refs";
    const long long before = PeakResidentKb();
    cGIFViewer viewer;
    ASSERT_EQ(viewer.LoadGIF(bytes, 1, nullptr, 0), -1);
    EXPECT_EQ(viewer.Strip().Width(), GetParam().width);
    EXPECT_EQ(viewer.Strip().IndexAt(GetParam().width - 1, GetParam().height - 1), 0);
    // Committed, the strip alone would take all of its bytes, and the picture loader's canvas
    // as many again. A quarter leaves room for what a sanitizer keeps beside each
    // allocation (an eighth) and the rest of the load.
    const long long stripKb = std::int64_t{GetParam().width} * GetParam().height / 1024;
    EXPECT_LT(PeakResidentKb() - before, stripKb / 4) << "peak grew by kB";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DeclaredSizeTest,
    ::testing::Values(DeclaredCase{"square_16384", 16384, 16384},
                      // 1,048,577,532 bytes: just under the strip bound.
                      DeclaredCase{"at_the_bound", 65532, 16001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StripBound, ThirtySecondsOf640x480At30FramesPerSecondFit) {
    FrameStrip strip;
    EXPECT_TRUE(strip.Create(std::int64_t{640} * 900, 480));
    FrameStrip beyond;
    EXPECT_FALSE(beyond.Create(std::int64_t{640} * 3600, 480));
}

}  // namespace
}  // namespace qf
