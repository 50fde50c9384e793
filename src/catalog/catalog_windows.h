#pragma once
// The seven catalog page windows, constructed once for the whole run.
#include <memory>
#include <vector>

namespace qf {

class Form;
class WindowSet;
struct Services;

std::vector<std::unique_ptr<Form>> CreateCatalogWindows(WindowSet& windows, Services& services);

}  // namespace qf
