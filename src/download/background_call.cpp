#include "download/background_call.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/yield.h"

namespace qf {

void BackgroundCall::Wake() {
    // Any event ends the window's wait for events; this one does nothing else.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
}

bool BackgroundCall::Run(std::function<void(Shared&)> job, const Form::Opening& opening,
                         const std::function<void(const Shared&)>& onProgress) {
    // A call left behind by a closed window was told to stop; it ends before the next starts.
    Finish();
    shared_ = std::make_shared<Shared>();
    thread_ = std::thread([shared = shared_, job = std::move(job)] {
        job(*shared);
        shared->finished = true;
        Wake();
    });
    while (!shared_->finished) {
        WaitForEvents();
        if (!opening.StillOpen()) {
            shared_->stop = true;
            return false;
        }
        if (onProgress) onProgress(*shared_);
    }
    return true;
}

void BackgroundCall::Finish() {
    if (shared_) shared_->stop = true;
    if (thread_.joinable()) thread_.join();
    shared_.reset();
}

}  // namespace qf
