// Wires the real services into the program's windows and opens the start-up window.
#include <QApplication>

#include "app/program_windows.h"
#include "platform/form.h"
#include "platform/services.h"
#include "platform/ui_qt/qt_strings.h"
#include "platform/window_names.h"
#include "platform/window_set.h"
#include "shell/program_end.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(qf::kAppTitle));
    // The program ends when its last window closes, not when the last visible one does: the
    // start-up window stays open, hidden, behind the main menu.
    QApplication::setQuitOnLastWindowClosed(false);

    auto services =
        qf::CreateRealServices(qf::FileSystemPath(QCoreApplication::applicationDirPath()));
    qf::WindowSet windows;
    const auto forms = qf::CreateProgramWindows(windows, *services);
    qf::EndProgramWhenNoWindowIsLeft(windows, [] { QCoreApplication::exit(0); });
    if (!windows.Open(qf::window_names::kStartup)) return 1;
    const int code = app.exec();
    windows.CloseAllWindows();
    return code;
}
