#include "shell/startup_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "platform/artwork.h"
#include "platform/connectivity_probe.h"
#include "platform/services.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/window_set.h"
#include "shell/check_internet.h"
#include "platform/fonts.h"
#include "shell/main_menu.h"

namespace qf {
namespace {

constexpr int kClientWidth = 10860;
constexpr int kClientHeight = 5145;

// An invisible rectangle shape: no border, no fill, and it lets clicks through.
QWidget* AddMarker(QWidget* container, int left, int top) {
    auto* marker = new QWidget(container);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    PlaceTwips(marker, left, top, 1755, 1335);
    return marker;
}

}  // namespace

FrmSampleViewer::FrmSampleViewer(WindowSet& windows, Services& services)
    : Form(windows, services, QString::fromLatin1(kName), Kind::Secondary) {}

Qt::WindowFlags FrmSampleViewer::Frame() const {
    // No border, no title bar, no taskbar button.
    return Qt::Tool | Qt::FramelessWindowHint;
}

QWidget* FrmSampleViewer::ShpMarker(int index) const {
    if (index < 0 || index >= kMarkerCount) return nullptr;
    return shpMarker_[static_cast<std::size_t>(index)];
}

void FrmSampleViewer::CreateControls(QWidget& top) {
    top.setWindowTitle(QStringLiteral("Sample Multi-GIF Viewer"));
    ResizeTwips(&top, kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        top.move(area.x() + (area.width() - top.width()) / 2,
                 area.y() + (area.height() - top.height()) / 2);
    }

    // The background reaches 480 twips past the top and left edges, which cut it off.
    picBkg_ = new PictureBox(&top);
    PlaceTwips(picBkg_, -480, -480, 12600, 6000);
    picBkg_->LoadPicture(
        ProgramPath(Svc().programFolder, QString::fromLatin1(artwork::kStartupBackground)));

    text1_ = new QLabel(picBkg_);
    PlaceTwips(text1_, 720, 840, 3615, 735);
    text1_->setFont(SystemFont());
    text1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text1_->setWordWrap(true);

    shpMarker_[0] = AddMarker(picBkg_, 9600, 4320);
    shpMarker_[1] = AddMarker(&top, 0, 0);
    shpMarker_[2] = AddMarker(&top, 0, 0);

    timer1_ = &AddTimer(kHandOverMs, [this] { HandOver(); });
}

void FrmSampleViewer::Load() {
    // The window and picBkg already measure in pixels; their twip design values are kept
    // apart from them.
    const Opening opening = CurrentOpening();
    StartAnimation();
    if (!opening.StillOpen()) return;
    ProbeConnection();
}

void FrmSampleViewer::Closed() {
    // The viewers end with the window, and their timers with them.
    animation_.reset();
}

void FrmSampleViewer::StartAnimation() {
    std::vector<QPointer<QWidget>> markers(shpMarker_.begin(), shpMarker_.end());
    animation_ = std::make_unique<StartupAnimation>(*picBkg_, std::move(markers));
    animation_->LoadAndPlay(
        ProgramPath(Svc().programFolder, QString::fromLatin1(artwork::kStartupGif)), Handle());
}

void FrmSampleViewer::ProbeConnection() {
    QWidget* top = Widget();
    const QString caption = top->windowTitle();
    top->setWindowTitle(QStringLiteral("Checking Connection ..."));
    // The probe blocks this thread: no timer of this window or of the animation ticks, and
    // no other handler runs, until the answer is known.
    const bool connected = Svc().probe && Svc().probe->Reachable(Svc().probeAddress);
    if (connected) {
        text1_->setText(QStringLiteral("Your Computer Is Connected To Internet!"));
    } else {
        text1_->setText(QStringLiteral("Your Computer Is Not Connected To Internet!"));
        // This window is shown only when its load step returns: the notice, its transient,
        // comes up once this window is on the screen, over it (Form::ShowOver).
        if (Form* notice = Windows().Find(QString::fromLatin1(CheckInternet::kName))) {
            notice->ShowOver(*this);
        }
    }
    top->setWindowTitle(caption);
}

void FrmSampleViewer::HandOver() {
    Hide();
    Windows().Open(QString::fromLatin1(MainMenu::kName));
}

}  // namespace qf
