#pragma once
// A window type of the program. The object lives for the whole run; each opening creates the
// top-level window and its controls afresh with their design values, starts the timers and
// runs the load step. Closing runs the close handling, stops the timers and destroys the
// controls (their handles go dead, so a handler still on the stack does nothing with them);
// fields kept in the object itself survive until the next opening.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form_peer.h"
#include "platform/window_timer.h"

namespace qf {

class WindowSet;
struct Services;

class Form {
public:
    using Kind = FormStyle::Kind;

    Form(WindowSet& windows, Services& services, std::string name, Kind kind);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }
    Kind WindowKind() const { return kind_; }

    // Opens the window, or shows and raises it when it is open already.
    void Show();
    // Opens a secondary window as Show() does, kept above |owner|: when the owner is not on
    // the screen yet, this window is shown once the owner is, so that it comes up over it.
    void ShowOver(const Form& owner);
    // Closes the window; returns false when the close handling refused it.
    bool Close();
    void Hide();

    bool IsOpen() const { return peer_ != nullptr; }
    bool IsVisible() const;
    // The backend's window of the current opening (null when closed): for the backend, the
    // message boxes it owns, and tests.
    FormPeer* Peer() const { return peer_.get(); }
    win32::HWND Handle() const;

    // A token for the current opening: a handler that yields to the event loop checks it
    // afterwards, because its window may have been closed (and even reopened) meanwhile.
    class Opening {
    public:
        bool StillOpen() const { return form_ && form_->IsOpen() && form_->opening_ == serial_; }

    private:
        friend class Form;
        Opening(const Form* form, std::uint64_t serial) : form_(form), serial_(serial) {}
        const Form* form_;
        std::uint64_t serial_;
    };
    Opening CurrentOpening() const { return Opening(this, opening_); }

    // A close asked for by the user (close box, Alt+F4), from the backend: runs the same close
    // handling as Close(); false when the window refused it.
    bool CloseFromUser() { return Close(); }

protected:
    // Creates the controls of one opening with their design values.
    virtual void CreateControls() = 0;
    // The load step; runs after the controls exist and before the window is first shown.
    virtual void Load() {}
    // Close handling: runs while the controls still exist. Return false to refuse the close.
    virtual bool QueryClose() { return true; }
    // Runs after the window has left the window set (its controls are about to go).
    virtual void Closed() {}
    // How the window is framed and fitted to the screen (see FormStyle).
    virtual FormStyle Style() const;

    // The controls of the current opening. Call from CreateControls or Load.
    Label AddLabel(std::string_view name);
    Image AddImage(std::string_view name);
    PictureBox AddPictureBox(std::string_view name);
    CommandButton AddCommandButton(std::string_view name);
    Shape AddShape(std::string_view name);
    TextBox AddTextBox(std::string_view name);
    ProgressBar AddProgressBar(std::string_view name);
    // Controls inside a picture box of the current opening (see FormPeer::AddControlIn); a
    // dead container gives a dead control.
    Label AddLabel(std::string_view name, const PictureBox& container);
    Shape AddShape(std::string_view name, const PictureBox& container);
    // A window timer of the current opening; it starts enabled unless told otherwise and
    // stops when the window closes.
    WindowTimer& AddTimer(int intervalMs, std::function<void()> onTick, bool enabled = true);

    // The window itself.
    void SetCaption(std::string_view caption);
    void SetIcon(const Picture& icon);
    void SetPicture(const Picture& picture);
    void SetBackColour(Colour colour);
    void SetClientSize(int widthTwips, int heightTwips);
    int OuterWidthTwips() const;

    WindowSet& Windows() const { return windows_; }
    Services& Svc() const { return services_; }

private:
    std::weak_ptr<ControlPeer> AddInside(const PictureBox& container, ControlKind kind,
                                         std::string_view name);

    WindowSet& windows_;
    Services& services_;
    std::string name_;
    Kind kind_;
    std::unique_ptr<FormPeer> peer_;
    std::vector<std::shared_ptr<WindowTimer>> timers_;
    const Form* over_ = nullptr;  // the owner of the opening that ShowOver is making
    std::uint64_t opening_ = 0;
    bool closing_ = false;
};

}  // namespace qf
