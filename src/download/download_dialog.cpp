#include "download/download_dialog.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "download/checked_package.h"
#include "platform/click_controls.h"
#include "platform/artwork.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/units.h"
#include "platform/yield.h"

namespace qf {
namespace {

Qt::WindowFlags DialogFlags(const CatalogEntry& entry) {
    // A window without a taskbar button is a tool window to the window system.
    Qt::WindowFlags flags = entry.taskbarButton ? Qt::Window : Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (entry.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QIcon WindowIcon(const CatalogEntry& entry, const Services& services) {
    if (entry.programIcon) {
        return QIcon(ProgramPath(services.programFolder, QLatin1String(artwork::kProgramIcon)));
    }
    return QIcon();  // the window system's default
}

// Label3 is as wide as its size text needs, within the design's range.
int SizeLabelWidth(const QFont& font, const QString& text) {
    const int textTwips = QFontMetrics(font).horizontalAdvance(text) * kTwipsPerPixel;
    return std::clamp(textTwips + 2 * kTwipsPerPixel, download_layout::kLabel3MinWidth,
                      download_layout::kLabel3MaxWidth);
}

}  // namespace

DownloadDialog::DownloadDialog(WindowSet& windows, Services& services, const CatalogEntry& entry)
    : Form(windows, services, CatalogText(entry.dialogName), Kind::Secondary),
      entry_(entry),
      session_(*this, services, QString::fromLatin1(kDownloadComplete)),
      phone_(*this, services, session_) {
    // A game package is checked before it takes its name; the updater's archive is not a
    // package and is saved as it comes.
    session_.SetPlacement([&services](PartialBody& body, qint64 length, const QString& path) {
        return SaveCheckedPackage(body, length, path, SignerPinsPath(services.WriteFolder()),
                                  [] { DoEvents(); });
    });
    // Only a package that passed the check is offered to a phone.
    session_.SetAfterVerifiedSave(
        [this](const QString& path) { phone_.Offer(GameName(entry_), path); });
}

void DownloadDialog::CreateControls(QWidget& top) {
    top.setWindowFlags(DialogFlags(entry_));
    top.setWindowTitle(CatalogText(entry_.caption));
    top.setWindowIcon(WindowIcon(entry_, Svc()));
    const QFont font = SystemFont();
    top.setFont(font);
    ResizeTwips(&top, entry_.clientWidth, entry_.clientHeight);
    if (entry_.startPosition == StartPosition::Stored) {
        top.move(TwipsToPixels(kStoredLeftTwips), TwipsToPixels(kStoredTopTwips));
    }

    auto* heading = new QLabel(CatalogText(entry_.heading), &top);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(heading, 0, entry_.headingTop, 4515, 675);

    auto* bar = new QProgressBar(&top);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    PlaceTwips(bar, 0, 1020, 4575, 315);

    auto* readout = new QLabel(&top);
    readout->setObjectName(QStringLiteral("Label2"));
    readout->setAlignment(Qt::AlignRight | Qt::AlignTop);
    PlaceTwips(readout, 2160, 1380, 2415, 255);

    const QString sizeText = CatalogText(entry_.sizeText);
    auto* size = new QLabel(sizeText, &top);
    size->setObjectName(QStringLiteral("Label3"));
    PlaceTwips(size, 120, 1680, SizeLabelWidth(font, sizeText), 375);

    auto* start = new QPushButton(QStringLiteral("Download!"), &top);
    start->setObjectName(QStringLiteral("btnStartDL"));
    PlaceTwips(start, 1620, 1680, 1335, 375);
    QObject::connect(start, &QPushButton::clicked, start, [this] {
        session_.Start(CatalogText(entry_.directLink), CatalogText(entry_.savePath));
    });

    if (entry_.HasFeature()) {
        auto* feature = new ClickLabel(QStringLiteral("See Feature"), &top, [this] { ShowFeature(); });
        feature->setObjectName(QStringLiteral("Label4"));
        PlaceTwips(feature, 3240, 1680, 1095, 375);
    }

    std::function<void()> openFallback;
    if (entry_.HasFallbackLink()) openFallback = [this] { OpenFallbackLink(); };
    auto* fallback = new ClickLabel(QStringLiteral("Error Download? Click Here."), &top,
                                    std::move(openFallback));
    fallback->setObjectName(QStringLiteral("Label5"));
    PlaceTwips(fallback, 0, 2160, 4575, 255);

    session_.Attach(heading, bar, readout);
    AddTimer(1000, [this] { session_.Tick(); }).setObjectName(QStringLiteral("Timer1"));
}

bool DownloadDialog::QueryClose() {
    session_.Abandon();
    return true;
}

void DownloadDialog::ShowFeature() {
    const int style = entry_.featureBox == FeatureBoxStyle::Information
                          ? vbOKOnly | vbInformation
                          : vbOKOnly | vbMsgBoxHelpButton;
    Svc().messages->Show(Widget(), CatalogText(entry_.featureText), style);
}

void DownloadDialog::OpenFallbackLink() {
    if (!entry_.HasFallbackLink()) return;
    Svc().shell->OpenLink(Svc().Link(CatalogText(entry_.fallbackLink)), Widget());
}

}  // namespace qf
