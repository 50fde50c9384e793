/*
 * Makes one catalog page object for each entry of the page table, in the table's order, each
 * sharing the window set and services.
 */
#include "catalog/catalog_windows.h"

#include "catalog/catalog_page.h"
#include "catalog/page_table.h"

namespace qf {

std::vector<std::unique_ptr<Form>> CreateCatalogWindows(WindowSet& windows, Services& services) {
    std::vector<std::unique_ptr<Form>> forms;
    for (const catalog::PageSpec& page : catalog::Pages()) {
        forms.push_back(std::make_unique<CatalogPage>(windows, services, page));
    }
    return forms;
}

}  // namespace qf
