#include "download/download_dialog.h"

#include <algorithm>

#include "download/checked_package.h"
#include "platform/artwork.h"
#include "platform/services.h"
#include "platform/ui/artwork_picture.h"
#include "platform/ui/design_fit.h"
#include "platform/yield.h"

namespace qf {
namespace {

// The font the dialogs were designed with, on every control that writes text.
const Font kSystemFont{};

// Label3 is as wide as its size text needs, within the design's range.
int SizeLabelWidth(int textTwips) {
    return std::clamp(textTwips + 2 * kTwipsPerPixel, download_layout::kLabel3MinWidth,
                      download_layout::kLabel3MaxWidth);
}

}  // namespace

DownloadDialog::DownloadDialog(WindowSet& windows, Services& services, const CatalogEntry& entry)
    : Form(windows, services, CatalogText(entry.dialogName), Kind::Secondary),
      entry_(entry),
      session_(*this, services, kDownloadComplete),
      phone_(*this, services, session_) {
    // A game package is checked before it takes its name; the updater's archive is not a
    // package and is saved as it comes.
    session_.SetPlacement([&services](PartialBody& body, std::int64_t length,
                                      const std::filesystem::path& path) {
        return SaveCheckedPackage(body, length, path, SignerPinsPath(services.WriteFolder()),
                                  [] { DoEvents(); });
    });
    // Only a package that passed the check is offered to a phone.
    session_.SetAfterVerifiedSave(
        [this](const std::filesystem::path& path) { phone_.Offer(GameName(entry_), path); });
}

FormStyle DownloadDialog::Style() const {
    FormStyle style = Form::Style();
    // A window without a taskbar button is a tool window to the window system.
    style.ownTaskbarButton = entry_.taskbarButton;
    style.maximizeButton = entry_.maximizeButton;
    if (entry_.startPosition == StartPosition::Stored) {
        style.placed = true;
        style.leftTwips = kStoredLeftTwips;
        style.topTwips = kStoredTopTwips;
    }
    return style;
}

void DownloadDialog::CreateControls() {
    SetCaption(CatalogText(entry_.caption));
    // Without the program's icon the window has the window system's default.
    if (entry_.programIcon) SetIcon(LoadArtwork(Svc(), artwork::kProgramIcon));
    SetClientSize(entry_.clientWidth, entry_.clientHeight);

    Label heading = AddLabel("Label1");

    heading.SetFont(kSystemFont);
    heading.SetCaption(CatalogText(entry_.heading));
    heading.SetWordWrap(true);
    heading.SetAlignment(Alignment::Left);
    heading.Move(0, entry_.headingTop, 4515, 675);

    ProgressBar bar = AddProgressBar("ProgressBar1");
    bar.SetRange(0, 100);
    bar.SetValue(0);
    bar.Move(0, 1020, 4575, 315);

    Label readout = AddLabel("Label2");

    readout.SetFont(kSystemFont);
    readout.SetAlignment(Alignment::Right);
    readout.Move(2160, 1380, 2415, 255);

    Label size = AddLabel("Label3");

    size.SetFont(kSystemFont);
    size.SetCaption(CatalogText(entry_.sizeText));
    size.SetVerticalAlignment(VerticalAlignment::Center);
    size.Move(120, 1680, SizeLabelWidth(size.TextWidth()), 375);

    CommandButton start = AddCommandButton("btnStartDL");

    start.SetFont(kSystemFont);
    start.SetCaption("Download!");
    start.Move(1620, 1680, 1335, 375);
    start.OnClick([this] { session_.Start(entry_.directLink, entry_.savePath); });

    if (entry_.HasFeature()) {
        Label feature = AddLabel("Label4");
        feature.SetFont(kSystemFont);
        feature.SetCaption("See Feature");
        feature.SetVerticalAlignment(VerticalAlignment::Center);
        feature.OnClick([this] { ShowFeature(); });
        feature.Move(3240, 1680, 1095, 375);
    }

    Label fallback = AddLabel("Label5");

    fallback.SetFont(kSystemFont);
    fallback.SetCaption("Error Download? Click Here.");
    fallback.SetVerticalAlignment(VerticalAlignment::Center);
    // Without a fall-back link the label only looks like the others.
    if (entry_.HasFallbackLink()) fallback.OnClick([this] { OpenFallbackLink(); });
    fallback.Move(0, 2160, 4575, 255);

    session_.Attach(heading, bar, readout, 100);
    readoutTimer_ = &AddTimer(1000, [this] { session_.Tick(); });
}

bool DownloadDialog::QueryClose() {
    session_.Abandon();
    return true;
}

void DownloadDialog::ShowFeature() {
    const int style = entry_.featureBox == FeatureBoxStyle::Information
                          ? vbOKOnly | vbInformation
                          : vbOKOnly | vbMsgBoxHelpButton;
    Svc().messages->Show(this, CatalogText(entry_.featureText), style);
}

void DownloadDialog::OpenFallbackLink() {
    if (!entry_.HasFallbackLink()) return;
    Svc().shell->OpenLink(Svc().Link(CatalogText(entry_.fallbackLink)), this);
}

}  // namespace qf
