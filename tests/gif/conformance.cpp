#include "gif/conformance.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTextStream>
#include <memory>

#include "gif/gif_viewer.h"
#include "gif/recording_host.h"
#include "gif/test_canvas.h"
#include "platform/paths.h"

namespace qf::test {
namespace {

// An unlikely colour for the engine's background, so a pixel that the engine leaves at its
// background never passes for an image pixel by accident.
constexpr std::int32_t kEngineBackground = 0x00FE01FD;

using IniSections = QMap<QString, QMap<QString, QString>>;

IniSections ReadIni(const QString& path) {
    IniSections sections;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return sections;
    QString section;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            sections[section];
            continue;
        }
        const auto eq = line.indexOf('=');
        if (eq < 0) continue;
        sections[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return sections;
}

QImage ReadRgba(const QString& path, int width, int height) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() != static_cast<qsizetype>(width) * height * 4) return {};
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), bytes.constData() + static_cast<qsizetype>(y) * width * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return image;
}

// Index of the last image of each displayed frame.
std::vector<int> FrameEnds(const cGIFViewer& viewer, const Expectation& expected) {
    const auto& frames = viewer.Tables().Frames;
    const int images = static_cast<int>(frames.size());
    std::vector<int> ends;
    bool anyDelay = false;
    for (const auto& f : frames) anyDelay = anyDelay || f.Delay > 0;
    if (!expected.groupByDelay || expected.forceAnimation || !anyDelay) {
        if (!expected.groupByDelay || expected.forceAnimation) {
            for (int k = 0; k < images; ++k) ends.push_back(k);
        } else {
            ends.push_back(images - 1);
        }
        return ends;
    }
    for (int k = 0; k < images; ++k) {
        if (frames[static_cast<std::size_t>(k)].Delay > 0 || k == images - 1) ends.push_back(k);
    }
    return ends;
}

}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Agrees:
            return "agrees";
        case Verdict::RejectedAsExpected:
            return "rejected as expected";
        case Verdict::LoadedButSuiteRejects:
            return "loaded, suite expects no frames";
        case Verdict::RejectedButSuiteLoads:
            return "rejected, suite expects frames";
        case Verdict::FrameCountDiffers:
            return "frame count differs";
        case Verdict::PixelsDiffer:
            return "pixels differ";
        case Verdict::LoopCountDiffers:
            return "loop count differs";
        case Verdict::DelayDiffers:
            return "delay differs";
    }
    return "?";
}

