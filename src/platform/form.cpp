#include "platform/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/fonts.h"
#include "platform/units.h"
#include "platform/win32/handle_table.h"
#include "platform/window_set.h"

namespace qf {
namespace {

// Runs |then| once |watched| is first exposed, or soon after |watched| goes without having
// been exposed. A window manager stacks a window mapped after its owner above it, as its
// transient; one mapped before its owner is covered when the owner maps and takes the focus,
// and a raise afterwards did not reliably win against that on a busy machine.
class OnFirstExpose : public QObject {
public:
    OnFirstExpose(QWindow& watched, QObject& context, std::function<void()> then)
        : QObject(&watched), context_(&context), then_(std::move(then)) {
        watched.installEventFilter(this);
    }
    ~OnFirstExpose() override {
        // Not from inside the owner's destruction: from the event loop, if still wanted.
        if (then_ && context_) QTimer::singleShot(0, context_.data(), std::move(then_));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (then_ && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            auto then = std::move(then_);
            then_ = nullptr;
            deleteLater();
            then();
        }
        return false;
    }

private:
    QPointer<QObject> context_;
    std::function<void()> then_;
};

}  // namespace


// The top-level widget of one opening. A close asked for by the user (close box, Alt+F4)
// goes through the form, so it runs the same close handling as a programmatic close.
class FormWidget : public QWidget {
public:
    explicit FormWidget(Form& form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        bool accepted = true;
        form_.CloseFromUser(accepted);
        if (accepted) {
            event->accept();
        } else {
            event->ignore();
        }
    }

private:
    Form& form_;
};

Form::Form(WindowSet& windows, Services& services, QString name, Kind kind)
    : windows_(windows), services_(services), name_(std::move(name)), kind_(kind) {
    windows_.Register(*this);
}

Form::~Form() {
    if (top_) {
        win32::DestroyWindowHandle(hwnd_);
        delete top_.data();
    }
    windows_.Unregister(*this);
}

bool Form::IsVisible() const { return top_ && top_->isVisible(); }

void Form::Show() {
    if (!top_) {
        auto* top = new FormWidget(*this);
        top->setAttribute(Qt::WA_DeleteOnClose, false);
        top->setObjectName(name_);
        top->setWindowFlags(Frame());
        top_ = top;
        hwnd_ = win32::CreateWindowHandle();
        ++opening_;
        windows_.Opened(*this);
        const Opening opening = CurrentOpening();
        QScreen* screen = QGuiApplication::primaryScreen();
        if (kind_ == Kind::FullScreen && screen != nullptr) {
            SetDesignFit(top, FitDesign(DesignSizeTwips(), screen->geometry().size()));
        }
        CreateControls(*top);
        if (!opening.StillOpen()) return;
        if (kind_ == Kind::FullScreen) ScaleDesignFonts(*top, DesignScale(top));
        Load();
        if (!opening.StillOpen()) return;
        if (kind_ == Kind::FullScreen) {
            // Without a window manager "maximized" means nothing: cover the screen ourselves.
            if (screen != nullptr) top->setGeometry(screen->geometry());
            windows_.HandOver().Showing(*top);
            top->showMaximized();
        } else if (!MapAfterOwner(*top)) {
            top->show();
        }
        top->raise();
        top->activateWindow();
        return;
    }
    top_->show();
    top_->raise();
    top_->activateWindow();
}

void Form::ShowOver(const Form& owner) {
    over_ = owner.top_;
    Show();
    over_ = nullptr;
}

bool Form::MapAfterOwner(QWidget& top) {
    if (!over_) return false;
    // Both native windows must exist for the window manager to learn the relation before
    // this one is mapped; the owner may not have been shown yet (it opens us from its load
    // step). The relation ends by itself when the owner's window is destroyed.
    top.winId();
    over_->winId();
    QWindow* owner = over_->windowHandle();
    if (QWindow* window = top.windowHandle()) window->setTransientParent(owner);
    if (owner == nullptr || owner->isExposed()) return false;
    new OnFirstExpose(*owner, top, [opening = CurrentOpening(), top = QPointer<QWidget>(&top)] {
        if (!opening.StillOpen() || !top) return;
        top->show();
        top->raise();
        top->activateWindow();
    });
    return true;
}

void Form::Hide() {
    if (top_) top_->hide();
}

bool Form::Close() {
    if (!top_ || closing_) return !top_;
    closing_ = true;
    const bool accepted = QueryClose();
    closing_ = false;
    if (!accepted) return false;
    QWidget* top = top_;
    top_ = nullptr;
    // Timers are children of the top-level widget; stop them now, not at the deferred delete.
    for (WindowTimer* timer : top->findChildren<WindowTimer*>()) timer->SetEnabled(false);
    win32::DestroyWindowHandle(hwnd_);
    hwnd_ = 0;
    windows_.Removed(*this);
    Closed();
    if (kind_ == Kind::FullScreen && windows_.HandOver().Moving() && top->isVisible()) {
        windows_.HandOver().Hold(top);
    } else {
        top->hide();
        top->deleteLater();
    }
    return true;
}

void Form::CloseFromUser(bool& accepted) {
    // Reached from the widget's close event; Close() hides and deletes it itself.
    accepted = Close();
}

Qt::WindowFlags Form::Frame() const {
    if (kind_ == Kind::FullScreen) return Qt::Window | Qt::FramelessWindowHint;
    return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

WindowTimer& Form::AddTimer(int intervalMs, std::function<void()> onTick, bool enabled) {
    Q_ASSERT(top_);
    auto* timer = new WindowTimer(intervalMs, std::move(onTick), top_);
    timer->SetEnabled(enabled);
    return *timer;
}

}  // namespace qf
