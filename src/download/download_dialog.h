#pragma once
// The download dialog of one catalog entry: fetches the entry's package and saves it beside
// the program, with a progress bar, a size and speed read-out, the feature list on request
// and a fall-back link for the browser. One dialog object per entry, named by its dialog name.
#include "download/catalog_entry.h"
#include "download/phone_install.h"
#include "download/transfer_session.h"
#include "platform/form.h"

namespace qf {

class DownloadDialog final : public Form {
public:
    DownloadDialog(WindowSet& windows, Services& services, const CatalogEntry& entry);

    const CatalogEntry& Entry() const { return entry_; }
    TransferSession& Session() { return session_; }
    // The one-second read-out timer (Timer1) of the current opening; null before the first.
    WindowTimer* ReadoutTimer() const { return readoutTimer_; }

protected:
    void CreateControls() override;
    bool QueryClose() override;
    FormStyle Style() const override;

private:
    void ShowFeature();
    void OpenFallbackLink();

    const CatalogEntry& entry_;
    TransferSession session_;
    PhoneInstaller phone_;
    WindowTimer* readoutTimer_ = nullptr;
};

// The design values the dialogs share (twips, within the client area).
namespace download_layout {
inline constexpr int kLabel3MinWidth = 1095;
inline constexpr int kLabel3MaxWidth = 1695;
}  // namespace download_layout

}  // namespace qf
