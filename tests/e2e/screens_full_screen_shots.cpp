// Opens the program's full screens (the main menu and every catalog page) with the program's
// own windows and services on the display it is given, saves a screenshot of each, and checks
// that every control of each screen lies wholly on the screen. The shipped program reaches
// the menu only after its 20-second start-up window; this opens the screens directly.
//
// usage: screens_full_screen_shots <program folder> <artefact folder>
// Exit code 0 when every control of every screen is on the screen, 1 otherwise.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QWidget>
#include <cstdio>

#include "app/program_windows.h"
#include "platform/form.h"
#include "platform/services.h"
#include "platform/window_names.h"
#include "platform/window_set.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/ui_qt/qt_strings.h"

namespace {

// Controls a screen places partly off the screen by design: the menu artwork's left edge
// lies at -1560 twips, and a news line is a marquee that runs through and past the screen.
bool OnlyItsRowMustShow(const QString& screen, const QString& control) {
    return control == u"Label1" && screen != QLatin1String(qf::window_names::kMainMenu);
}
bool MayLieOffScreen(const QString& screen, const QString& control) {
    return control == u"Image1" && screen == QLatin1String(qf::window_names::kMainMenu);
}

// Checks the controls of |top|, writes their places to |places|; returns the faults found.
int CheckControls(const QString& screen, QWidget* top, const QRect& area, QTextStream& places) {
    int faults = 0;
    for (QWidget* control : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = control->objectName();
        // The unnamed label under every control is the window picture, the screen's backdrop.
        if (name.isEmpty() || !control->isVisible() || MayLieOffScreen(screen, name)) continue;
        const QRect at(control->mapTo(top, QPoint(0, 0)) + top->geometry().topLeft(),
                       control->size());
        places << screen << ' ' << name << ' ' << at.x() << ' ' << at.y() << ' ' << at.width()
               << ' ' << at.height() << '\n';
        const bool shown = OnlyItsRowMustShow(screen, name)
                               ? at.top() >= area.top() && at.bottom() <= area.bottom()
                               : area.contains(at);
        if (!shown || at.isEmpty()) {
            std::printf("FAILED: %s %s at %d,%d %dx%d is not wholly on the %dx%d screen\n",
                        qPrintable(screen), qPrintable(name), at.x(), at.y(), at.width(),
                        at.height(), area.width(), area.height());
            ++faults;
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program folder> <artefact folder>\n", argv[0]);
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QDir artefacts(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(artefacts.path());

    auto services = qf::CreateRealServices(qf::FileSystemPath(programFolder));
    qf::WindowSet windows;
    const auto forms = qf::CreateProgramWindows(windows, *services);
    QScreen* display = QGuiApplication::primaryScreen();
    const QRect area = display->geometry();

    QFile placesFile(artefacts.filePath(QStringLiteral("control-places.txt")));
    if (!placesFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
    QTextStream places(&placesFile);
    places << "# screen control x y width height (logical pixels; device-pixel ratio "
           << display->devicePixelRatio() << ")\n";

    QStringList screens{QString::fromLatin1(qf::window_names::kMainMenu)};
    for (const char* page : qf::window_names::kCatalogPages) screens << QString::fromLatin1(page);

    int faults = 0;
    for (const QString& screen : screens) {
        windows.Navigate(screen.toStdString());
        qf::Form* form = windows.Find(screen.toStdString());
        QWidget* top = form ? qf::NativeWindow(*form) : nullptr;
        if (top == nullptr || !QTest::qWaitForWindowExposed(top, 5000)) {
            std::printf("FAILED: %s did not open\n", qPrintable(screen));
            ++faults;
            continue;
        }
        // The window system gives the full screen its place some time after it is exposed; the
        // controls are laid out for that place. Painting it once more then puts on the screen
        // what the screenshot should show, without waiting for the next paint.
        const bool placed = QTest::qWaitFor([&] { return top->geometry() == area; }, 5000);
        top->repaint();
        if (!placed) {
            std::printf("FAILED: %s covers %d,%d %dx%d, not the screen\n", qPrintable(screen),
                        top->x(), top->y(), top->width(), top->height());
            ++faults;
        }
        faults += CheckControls(screen, top, area, places);
        const QPixmap shot = display->grabWindow(0);
        const QString file = artefacts.filePath(screen + QStringLiteral(".png"));
        if (shot.isNull() || !shot.save(file)) {
            std::printf("FAILED: no screenshot of %s\n", qPrintable(screen));
            ++faults;
        } else {
            std::printf("%s: %s (%dx%d)\n", qPrintable(screen), qPrintable(file), shot.width(),
                        shot.height());
        }
    }
    windows.CloseAllWindows();
    return faults == 0 ? 0 : 1;
}
