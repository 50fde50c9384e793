#include "platform/ui_qt/screen_hand_over.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace qf {
namespace {

// A screen that never paints (hidden, or a display that stopped) must not keep the old one.
constexpr int kLastResortMs = 5000;

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

}  // namespace

ScreenHandOver::ScreenHandOver() {
    lastResort_.setSingleShot(true);
    lastResort_.setInterval(kLastResortMs);
    connect(&lastResort_, &QTimer::timeout, this, &ScreenHandOver::Release);
}

ScreenHandOver::~ScreenHandOver() {
    for (const QPointer<QWidget>& widget : held_) delete widget.data();
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void ScreenHandOver::Begin() { moving_ = true; }

void ScreenHandOver::End() {
    moving_ = false;
    if (!awaited_) Release();
}

void ScreenHandOver::Hold(QWidget* closedScreen) {
    if (!closedScreen) return;
    if (held_.empty()) {
        // The held windows' controls belong to windows that are closed: no click or key may
        // reach their handlers.
        QCoreApplication::instance()->installEventFilter(this);
    }
    held_.emplace_back(closedScreen);
}

void ScreenHandOver::Showing(QWidget& newScreen) {
    if (held_.empty()) return;
    if (awaited_) awaited_->removeEventFilter(this);
    awaited_ = &newScreen;
    newScreen.installEventFilter(this);
    lastResort_.start();
}

void ScreenHandOver::Release() {
    lastResort_.stop();
    if (awaited_) awaited_->removeEventFilter(this);
    awaited_ = nullptr;
    std::vector<QPointer<QWidget>> held;
    held.swap(held_);
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QWidget>& widget : held) {
        if (!widget) continue;
        widget->hide();
        widget->deleteLater();
    }
}

bool ScreenHandOver::IsHeld(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget) return false;
    const QWidget* window = widget->window();
    return std::any_of(held_.begin(), held_.end(),
                       [window](const QPointer<QWidget>& held) { return held == window; });
}

bool ScreenHandOver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == awaited_ && event->type() == QEvent::Paint) {
        // This paint is under way; its pixels reach the screen when it returns, before the
        // queued release takes the old window away.
        QMetaObject::invokeMethod(this, &ScreenHandOver::Release, Qt::QueuedConnection);
        return false;
    }
    if (watched == awaited_ && event->type() == QEvent::Hide) {
        // The new screen went before it painted (closed at once): there is nothing to wait for.
        Release();
        return false;
    }
    if (IsInput(event->type()) && IsHeld(watched)) return true;
    return false;
}

ScreenHandOver& TheScreenHandOver() {
    static auto* handOver = new ScreenHandOver;
    return *handOver;
}

}  // namespace qf
