#include "platform/window_set.h"

#include <algorithm>

#include "platform/form.h"

namespace qf {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

void WindowSet::Register(Form& form) { all_.push_back(&form); }

void WindowSet::Unregister(Form& form) {
    std::erase(all_, &form);
    std::erase(open_, &form);
}

Form* WindowSet::Find(std::string_view name) const {
    const auto it = std::find_if(all_.begin(), all_.end(),
                                 [&](const Form* form) { return SameName(form->Name(), name); });
    return it == all_.end() ? nullptr : *it;
}

bool WindowSet::Open(std::string_view name) {
    Form* form = Find(name);
    if (!form) return false;
    form->Show();
    return true;
}

bool WindowSet::Navigate(std::string_view name) {
    // A target that does not exist must not close the program on its way to nothing.
    if (!Find(name)) return false;
    BeginScreenMove();
    CloseAllWindows();
    const bool opened = Open(name);
    EndScreenMove();
    return opened;
}

void WindowSet::CloseAllWindows() {
    std::size_t n = open_.size();
    while (n > 0) {
        open_[n - 1]->Close();
        if (open_.size() == n) return;  // the window refused to close
        // A close handler may itself have closed more windows; go on from what is left.
        n = std::min(n - 1, open_.size());
    }
}

bool WindowSet::IsOpen(std::string_view name) const {
    const Form* form = Find(name);
    return form && form->IsOpen();
}

void WindowSet::Opened(Form& form) { open_.push_back(&form); }

void WindowSet::Removed(Form& form) {
    std::erase(open_, &form);
    if (open_.empty() && emptied_) emptied_();
}

}  // namespace qf
