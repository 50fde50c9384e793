// What one window costs while it sits open and animates: opens the named window of the
// program with the program's own services on the display it is given, lets it settle, then
// measures the process's CPU time (not wall time: other work on the machine does not count)
// over a stretch of wall time, and prints the share of one core.
//
// The window name "Timer" opens no window: a window timer of "1 ms" (64 ticks a second) whose
// tick does nothing, the floor under every window that animates at that pace on this machine.
//
// usage: bench_idle_cost <program folder> <window name> <seconds>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "app/program_windows.h"
#include "platform/form.h"
#include "platform/services.h"
#include "platform/ui_qt/qt_strings.h"
#include "platform/window_set.h"
#include "platform/window_timer.h"

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <program folder> <window name> <seconds>\n", argv[0]);
        return 2;
    }
    const std::string window = argv[2];
    const int seconds = std::atoi(argv[3]);
    auto services = qf::CreateRealServices(qf::FileSystemPath(QString::fromLocal8Bit(argv[1])));
    qf::WindowSet windows;
    const auto forms = qf::CreateProgramWindows(windows, *services);
    std::shared_ptr<qf::WindowTimer> floor;
    if (window == "Timer") {
        floor = qf::WindowTimer::Create(1, [] {});
        floor->SetEnabled(true);
    } else if (!windows.Open(window)) {
        std::fprintf(stderr, "no window named %s\n", argv[2]);
        return 2;
    }
    // The event loop as the program runs it (QTest::qWait would add its own sleeps and polls).
    auto runFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    runFor(3000);  // opened, painted, the first screenshots and ticks done

    const double cpuBefore = CpuSeconds();
    const double wallBefore = WallSeconds();
    runFor(seconds * 1000);
    const double cpu = CpuSeconds() - cpuBefore;
    const double wall = WallSeconds() - wallBefore;
    std::printf("%s cpu_s %.3f wall_s %.3f core_percent %.3f\n", argv[2], cpu, wall,
                100.0 * cpu / wall);
    windows.CloseAllWindows();
    return 0;
}
