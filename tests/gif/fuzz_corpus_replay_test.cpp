// Every file of the fuzz seed corpus and every file the fuzzer found goes through the full
// workout of a viewer (load with a host, back buffer in each setup, every frame on timer
// ticks, direct draws, unload): none may crash, hang, break the engine's promises or keep a
// handle. Files with a known outcome also have their frame count checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "gif/gif_workout.h"
#include "platform/win32/handle_table.h"

namespace qf {
namespace {

using test::kWorkoutFrameLimit;
using test::kWorkoutSetups;
using test::Workout;

// Cleaned, so the path works before tests/data exists too.
const QString kSeedFolder =
    QDir::cleanPath(QStringLiteral(QUILLFERN_TEST_DATA "/../../fuzz/corpus/gif_load"));
const QString kRegressionFolder = QStringLiteral(QUILLFERN_TEST_DATA "/fuzz-regressions");

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    for (const QString& folder : {kSeedFolder, kRegressionFolder}) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            if (name.endsWith(QStringLiteral(".md"))) continue;
            files.push_back(dir.filePath(name).toStdString());
        }
    }
    return files;
}

// LoadGIF's result for files whose make-up is known: written for the corpus, or found by the
// fuzzer and fixed.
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
    };
    return known;
}

class FuzzCorpusReplayTest : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        // The platform's stock objects are made on first use and live for the run; made
        // here, they do not count as the workouts' handles.
        test::TestCanvas warmUp(1, 1);
    }
};

TEST_P(FuzzCorpusReplayTest, SurvivesFullWorkoutAndGivesEverythingBack) {
    const QString path = QString::fromStdString(GetParam());
    const std::size_t handlesBefore = win32::LiveHandleCount();

    const test::WorkoutResult result = Workout(path, kWorkoutSetups);

    // With a host and a live timer window a load is never "loaded without host".
    EXPECT_GE(result.loaded, 0);
    if (result.loaded > 0) {
        EXPECT_EQ(result.frames, result.loaded);
        EXPECT_EQ(result.ticksMissed, 0) << "a playing animation lost its timer";
        // Per setup: play, one tick per frame up to the limit (none for a single frame),
        // two steps and a redraw each ask the host once.
        const int ticks = result.frames > 1 ? std::min(result.frames, kWorkoutFrameLimit) : 0;
        const int setups = static_cast<int>(std::size(kWorkoutSetups)) - result.setupsSkipped;
        EXPECT_EQ(result.framesAsked, setups * (4 + ticks));
        EXPECT_GT(result.framesRenderCalls, 0);
        EXPECT_EQ(result.framesRendered, result.framesRenderCalls);
    }
    EXPECT_TRUE(result.emptyAfterUnload);
    EXPECT_TRUE(result.timerGoneAfterUnload);
    EXPECT_EQ(win32::LiveHandleCount(), handlesBefore) << "GDI or window handles left behind";

    const auto known = KnownResults().find(QFileInfo(path).fileName().toStdString());
    if (known != KnownResults().end()) {
        EXPECT_EQ(result.loaded, known->second);
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    const QFileInfo file(QString::fromStdString(info.param));
    const bool found = file.absolutePath() == QFileInfo(kRegressionFolder).absoluteFilePath();
    std::string name = (found ? "found_" : "seed_") + file.completeBaseName().toStdString();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzCorpusReplayTest, ::testing::ValuesIn(CorpusFiles()), TestName);

TEST(FuzzCorpusReplay, CorpusIsThere) {
    // An empty list would let the replay pass without replaying anything.
    EXPECT_GE(QDir(kSeedFolder).entryList(QDir::Files).size(), 20);
    for (const auto& [name, result] : KnownResults()) {
        EXPECT_TRUE(QFileInfo::exists(kSeedFolder + "/" + QString::fromStdString(name)) ||
                    QFileInfo::exists(kRegressionFolder + "/" + QString::fromStdString(name)))
            << name;
    }
}

}  // namespace
}  // namespace qf
