#include "download/background_call.h"

#include "platform/yield.h"

namespace qf {

void BackgroundCall::Wake() { WakeEventLoop(); }

bool BackgroundCall::Run(std::function<void(Shared&)> job, const Form::Opening& opening,
                         const std::function<void(const Shared&)>& onProgress) {
    // A call left behind by a closed window was told to stop; it ends on its own.
    Release(std::chrono::milliseconds(0));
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

BackgroundCall::~BackgroundCall() { Release(kStopWait); }

void BackgroundCall::Release(std::chrono::milliseconds wait) {
    if (!shared_) return;
    shared_->stop = true;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!shared_->finished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The call owns what it uses (its copy of the job, the shared state), so it may outlive
    // this object.
    if (shared_->finished) thread_.join();
    else thread_.detach();
    shared_.reset();
}

}  // namespace qf
