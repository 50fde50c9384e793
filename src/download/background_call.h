#pragma once
// A blocking call run on a thread of its own while the window that waits for it keeps its
// events running. The phone's client blocks on its sockets (for up to minutes while a phone
// installs a large game), so its calls cannot run on the GUI thread, and a yield between
// two of its chunks would not cover the waits inside one.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/form.h"

namespace qf {

class BackgroundCall {
public:
    // What the call and the window share: the call reads |stop|, and reports progress in
    // |done| of |total| (bytes sent, for an install).
    struct Shared {
        std::atomic<bool> stop{false};
        std::atomic<bool> finished{false};
        std::atomic<std::uint64_t> done{0};
        std::atomic<std::uint64_t> total{0};
    };

    BackgroundCall() = default;
    BackgroundCall(const BackgroundCall&) = delete;
    BackgroundCall& operator=(const BackgroundCall&) = delete;
    // Tells a call still running to stop and waits a moment for it. One that cannot stop at
    // once (a phone checking a large game before it answers) is left to end on its own, so
    // that closing the program does not wait for the phone.
    ~BackgroundCall();

    // Runs |call| on the thread and the event loop meanwhile; |onProgress| runs on this thread
    // after each wake. Empty when the window's |opening| closed first: the call is told to
    // stop and ends on its own, its result thrown away.
    template <typename T>
    std::optional<T> Await(std::function<T(Shared&)> call, const Form::Opening& opening,
                           const std::function<void(const Shared&)>& onProgress = {}) {
        auto result = std::make_shared<std::optional<T>>();
        const bool ended =
            Run([call = std::move(call), result](Shared& shared) { *result = call(shared); },
                opening, onProgress);
        if (!ended) return std::nullopt;
        return std::move(*result);
    }

    // Wakes the waiting window from the call's thread.
    static void Wake();

private:
    bool Run(std::function<void(Shared&)> job, const Form::Opening& opening,
             const std::function<void(const Shared&)>& onProgress);
    // Tells the call to stop, waits up to |wait| for it to end, and lets go of it.
    void Release(std::chrono::milliseconds wait);
    static constexpr std::chrono::milliseconds kStopWait{2000};

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace qf
