// gifinspect [-h|--help] FILE [--export FOLDER] [--play]
//
// Prints the file's header, loop count and frame table as the GIF engine sees them;
// --export writes every frame through the engine's frame export as frame-NNN.gif and
// frame-NNN.bmp; --play shows the animation in a window, played by the engine.
#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "gif/gif_viewer.h"
#include "gifinspect/frame_files.h"
#include "gifinspect/frame_report.h"
#include "gifinspect/play_window.h"

namespace {

// The meanings are listed in kUsageText. 64 and 69 are the sysexits values for a usage error and
// an unavailable service.
constexpr int kDone = 0;
constexpr int kUnreadable = 1;
constexpr int kRejected = 2;
constexpr int kExportFailed = 3;
constexpr int kFramesSkipped = 4;
constexpr int kUsage = 64;
constexpr int kNoDisplay = 69;

constexpr const char* kUsageText =
    "usage: gifinspect FILE [--export FOLDER] [--play]\n"
    "       gifinspect -h | --help\n"
    "\n"
    "Prints the GIF file's header, loop count and frame table as the GIF engine sees them.\n"
    "  --export FOLDER  also write every frame as FOLDER/frame-NNN.gif and frame-NNN.bmp\n"
    "  --play           also play the animation in a window (needs a display)\n"
    "  --               what follows is the file name, even when it starts with '-'\n"
    "\n"
    "Exit codes: 0 done; 1 the file cannot be read; 2 the GIF engine rejects it;\n"
    "3 the export failed; 4 the export skipped frames that have no pixels (0 wide or\n"
    "high) and wrote all others; 64 wrong arguments; 69 --play without a display.\n";

// Returns |code| so callers can return Fail's result directly.
int Fail(int code, const QString& message) {
    QTextStream(stderr) << "gifinspect: " << message << "\n";
    return code;
}

int UsageError(const QString& why) {
    QTextStream(stderr) << "gifinspect: " << why << "\n" << kUsageText;
    return kUsage;
}

// exportFolder is set only by --export.
struct Options {
    QString file;
    std::optional<QString> exportFolder;
    bool play = false;
    bool help = false;
};

// Empty when the arguments are fine, else why they are not.
QString ParseArguments(int argc, char** argv, Options& options) {
    // Set by "--". After it, every argument is taken as the file, even one starting with '-'.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // A lone "-" counts as a file name, not an option.
        const bool option = !optionsEnded && argument.startsWith('-') && argument != "-";
        if (!option) {
            if (!options.file.isEmpty()) return QString("more than one file: %1").arg(argument);
            options.file = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "--play") {
            options.play = true;
        } else if (argument == "--export") {
            if (options.exportFolder) return "--export given twice";
            // The next argument is taken as the folder whatever it looks like, so "--export
            // --play" names a folder "--play".
            if (i + 1 >= argc) return "--export needs a folder";
            options.exportFolder = QString::fromLocal8Bit(argv[++i]);
        } else {
            return QString("unknown option %1").arg(argument);
        }
    }
    // --help needs no file; any other run does.
    if (!options.help && options.file.isEmpty()) return "no file given";
    return {};
}

// The whole file, or the system's reason why it cannot be read.
QString ReadFile(const QString& path, std::vector<std::uint8_t>& bytes) {
    // encodeName turns the path into the system's file-name encoding. A failed open reports
    // errno's text.
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (file == nullptr) return QString::fromLocal8Bit(std::strerror(errno));
    QString reason;
    char chunk[65536];
    for (;;) {
        // Reads in 64 KiB chunks. A short read means end of file or an error, which ferror tells
        // apart. Bytes read before an error stay in |bytes|, but main stops on the returned
        // reason.
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            if (std::ferror(file)) reason = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        // Positions in the frame table are 32-bit; a longer file cannot be described by them.
        if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            reason = "the file is larger than 2 GiB";
            break;
        }
    }
    std::fclose(file);
    return reason;
}

// On Unix other than macOS, a window needs one of these variables; elsewhere a display is assumed.
bool HasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Everything is checked before the application object exists: without a display, one
    // made for a window would end the program before any argument is looked at.
    Options options;
    if (const QString wrong = ParseArguments(argc, argv, options); !wrong.isEmpty()) {
        return UsageError(wrong);
    }
    if (options.help) {
        QTextStream(stdout) << kUsageText;
        return kDone;
    }
    if (options.play && !HasDisplay()) {
        return Fail(kNoDisplay, "--play needs a display, and none is set (DISPLAY, "
                                "WAYLAND_DISPLAY or QT_QPA_PLATFORM)");
    }
    std::vector<std::uint8_t> bytes;
    if (const QString reason = ReadFile(options.file, bytes); !reason.isEmpty()) {
        return Fail(kUnreadable, QString("cannot read %1: %2").arg(options.file, reason));
    }
    // The report and export need no window, so without --play, and with no platform chosen, Qt
    // runs offscreen.
    if (!options.play && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    qf::cGIFViewer viewer;
    // A result of 0 from LoadGIF is taken as rejection.
    if (viewer.LoadGIF(bytes, 1, nullptr, 0) == 0) {
        return Fail(kRejected, QString("%1 is not loaded by the GIF engine: not a GIF87a/GIF89a "
                                       "file, no image in it, or an image without any colour "
                                       "table")
                                   .arg(options.file));
    }
    QTextStream(stdout) << gifinspect::FrameReport(bytes, viewer);

    int code = kDone;
    if (options.exportFolder) {
        const gifinspect::FrameFilesResult result =
            gifinspect::WriteFrameFiles(viewer, *options.exportFolder);
        // Skipped frames are listed with their size before any export error is reported.
        for (const int k : result.skipped) {
            QTextStream(stderr) << QString("gifinspect: frame %1 skipped: it has no pixels "
                                           "(%2 x %3)\n")
                                       .arg(k)
                                       .arg(viewer.FrameProperty(k, qf::cGIFViewer::kPropWidth))
                                       .arg(viewer.FrameProperty(k, qf::cGIFViewer::kPropHeight));
        }
        // An export error wins over skipped frames: the exit code is then 3.
        if (!result.error.isEmpty()) return Fail(kExportFailed, result.error);
        if (!result.skipped.empty()) code = kFramesSkipped;
    }
    if (options.play) {
        gifinspect::PlayWindow window;
        window.setWindowTitle(QFileInfo(options.file).fileName());
        window.Play(bytes);
        window.show();
        const int played = app.exec();
        // A nonzero event-loop result is passed on; otherwise the export's 0 or 4 stands.
        return played != 0 ? played : code;
    }
    return code;
}
