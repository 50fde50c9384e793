#include "platform/ui_qt/modal_box_keeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <vector>

namespace qf {

ModalBoxKeeper::ModalBoxKeeper(QWidget& box) : box_(&box) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus && box_ && focus != box_->windowHandle()) ScheduleBringBack();
    });
}

ModalBoxKeeper::~ModalBoxKeeper() { qApp->removeEventFilter(this); }

bool ModalBoxKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Only top-level windows count: the box itself once it is on the screen, any other
    // window of the program shown meanwhile, and any of them minimised (under a window
    // manager the box's owners go along when the box is minimised).
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    if (event->type() == QEvent::Show) ScheduleBringBack();
    if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized()) {
        ScheduleBringBack();
    }
    return false;
}

void ModalBoxKeeper::ScheduleBringBack() {
    // Once the event that asked for it is through: raising from inside a focus change or a
    // show would be undone by the rest of its handling.
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        BringBack();
    });
}

void ModalBoxKeeper::BringBack() {
    // A box opened from within this one's wait is in front now; its own keeper looks after it.
    if (!box_ || !box_->isVisible() || QApplication::activeModalWidget() != box_) return;
    std::vector<QWidget*> chain;  // the box and its owners, outermost last
    for (QWidget* window = box_; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        chain.push_back(window);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        QWidget* window = *it;
        if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    box_->activateWindow();
}

}  // namespace qf
