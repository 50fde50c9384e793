#include "platform/yield.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace qf {

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitForEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void PacedYield::DoEvents() {
    const auto now = std::chrono::steady_clock::now();
    if (started_ && now - last_ < interval_) return;
    started_ = true;
    qf::DoEvents();
    // Measured after the pass, so a slow nested handler does not eat the next interval.
    last_ = std::chrono::steady_clock::now();
}

}  // namespace qf
