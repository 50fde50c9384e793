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

}  // namespace qf
