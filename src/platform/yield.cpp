#include "platform/yield.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace qf {

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitForEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void PostToEventLoop(std::function<void()> action) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(action));
}

}  // namespace qf
