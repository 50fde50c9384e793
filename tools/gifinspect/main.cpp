// gifinspect FILE [--export FOLDER] [--play]
//
// Prints the file's header, loop count and frame table as the GIF engine sees them;
// --export writes every frame through the engine's frame export as frame-NNN.gif and
// frame-NNN.bmp; --play shows the animation in a window, played by the engine. Exit codes:
// 0 done, 1 the file cannot be read, 2 the engine rejects it, 3 the export failed, 64 wrong
// arguments.
#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <vector>

#include "gif/gif_file.h"
#include "gif/gif_viewer.h"
#include "gifinspect/frame_files.h"
#include "gifinspect/frame_report.h"
#include "gifinspect/play_window.h"

namespace {

constexpr int kUnreadable = 1;
constexpr int kRejected = 2;
constexpr int kExportFailed = 3;
constexpr int kUsage = 64;

int Fail(int code, const QString& message) {
    QTextStream(stderr) << "gifinspect: " << message << "\n";
    return code;
}

struct Options {
    QString file;
    QString exportFolder;
    bool play = false;
};

bool ParseArguments(const QStringList& arguments, Options& options) {
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--export" && i + 1 < arguments.size()) {
            options.exportFolder = arguments[++i];
        } else if (argument == "--play") {
            options.play = true;
        } else if (!argument.startsWith("--") && options.file.isEmpty()) {
            options.file = argument;
        } else {
            return false;
        }
    }
    return !options.file.isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
    // Only --play needs a display; everything else runs without one.
    bool wantsWindow = false;
    for (int i = 1; i < argc; ++i) wantsWindow = wantsWindow || QByteArray(argv[i]) == "--play";
    if (!wantsWindow && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    Options options;
    if (!ParseArguments(app.arguments(), options)) {
        return Fail(kUsage, "usage: gifinspect FILE [--export FOLDER] [--play]");
    }
    std::vector<std::uint8_t> bytes;
    const QFileInfo info(options.file);
    if (!info.isFile() || !qf::ReadWholeFile(options.file, bytes)) {
        return Fail(kUnreadable, QString("cannot read %1").arg(options.file));
    }

    qf::cGIFViewer viewer;
    if (viewer.LoadGIF(bytes, 1, nullptr, 0) == 0) {
        return Fail(kRejected, QString("%1 is not loaded by the GIF engine: not a GIF87a/GIF89a "
                                       "file, no image in it, or an image without any colour "
                                       "table")
                                   .arg(options.file));
    }
    QTextStream(stdout) << gifinspect::FrameReport(bytes, viewer);

    if (!options.exportFolder.isEmpty()) {
        QString error;
        if (!gifinspect::WriteFrameFiles(viewer, options.exportFolder, error)) {
            return Fail(kExportFailed, error);
        }
    }
    if (options.play) {
        gifinspect::PlayWindow window;
        window.setWindowTitle(info.fileName());
        window.Play(bytes);
        window.show();
        return app.exec();
    }
    return 0;
}