Outcome RunConformance(const Expectation& expected) {
    Outcome outcome;
    TestWindow window;
    RecordingHost host;
    cGIFViewer viewer;
    outcome.loadResult = viewer.LoadGIF(FileSystemPath(expected.gifPath), 0, &host, window.Handle());
    if (expected.frames.empty()) {
        outcome.verdict =
            outcome.loadResult == 0 ? Verdict::RejectedAsExpected : Verdict::LoadedButSuiteRejects;
        return outcome;
    }
    if (outcome.loadResult <= 0) {
        outcome.verdict = Verdict::RejectedButSuiteLoads;
        return outcome;
    }
    const std::vector<int> ends = FrameEnds(viewer, expected);
    if (ends.size() != expected.frames.size()) {
        outcome.verdict = Verdict::FrameCountDiffers;
        outcome.detail = QString("%1 displayed frames from %2 images, suite %3")
                             .arg(ends.size())
                             .arg(outcome.loadResult)
                             .arg(expected.frames.size());
        return outcome;
    }

    const int width = expected.frames[0].width();
    const int height = expected.frames[0].height();
    TestCanvas canvas(width, height);
    host.destDC = canvas.Dc();
    std::int32_t bkgY = -1;
    viewer.SetAnimationBkg(0, kEngineBackground, 0, 0, width, height, 0, -1, bkgY);
    const std::uint32_t loopCount = viewer.Tables().LoopCount;
    viewer.LoopCount(0);  // every frame is stepped through once, whatever the file says

    std::size_t next = 0;
    QStringList mismatches;
    for (int k = 0; k < outcome.loadResult && next < ends.size(); ++k) {
        if (k == 0) {
            viewer.AnimationState(cGIFViewer::kPlaying);
        } else if (!win32::FireTimer(window.Handle(), viewer.TimerId())) {
            break;
        }
        if (k != ends[next]) continue;
        const QImage& frame = expected.frames[next];
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb want = frame.pixel(x, y);
                if (qAlpha(want) != 255) continue;
                ++outcome.comparedPixels;
                const win32::COLORREF got = canvas.At(x, y);
                if (win32::GetRValue(got) != qRed(want) || win32::GetGValue(got) != qGreen(want) ||
                    win32::GetBValue(got) != qBlue(want)) {
                    if (wrong++ == 0) {
                        mismatches << QString("frame %1 (%2,%3): #%4 for #%5")
                                          .arg(next)
                                          .arg(x)
                                          .arg(y)
                                          .arg(got, 6, 16, QChar('0'))
                                          .arg(want & 0xFFFFFF, 6, 16, QChar('0'));
                    }
                }
            }
        }
        outcome.mismatchedPixels += wrong;
        ++next;
    }
    if (next != ends.size()) {
        outcome.verdict = Verdict::FrameCountDiffers;
        outcome.detail = "the animation stopped early";
        return outcome;
    }
    if (outcome.mismatchedPixels > 0) {
        outcome.verdict = Verdict::PixelsDiffer;
        outcome.detail = mismatches.join("; ");
        return outcome;
    }

    if (expected.loopCount && loopCount != *expected.loopCount) {
        outcome.verdict = Verdict::LoopCountDiffers;
        outcome.detail = QString("%1, suite %2").arg(loopCount).arg(*expected.loopCount);
        return outcome;
    }
    for (std::size_t g = 0; g < ends.size() && g < expected.delays.size(); ++g) {
        if (!expected.delays[g]) continue;
        const int delay = viewer.Tables().Frames[static_cast<std::size_t>(ends[g])].Delay / 10;
        if (delay != *expected.delays[g]) {
            outcome.verdict = Verdict::DelayDiffers;
            outcome.detail =
                QString("frame %1: %2, suite %3").arg(g).arg(delay).arg(*expected.delays[g]);
            return outcome;
        }
    }
    return outcome;
}

std::optional<Expectation> ReadPygifTest(const QString& folder, const QString& name) {
    const IniSections ini = ReadIni(folder + "/" + name + ".conf");
    if (!ini.contains("config")) return std::nullopt;
    const auto& config = ini["config"];
    Expectation expected;
    expected.gifPath = folder + "/" + config.value("input");
    expected.forceAnimation = config.value("force-animation") == "yes";
    const QString loops = config.value("loop-count");
    expected.loopCount = loops == "infinite" ? 0u : loops.toUInt();
    const int width = config.value("width").toInt();
    const int height = config.value("height").toInt();
    for (const QString& section : config.value("frames").split(',', Qt::SkipEmptyParts)) {
        const auto& frame = ini[section.trimmed()];
        QImage pixels = ReadRgba(folder + "/" + frame.value("pixels"), width, height);
        if (pixels.isNull()) return std::nullopt;
        expected.frames.push_back(std::move(pixels));
        if (frame.contains("delay")) {
            expected.delays.push_back(frame.value("delay").toInt());
        } else {
            expected.delays.push_back(0);
        }
    }
    return expected;
}

std::optional<Expectation> ReadPeterdnTest(const QString& folder, const QString& name) {
    Expectation expected;
    expected.gifPath = folder + "/" + name + ".gif";
    expected.groupByDelay = false;
    const QString single = folder + "/frames/" + name + ".png";
    if (QFileInfo::exists(single)) {
        expected.frames.push_back(QImage(single).convertToFormat(QImage::Format_RGBA8888));
    }
    for (int k = 0;; ++k) {
        const QString path = QString("%1/frames/%2-%3.png").arg(folder, name).arg(k);
        if (!QFileInfo::exists(path)) break;
        expected.frames.push_back(QImage(path).convertToFormat(QImage::Format_RGBA8888));
    }
    for (const auto& frame : expected.frames) {
        if (frame.isNull()) return std::nullopt;
    }
    if (expected.frames.empty()) return std::nullopt;
    return expected;
}

}  // namespace qf::test
