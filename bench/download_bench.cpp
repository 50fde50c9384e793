// One download through a download dialog, from "Download!" to the package on disk, against a
// server of the benchmark's own. Prints the wall time and the memory the process held.
//   bench_download <url> <program folder> [chunks drained between two yields]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "download/catalog_entry.h"
#include "download/download_dialog.h"
#include "download/download_windows.h"
#include "platform/paths.h"
#include "platform/window_set.h"
#include "support/fake_services.h"

namespace {

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
    // Reads the whole status file and parses the first line that starts with the key, so the
    // caller passes the colon as well. For example, "VmRSS:    123456 kB" keeps what follows the
    // colon, trims it to "123456 kB" and parses the first word as 123456. Returns -1 when the file
    // cannot be opened or no line matches.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ')[0].toLong();
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so the run needs no display, but keeps a platform already
    // chosen in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_download <url> <program folder> [chunks per yield]\n");
        return 2;
    }
    qf::test::FakeServices services;
    QNetworkAccessManager network;
    services.network = &network;
    services.programFolder = QString::fromLocal8Bit(argv[2]);
    // The override maps the entry's direct link to the URL given on the command line, so the
    // dialog fetches from the benchmark's server.
    const qf::CatalogEntry& entry = *qf::FindCatalogEntry(u"UpdateCoc");
    services.linkOverrides.insert(qf::CatalogText(entry.directLink),
                                  QString::fromLocal8Bit(argv[1]));

    qf::WindowSet windows;
    const auto forms = qf::CreateDownloadWindows(windows, services);
    auto& dialog = dynamic_cast<qf::DownloadDialog&>(*windows.Find(u"UpdateCoc"_qs));
    if (argc > 3)
        dialog.Session().SetDrainChunksPerYield(std::atoi(argv[3]));
    dialog.Show();
    // Ten passes of the event loop let the shown dialog settle before the baseline memory is read,
    // so its own allocations are not counted as the download's.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();

    const long baselineKb = StatusKb("VmRSS:");
    QElapsedTimer clock;
    qint64 acknowledgedAt = 0;
    // The fake message box answers OK and stamps the time, and a nonzero stamp is the loop's sign
    // that a message appeared.
    services.fakeMessages.onShow = [&](const qf::test::ShownMessage&) {
        acknowledgedAt = clock.nsecsElapsed();
        return int{qf::vbOK};
    };
    clock.start();
    dialog.Widget()->findChild<QPushButton*>(u"btnStartDL"_qs)->click();
    // Waits for both the message and the session's return to Idle; WaitForMoreEvents blocks
    // between events instead of spinning.
    while (acknowledgedAt == 0 ||
           dialog.Session().CurrentPhase() != qf::TransferSession::Phase::Idle) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    const qint64 doneAt = clock.nsecsElapsed();
    // VmHWM is the peak resident size since the process started, so subtracting the baseline gives
    // the growth during the download.
    const long peakKb = StatusKb("VmHWM:");

    const QString saved = qf::ProgramPath(services.programFolder, qf::CatalogText(entry.savePath));
    const qint64 size = QFile(saved).size();
    std::printf(
        "seconds=%.4f until_message=%.4f bytes=%lld baseline_kb=%ld peak_kb=%ld "
        "peak_over_baseline_mib=%.1f messages=%zu\n",
        doneAt / 1e9, acknowledgedAt / 1e9, static_cast<long long>(size), baselineKb, peakKb,
        (peakKb - baselineKb) / 1024.0, services.fakeMessages.shown.size());
    // Succeeds only when exactly one message was shown and it reads "Download complete."; any
    // extra message, such as an error, gives 1.
    return services.fakeMessages.shown.size() == 1 &&
                   services.fakeMessages.shown[0].prompt == QLatin1String("Download complete.")
               ? 0
               : 1;
}
