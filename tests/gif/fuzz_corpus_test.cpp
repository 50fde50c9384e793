// Fuzzer-found and otherwise hostile files: every one loads or is refused without crashing,
// hanging or reading outside a buffer, and every frame of those that load can be drawn, both
// on demand and by the animation through the back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "gif/case_printer.h"
#include "gif/gif_file.h"
#include "gif/gif_files.h"
#include "gif/gif_viewer.h"
#include "gif/gif_workout.h"
#include "gif/gif_writer.h"
#include "gif/recording_host.h"
#include "gif/temp_gif.h"
#include "gif/test_canvas.h"
#include "platform/win32/handle_table.h"
#include "platform/win32/handle_value.h"

namespace qf {
namespace {

using test::GifWriter;
using test::RecordingHost;
using test::SolidImage;
using test::TempGif;
using test::TestCanvas;
using test::TestWindow;

namespace fs = std::filesystem;

const fs::path kData = test::TestDataFolder();

// Loads |path|, draws every frame on demand in two scaling modes, then plays the animation
// once through, composed in the back buffer. Returns the load result.
int Exercise(const fs::path& path) {
    TestWindow window;
    RecordingHost host;
    TestCanvas canvas(64, 48);
    host.destDC = win32::ValueOfHandle(canvas.Dc());
    cGIFViewer viewer;
    const int loaded = viewer.LoadGIF(path, 1, &host, window.Handle());
    const int frames = viewer.FrameProperty(1, cGIFViewer::kPropFrameCount);
    EXPECT_EQ(frames, loaded < 0 ? -loaded : loaded);
    for (int k = 1; k <= frames; ++k) {
        viewer.RenderFrame(k, win32::ValueOfHandle(canvas.Dc()), 0, false, 0, 0, 0, 0, 0);
        viewer.RenderFrame(k, win32::ValueOfHandle(canvas.Dc()), 0, false, 3, 2, 60, 40, 1 | 8);
    }
    if (loaded > 0) {
        std::int32_t bkgY = -1;
        viewer.SetAnimationBkg(0, 0x00808080, 0, 0, 64, 48, 0, -1, bkgY);
        viewer.LoopCount(0);
        viewer.AnimationState(cGIFViewer::kPlaying);
        for (int k = 1; k < frames; ++k) {
            EXPECT_TRUE(win32::FireTimer(window.Handle(), viewer.TimerId()));
        }
        viewer.SetAnimationBkg(0, 0x00808080, 0, 0, 30, 20, 2, -1, bkgY);
        viewer.AnimationState(cGIFViewer::kStepping);
    }
    return loaded;
}

// Paths relative to the test data.
std::vector<std::string> Corpus() {
    std::vector<std::string> paths;
    for (const char* folder : {"fuzz-corpus", "libnsgif"}) {
        for (const fs::path& file : test::GifFilesIn(kData / folder)) {
            paths.push_back(std::string(folder) + "/" + file.filename().string());
        }
    }
    return paths;
}

TEST(FuzzCorpus, IsPresentAndHasNoNamesThatTroubleFileSystems) {
    const std::vector<std::string> corpus = Corpus();
    EXPECT_EQ(corpus.size(), 281u + 3u);
    for (const std::string& path : corpus) {
        EXPECT_EQ(path.find_first_of(":,"), std::string::npos) << path;
    }
}

class FuzzCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpusTest, LoadsAndDrawsWithoutCrashing) {
    ASSERT_TRUE(fs::exists(kData / GetParam()));
    Exercise(kData / GetParam());
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzCorpusTest, ::testing::ValuesIn(Corpus()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });

TEST(FuzzCorpus, ValidAnimationAmongThemLoadsFully) {
    EXPECT_EQ(Exercise(kData / "libnsgif" / "waves.gif"), 10);
}

// Hostile files made here, each with what its load must give.
struct HostileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int loaded;
};

