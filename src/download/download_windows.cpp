/*
 * Builds the download windows: a DownloadDialog for each catalog entry, in the catalog's order,
 * then one UpdateProgram, all owned by the returned vector.
 */
#include "download/download_windows.h"

#include "download/catalog_entry.h"
#include "download/download_dialog.h"
#include "download/update_program.h"

namespace qf {

std::vector<std::unique_ptr<Form>> CreateDownloadWindows(WindowSet& windows, Services& services) {
    std::vector<std::unique_ptr<Form>> forms;
    const auto catalog = Catalog();
    // One slot per entry, plus the updater.
    forms.reserve(catalog.size() + 1);
    for (const CatalogEntry& entry : catalog) {
        forms.push_back(std::make_unique<DownloadDialog>(windows, services, entry));
    }
    forms.push_back(std::make_unique<UpdateProgram>(windows, services));
    return forms;
}

}  // namespace qf
