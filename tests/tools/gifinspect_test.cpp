// gifinspect as its user runs it: the frame table it prints, the files it exports, and its
// errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "gif/gif_writer.h"
#include "platform/paths.h"
#include "platform/ui_qt/qt_strings.h"

namespace {

using qf::test::GifWriter;
using qf::test::SolidImage;

// The exit code is -1 when the process did not exit normally, so a crash never passes for an exit
// code.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the gifinspect executable with the given arguments, waits up to 60 seconds, and decodes
// both output streams with the local 8-bit codec.
ToolRun Inspect(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(GIFINSPECT_PATH), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Each case gets a two-frame GIF file in its own temporary folder, which is removed when the test
// object is destroyed.
class GifInspectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 5 x 4 logical screen with a global table of four colours; index 2 is 0x00FF00.
        GifWriter gif(5, 4, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
        auto second = SolidImage(1, 2, 3, 2, 1);
        second.localTable = {0x112233, 0x445566};
        second.minCodeSize = 2;
        // Frame 1 fills the whole screen with colour index 2; its delay of 12 is printed as 120 ms
        // with disposal "background".
        gif.Loop(3).Control({.disposal = 2, .delay = 12}).Image(SolidImage(0, 0, 5, 4, 2));
        // Frame 2 has a delay of 2 (20 ms), disposal 3 ("previous") and transparent index 0.
        gif.Control({.disposal = 3, .delay = 2, .transparent = true, .transIndex = 0});
        // Frame 2 covers 3 x 2 pixels at (1, 2) with index 1 of its own local table, which is
        // 0x445566.
        gif.Image(second).Trailer();
        path = dir.filePath("two.gif");
        ASSERT_TRUE(qf::test::WriteFile(qf::FileSystemPath(path), gif.Bytes()));
    }
    QTemporaryDir dir;
    QString path;
};

// The table's columns are traced from the frames written in SetUp.
TEST_F(GifInspectTest, PrintsTheFrameTableAsTheEngineSeesIt) {
    const ToolRun run = Inspect({path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("GIF89a, logical screen 5 x 4")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("image:       5 x 4, 2 frames"));
    EXPECT_TRUE(run.out.contains("loop count:  3\n"));
    // Frame, position, size, display time (the file's 20 ms raised to the 50 ms minimum),
    // disposal, transparent index, colour table.
    EXPECT_TRUE(run.out.contains(QRegularExpression(
        R"(\n +1 +0,0 +5x4 +120 +background +- +global\n)")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(
        QRegularExpression(R"(\n +2 +1,2 +3x2 +50 +previous +0 +local 1\n)")));
}

// Every frame is written twice, as frame-NNN.gif and frame-NNN.bmp, numbered from 001.
TEST_F(GifInspectTest, ExportsEveryFrameAsGifAndBitmap) {
    const QString folder = dir.filePath("frames");
    const ToolRun run = Inspect({path, "--export", folder});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"frame-001.bmp", "frame-001.gif", "frame-002.bmp", "frame-002.gif"}));
    const QImage bitmap(folder + "/frame-002.bmp");
    ASSERT_EQ(bitmap.size(), QSize(3, 2));
    // Frame 2's pixels use index 1 of the local table, so the bitmap holds 0x445566.
    EXPECT_EQ(bitmap.pixel(2, 1) & 0xFFFFFF, 0x445566u);
    const QImage gif(folder + "/frame-001.gif");
    ASSERT_EQ(gif.size(), QSize(5, 4));
    // Frame 1 is solid index 2 of the global table, 0x00FF00, up to its bottom-right pixel (4, 3).
    EXPECT_EQ(gif.pixel(4, 3) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(GifInspectTest, ExportSkipsFramesWithoutPixelsAndWritesTheRest) {
    GifWriter gif(4, 4, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
    // Frame 2 is 0 x 3 and frame 3 is 2 x 0, so neither has a pixel to write.
    gif.Image(SolidImage(0, 0, 4, 4, 1)).Image(SolidImage(0, 0, 0, 3, 2));
    gif.Image(SolidImage(1, 1, 2, 0, 2)).Image(SolidImage(0, 0, 2, 2, 3)).Trailer();
    const QString file = dir.filePath("empty-frames.gif");
    ASSERT_TRUE(qf::test::WriteFile(qf::FileSystemPath(file), gif.Bytes()));
    const QString folder = dir.filePath("frames");

    const ToolRun run = Inspect({file, "--export", folder});
    // Exit code 4 reports that frames were skipped while the rest of the export still went ahead.
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("frame 2 skipped: it has no pixels (0 x 3)")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("frame 3 skipped: it has no pixels (2 x 0)"));
    // Exported files keep the frame's own number, so frame 4 stays frame-004 rather than becoming
    // frame-002.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"frame-001.bmp", "frame-001.gif", "frame-004.bmp", "frame-004.gif"}));
    const QImage last(folder + "/frame-004.gif");
    ASSERT_EQ(last.size(), QSize(2, 2));
    // Frame 4 is solid index 3 of the global table, 0x0000FF.
    EXPECT_EQ(last.pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
}

// The short and the long flag must behave alike: usage on standard output, nothing on standard
// error, and exit code 0.
TEST(GifInspectUsageTest, HelpPrintsTheUsageAndSucceeds) {
    for (const QString& flag : {QString("-h"), QString("--help")}) {
        const ToolRun run = Inspect({flag});
        EXPECT_EQ(run.exitCode, 0) << flag.toStdString();
        EXPECT_TRUE(run.out.startsWith("usage: gifinspect FILE")) << run.out.toStdString();
        // The usage text also lists exit code 4, the one given for skipped frames.
        EXPECT_TRUE(run.out.contains("4 the export skipped frames that have no pixels"));
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

// Removing the display variables and the platform override leaves the tool with no display to
// open.
TEST(GifInspectUsageTest, PlayWithoutADisplayIsRefusedBeforeAnyWindow) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(GIFINSPECT_PATH), {"any.gif", "--play"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // The refusal comes with its own exit code, 69, before any window is created.
    EXPECT_EQ(process.exitCode(), 69);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .contains("--play needs a display"));
    // Wrong arguments are still told apart first.
    process.start(QStringLiteral(GIFINSPECT_PATH), {"--play", "--bogus"});
    ASSERT_TRUE(process.waitForFinished(60000));
    // An unknown option still gives 64, the code used for wrong arguments, even when --play is
    // given.
    EXPECT_EQ(process.exitCode(), 64);
}

// One error case: the arguments given, the expected exit code, and a part of the text expected on
// standard error.
struct ErrorCase {
    const char* name;
    QStringList arguments;  // "FILE" stands for a file that is not a GIF
    int exitCode;
    const char* says;
};

class GifInspectErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Each case gets a 40-byte text file in its own temporary folder, which takes the place of FILE.
TEST_P(GifInspectErrorTest, ExitsWithTheReasonOnStandardError) {
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.txt");
    ASSERT_TRUE(qf::test::WriteFile(qf::FileSystemPath(text), std::vector<std::uint8_t>(40, 'x')));
    QStringList arguments = GetParam().arguments;
    // The replacement is made in every argument, so two_files passes the same text file twice.
    arguments.replaceInStrings("FILE", text);
    const ToolRun run = Inspect(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE(run.err.contains(GetParam().says)) << run.err.toStdString();
    // On any error, the tool prints nothing on standard output.
    EXPECT_TRUE(run.out.isEmpty());
}

// The exit codes here are 1 for a path that cannot be read, 2 for a file that is not a GIF, and 64
// for wrong arguments. After "--", "-h" is a file name rather than the help flag, so the tool
// tries to read it. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, GifInspectErrorTest,
    ::testing::Values(
        ErrorCase{"missing_file", {"/nonexistent/x.gif"}, 1,
                  "cannot read /nonexistent/x.gif: No such file or directory"},
        ErrorCase{"folder_as_file", {"/"}, 1, "cannot read /: Is a directory"},
        ErrorCase{"not_a_gif", {"FILE"}, 2, "is not loaded by the GIF engine"},
        ErrorCase{"no_file", {}, 64, "no file given"},
        ErrorCase{"export_without_folder", {"FILE", "--export"}, 64, "--export needs a folder"},
        ErrorCase{"export_twice", {"FILE", "--export", "a", "--export", "b"}, 64,
                  "--export given twice"},
        ErrorCase{"unknown_short_option", {"-x", "FILE"}, 64, "unknown option -x"},
        ErrorCase{"two_files", {"FILE", "FILE"}, 64, "more than one file"},
        ErrorCase{"dash_file_after_double_dash", {"--", "-h"}, 1, "cannot read -h"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
