#pragma once
// The window objects of the downloads: one dialog per catalog entry and the updater.
#include <memory>
#include <vector>

namespace qf {

class Form;
class WindowSet;
struct Services;

// 27 download dialogs in catalog order, then UpdateProgram; each registered in |windows|.
std::vector<std::unique_ptr<Form>> CreateDownloadWindows(WindowSet& windows, Services& services);

}  // namespace qf
