#pragma once
// The open windows in opening order (hidden ones included), and every window object of the
// program by name. The program ends when the set of open windows becomes empty.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

class Form;

class WindowSet {
public:
    // Every window object is registered once, when it is constructed.
    void Register(Form& form);
    void Unregister(Form& form);
    // By name, without regard to case.
    Form* Find(std::string_view name) const;
    // Opens (or shows and raises) the window of that name; false when no such window exists.
    bool Open(std::string_view name);
    // Moving to a full screen: close everything, then open the target. Nothing happens when
    // no window of that name exists.
    bool Navigate(std::string_view name);
    // Closes every open window, the most recently opened first; stops at a window that
    // refuses to close.
    void CloseAllWindows();
    const std::vector<Form*>& OpenWindows() const { return open_; }
    bool IsOpen(std::string_view name) const;
    // Called each time the last open window has closed (the program ends).
    void OnEmptied(std::function<void()> action) { emptied_ = std::move(action); }

private:
    friend class Form;
    void Opened(Form& form);
    void Removed(Form& form);

    std::vector<Form*> all_;
    std::vector<Form*> open_;
    std::function<void()> emptied_;
};

}  // namespace qf
