#include "download/update_program.h"

#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/click_controls.h"
#include "platform/artwork.h"
#include "platform/fonts.h"
#include "platform/marquee.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/units.h"

namespace qf {

UpdateProgram::UpdateProgram(WindowSet& windows, Services& services)
    : Form(windows, services, QString::fromLatin1(kName), Kind::Secondary),
      session_(*this, services, QString::fromLatin1(kCompletionPrompt)) {}

void UpdateProgram::CreateControls(QWidget& top) {
    // A fixed tool window: no minimise or maximise box, no taskbar button, not resizable.
    top.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    top.setWindowTitle(QStringLiteral("Auto Update."));
    top.setWindowIcon(
        QIcon(ProgramPath(Svc().programFolder, QLatin1String(artwork::kProgramIcon))));
    top.setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    ResizeTwips(&top, 4575, 2055);
    top.setFixedSize(top.size());

    auto* note = new QLabel(QString::fromLatin1(kScheduleNote), &top);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    PlaceTwips(note, 0, 0, 14635, 315);

    auto* start = new QPushButton(QStringLiteral("Update Now!"), &top);
    start->setObjectName(QStringLiteral("btnStartDL"));
    PlaceTwips(start, 240, 360, 1815, 375);
    QObject::connect(start, &QPushButton::clicked, start, [this] {
        session_.Start(QString::fromLatin1(kUpdateLink), QString::fromLatin1(kSavePath));
    });

    auto* version = new QPushButton(QStringLiteral("Check Version"), &top);
    version->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(version, 2400, 360, 1935, 375);
    QObject::connect(version, &QPushButton::clicked, version, [this] {
        Svc().shell->OpenLink(Svc().Link(QString::fromLatin1(kVersionLink)), Widget());
    });

    // The status line does not wrap: longer texts are cut off at its right edge.
    auto* status = new QLabel(&top);
    status->setObjectName(QStringLiteral("Label5"));
    status->setWordWrap(false);
    PlaceTwips(status, 0, 840, 1455, 255);

    auto* bar = new QProgressBar(&top);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    PlaceTwips(bar, 0, 1080, 4575, 315);

    auto* yours = new QLabel(QStringLiteral("Your Version 0.0.3"), &top);
    yours->setObjectName(QStringLiteral("Label4"));
    PlaceTwips(yours, 0, 1440, 1575, 375);

    auto* readout = new QLabel(&top);
    readout->setObjectName(QStringLiteral("Label2"));
    readout->setAlignment(Qt::AlignRight | Qt::AlignTop);
    PlaceTwips(readout, 2160, 1440, 2415, 255);

    auto* manual = new ClickLabel(QStringLiteral("Click Here To Manual  Update."), &top, [this] {
        Svc().shell->OpenLink(Svc().Link(QString::fromLatin1(kManualLink)), Widget());
    });
    manual->setObjectName(QStringLiteral("Label3"));
    PlaceTwips(manual, 0, 1800, 4575, 255);

    session_.Attach(status, bar, readout);
    AddTimer(1000, [this] { session_.Tick(); }).setObjectName(QStringLiteral("Timer1"));
    AddTimer(100, [this, note] {
        MarqueeStep(note, Widget());
    }).setObjectName(QStringLiteral("Timer2"));
}

bool UpdateProgram::QueryClose() {
    session_.Abandon();
    return true;
}

}  // namespace qf
