// Yielding to the event loop: a wait for events that another thread ends, and calls posted to
// run once the running handler is done.
#include "platform/yield.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

namespace qf {
namespace {

TEST(WakeEventLoop, EndsAWaitForEventsFromAnotherThread) {
    std::atomic<bool> done{false};
    bool gaveUp = false;
    // A bound, so that a wake that never arrives fails the test instead of hanging it.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] { gaveUp = true; });
    bound.start(10000);
    DoEvents();  // nothing pending from before
    QElapsedTimer clock;
    clock.start();
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done = true;
        WakeEventLoop();
    });
    while (!done && !gaveUp) WaitForEvents();
    worker.join();
    EXPECT_FALSE(gaveUp);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(PostToEventLoop, RunsTheCallOnlyOnceTheEventLoopHasItsTurn) {
    int calls = 0;
    PostToEventLoop([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    DoEvents();
    EXPECT_EQ(calls, 1);
    DoEvents();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace qf