std::vector<HostileCase> HostileCases() {
    std::vector<HostileCase> cases;
    const auto colours = test::DistinctColors(256);

    GifWriter garbage(8, 8, colours);
    garbage.Image(SolidImage(0, 0, 8, 8, 3));
    garbage.Raw({0x2C, 0,    0,    0,    0,    8,    0,    8,    0,    0,    8, 10,
                 0xDE, 0xAD, 0xBE, 0xEF, 0x13, 0x37, 0xFF, 0xFF, 0x00, 0x42, 0});
    cases.push_back({"garbage_lzw", garbage.Trailer().Bytes(), 2});

    GifWriter truncatedLzw(8, 8, colours);
    truncatedLzw.Image(SolidImage(0, 0, 8, 8, 3));
    auto cut = test::EncodeImageData(std::vector<std::uint8_t>(64, 5), 8);
    cut.resize(cut.size() / 2);
    cut.push_back(0);  // the sub-block chain ends early, the LZW data with it
    cut[1] = static_cast<std::uint8_t>(cut.size() - 3);
    truncatedLzw.Raw({0x2C, 0, 0, 0, 0, 8, 0, 8, 0, 0}).Raw(cut);
    cases.push_back({"truncated_lzw", truncatedLzw.Trailer().Bytes(), 2});

    GifWriter outside(4, 4, colours);
    outside.Image(SolidImage(65000, 64000, 3, 3, 1)).Image(SolidImage(0, 0, 2, 2, 2));
    outside.Control({.disposal = 2, .transparent = true, .transIndex = 1});
    outside.Image(SolidImage(60000, 0, 2, 2, 1));
    cases.push_back({"frames_far_outside_the_screen", outside.Trailer().Bytes(), 3});

    GifWriter zero(4, 4, colours);
    zero.Image(SolidImage(0, 0, 4, 4, 1)).Control({.disposal = 3}).Image(SolidImage(1, 1, 0, 0, 0));
    zero.Image(SolidImage(2, 2, 0, 3, 0)).Control({.disposal = 2}).Image(SolidImage(0, 0, 2, 2, 2));
    cases.push_back({"zero_sized_frames", zero.Trailer().Bytes(), 4});

    GifWriter shortTable(4, 4, colours);
    auto local = SolidImage(0, 0, 4, 4, 1);
    local.localTable = test::DistinctColors(64);
    shortTable.Image(SolidImage(0, 0, 4, 4, 1)).Image(local);
    auto bytes = shortTable.Bytes();
    bytes.resize(bytes.size() - 100);  // cut inside the local table
    cases.push_back({"colour_table_cut_short", bytes, 1});

    // More frames than the frame table holds: the first 32764 are kept.
    GifWriter many(1, 1, colours);
    const auto block = [] {
        auto one = GifWriter(1, 1)
                       .Control({.disposal = 3, .delay = 1, .transparent = true})
                       .Image(SolidImage(0, 0, 1, 1, 1))
                       .Bytes();
        return std::vector<std::uint8_t>(one.begin() + 13 + 6, one.end());
    }();
    for (int i = 0; i < 40000; ++i) many.Raw(block);
    cases.push_back({"forty_thousand_frames", many.Trailer().Bytes(), kMaxFrames});
    return cases;
}

class HostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTest, LoadsWhatItCanAndDrawsIt) {
    TempGif file(GetParam().bytes);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(Exercise(file.path()), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileTest, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The fuzz target's seeds (fuzz/corpus/gif_load) and the files it found
// (tests/data/fuzz-regressions), with the corpus above, through the same workout the fuzz target
// runs (tests/gif/gif_workout.h): besides not crashing, every file keeps the engine's promises
// and gives back every handle. Files with a known make-up also have their frame count checked.
const fs::path kSeedFolder = test::GifSeedFolder();
const fs::path kRegressionFolder = kData / "fuzz-regressions";

struct WorkoutFile {
    fs::path path;
    std::string name;  // the test's name: folder and file name
};

void PrintTo(const WorkoutFile& file, std::ostream* os) {
    *os << file.path.string();
}

std::vector<WorkoutFile> WorkoutFiles() {
    std::vector<WorkoutFile> files;
    const auto add = [&files](const fs::path& folder, const std::string& prefix) {
        for (const fs::path& file : test::GifFilesIn(folder)) {
            // The name up to its last dot, as the test's name.
            std::string test = prefix + file.stem().string();
            std::replace_if(
                test.begin(), test.end(),
                [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
            files.push_back({file, test});
        }
    };
    add(kSeedFolder, "seed_");
    add(kRegressionFolder, "found_");
    add(kData / "fuzz-corpus", "nsafl_");
    add(kData / "libnsgif", "libnsgif_");
    return files;
}

// LoadGIF's result for files whose make-up is known.
const std::map<std::string, std::int32_t>& KnownResults() {
    static const std::map<std::string, std::int32_t> known = {
        {"own-local-tables-disposals.gif", 3},
        {"own-lowercase-extensions.gif", 2},
        {"own-frames-outside-screen.gif", 2},
        {"own-cut-in-third-frame.gif", 2},  // the frame cut short is not counted
        {"own-wide-and-tiny.gif", 2},
        {"own-no-global-table.gif", 2},
        {"pygif-no-global-color-table.gif", 1},
        {"pygif-dispose-restore-previous.gif", 5},
        {"large-frame-far-off-screen.gif", 1},
    };
    return known;
}

TEST(FuzzCorpus, SeedsAndFindingsArePresent) {
    // An empty folder would let the replay pass without replaying anything.
    EXPECT_GE(test::GifFilesIn(kSeedFolder).size(), 20u);
    EXPECT_GE(test::GifFilesIn(kRegressionFolder).size(), 1u);
    for (const auto& [name, result] : KnownResults()) {
        EXPECT_TRUE(fs::exists(kSeedFolder / name) || fs::exists(kRegressionFolder / name))
            << name;
    }
}

// Whether the system counts the process's GDI objects, so a leak shows in LiveHandleCount.
// The stand-ins always do, and so does Windows; Wine's GetGuiResources answers 0.
bool HandlesAreCounted() {
    const std::size_t before = win32::LiveHandleCount();
    const win32::HBRUSH brush = win32::CreateSolidBrush(0);
    const bool counted = win32::LiveHandleCount() != before;
    win32::DeleteObject(brush);
    return counted;
}

class FuzzWorkoutTest : public ::testing::TestWithParam<WorkoutFile> {
protected:
    static void SetUpTestSuite() {
        // The platform's stock objects are made on first use and live for the run; made
        // here, they do not count as a workout's handles.
        TestCanvas warmUp(1, 1);
    }
};

TEST_P(FuzzWorkoutTest, KeepsThePromisesAndGivesEverythingBack) {
    const std::size_t handlesBefore = win32::LiveHandleCount();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(GetParam().path, bytes));
    const test::WorkoutResult result = test::Workout(bytes, test::kWorkoutSetups);

    // With a host and a live timer window a load is never "loaded without host".
    EXPECT_GE(result.loaded, 0);
    if (result.loaded > 0) {
        EXPECT_EQ(result.frames, result.loaded);
        EXPECT_EQ(result.ticksMissed, 0) << "a playing animation lost its timer";
        // Per setup: play, one tick per frame up to the limit (none for a single frame),
        // two steps and a redraw each ask the host once.
        const int ticks = result.frames > 1 ? std::min(result.frames, test::kWorkoutFrameLimit) : 0;
        const int setups = static_cast<int>(std::size(test::kWorkoutSetups)) - result.setupsSkipped;
        // Play before the exports asks once, and each export of a playing animation (two per
        // frame) resumes it, which asks once more; a single frame does not go on playing.
        const int resumes = result.frames > 1 ? 2 * result.framesExported : 0;
        EXPECT_EQ(result.framesAsked, setups * (4 + ticks) + 1 + resumes);
        EXPECT_EQ(result.exportsBroken, 0) << "an exported frame differs from the strip";
        EXPECT_GT(result.framesRenderCalls, 0);
        EXPECT_EQ(result.framesRendered, result.framesRenderCalls);
    }
    EXPECT_TRUE(result.emptyAfterUnload);
    EXPECT_TRUE(result.timerGoneAfterUnload);
    if (HandlesAreCounted()) {
        EXPECT_EQ(win32::LiveHandleCount(), handlesBefore) << "GDI or window handles left behind";
    }

    const auto known = KnownResults().find(GetParam().path.filename().string());
    if (known != KnownResults().end()) {
        EXPECT_EQ(result.loaded, known->second);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzWorkoutTest, ::testing::ValuesIn(WorkoutFiles()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qf
