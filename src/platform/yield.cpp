#include "platform/yield.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace qf {

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitForEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void WakeEventLoop() {
    // Any event ends a wait for events; this one does nothing else.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
    }
}

void PostToEventLoop(std::function<void()> call) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
    }
}

}  // namespace qf
