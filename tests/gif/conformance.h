#pragma once
// Runs the engine over a file of a public GIF test suite and compares what it composes with
// the suite's expected frames. The engine composes over its own background rather than over
// transparency, and keeps one frame per image, so only pixels that the expected frame shows
// opaque are compared, and each expected frame is compared with the picture after the last
// image that the suite draws into it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gif/rgba_image.h"

namespace qf::test {

enum class Verdict {
    Agrees,              // loaded, frames, pixels, loop count and delays as expected
    RejectedAsExpected,  // the suite expects no frames and the engine loads none
    LoadedButSuiteRejects,
    RejectedButSuiteLoads,
    FrameCountDiffers,
    PixelsDiffer,
    LoopCountDiffers,
    DelayDiffers,
};

const char* VerdictName(Verdict verdict);

// What a suite expects of one file.
struct Expectation {
    std::filesystem::path gifPath;
    std::vector<RgbaImage> frames;  // the composed canvas after each displayed frame
    // Images without a delay are drawn into the following displayed frame, unless the suite
    // forces one frame per image (or does not group images at all).
    bool forceAnimation = false;
    bool groupByDelay = true;
    std::optional<std::uint32_t> loopCount;  // compared when given
    std::vector<std::optional<int>> delays;  // hundredths; compared when given
};

struct Outcome {
    Verdict verdict = Verdict::Agrees;
    int loadResult = 0;
    int mismatchedPixels = 0;
    int comparedPixels = 0;
    std::string detail;
};

// Loads, plays and compares; the result says how the engine's behaviour relates to the
// expectation.
Outcome RunConformance(const Expectation& expected);

// Readers of the suites' formats.
std::optional<Expectation> ReadPygifTest(const std::filesystem::path& folder, const std::string& name);
std::optional<Expectation> ReadPeterdnTest(const std::filesystem::path& folder,
                                           const std::string& name);

}  // namespace qf::test
