/*
 * Builds every window object of the program, each given the same window set and services, and
 * returns the list that owns them; both entry points keep it alive until their message loop ends
 * and all windows are closed.
 */
#include "app/program_windows.h"

#include "catalog/catalog_windows.h"
#include "download/download_windows.h"
#include "platform/form.h"
#include "shell/check_internet.h"
#include "shell/coming_soon.h"
#include "shell/credits_window.h"
#include "shell/main_menu.h"
#include "shell/startup_window.h"

namespace qf {

std::vector<std::unique_ptr<Form>> CreateProgramWindows(WindowSet& windows, Services& services) {
    std::vector<std::unique_ptr<Form>> forms;
    forms.push_back(std::make_unique<FrmSampleViewer>(windows, services));
    forms.push_back(std::make_unique<MainMenu>(windows, services));
    forms.push_back(std::make_unique<ComingSoon>(windows, services));
    forms.push_back(std::make_unique<CheckInternet>(windows, services));
    forms.push_back(std::make_unique<CreditsWindow>(windows, services));
    // Catalog pages and download dialogs come from their own factories and are moved in after the
    // shell's windows.
    for (auto& form : CreateCatalogWindows(windows, services)) forms.push_back(std::move(form));
    for (auto& form : CreateDownloadWindows(windows, services)) forms.push_back(std::move(form));
    return forms;
}

}  // namespace qf
