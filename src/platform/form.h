#pragma once
// A window type of the program. The object lives for the whole run; each opening creates the
// top-level widget and its controls afresh with their design values, starts the timers and
// runs the load step. Closing runs the close handling, stops the timers and destroys the
// controls (deferred, so a handler still on the stack keeps valid pointers); fields kept in
// the object itself survive until the next opening.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/window_timer.h"

namespace qf {

class WindowSet;
struct Services;

class Form {
public:
    enum class Kind {
        FullScreen,  // maximized, no border or title bar; its design scaled to fit the screen
        Secondary,   // non-modal, on top of the current full screen, no owner
    };

    Form(WindowSet& windows, Services& services, QString name, Kind kind);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& Name() const { return name_; }
    Kind WindowKind() const { return kind_; }

    // Opens the window, or shows and raises it when it is open already.
    void Show();
    // Opens a secondary window as Show() does, kept above |owner| by the window manager
    // (the window is transient for the owner). When the owner is not on the screen yet, this
    // window is mapped once the owner is, so that it comes up over it.
    void ShowOver(const Form& owner);
    // Closes the window; returns false when the close handling refused it.
    bool Close();
    void Hide();

    bool IsOpen() const { return top_ != nullptr; }
    bool IsVisible() const;
    QWidget* Widget() const { return top_; }
    std::uint32_t Handle() const { return hwnd_; }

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

protected:
    // Creates the controls of one opening as children of |top| with their design values.
    virtual void CreateControls(QWidget& top) = 0;
    // The load step; runs after the controls exist and before the window is first shown.
    virtual void Load() {}
    // Close handling: runs while the controls still exist. Return false to refuse the close.
    virtual bool QueryClose() { return true; }
    // Runs after the window has left the window set (its controls are about to go).
    virtual void Closed() {}
    // The frame of the top-level widget. By default a full screen has none, and a secondary
    // window is a tool window: a small title bar with a close box and no taskbar button.
    virtual Qt::WindowFlags Frame() const;
    // The extent of a full screen's design, in twips: the whole of it is scaled to fit the
    // screen, centred (units.h). Empty: shown at its design size from the top left.
    virtual QSize DesignSizeTwips() const { return {}; }

    // A window timer of the current opening; it starts enabled unless told otherwise and
    // stops when the window closes. Call from CreateControls or Load.
    WindowTimer& AddTimer(int intervalMs, std::function<void()> onTick, bool enabled = true);

    WindowSet& Windows() const { return windows_; }
    Services& Svc() const { return services_; }

private:
    friend class FormWidget;
    void CloseFromUser(bool& accepted);
    // Makes |top| transient for the owner of ShowOver; true when it is to be shown later, once
    // the owner is exposed.
    bool MapAfterOwner(QWidget& top);

    WindowSet& windows_;
    Services& services_;
    QString name_;
    Kind kind_;
    QPointer<QWidget> top_;
    QPointer<QWidget> over_;  // the owner of the opening that ShowOver is making
    std::uint32_t hwnd_ = 0;
    std::uint64_t opening_ = 0;
    bool closing_ = false;
};

}  // namespace qf
