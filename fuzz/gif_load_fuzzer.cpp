// Fuzz target: any bytes, as a GIF file held in memory, through a viewer's whole life — load
// with a host, background and destination, every frame composed in the back buffer on timer
// ticks, every frame exported as a bitmap picture, as a GIF picture and as a colour table
// while the animation plays, direct draws, unload. Crashes, sanitizer reports, hangs and
// runaway memory are the findings; so is a workout that leaves a GDI handle behind or an
// export that differs from the frame.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "gif/gif_workout.h"
#include "platform/win32/handle_table.h"

namespace {

// Larger inputs add nothing the fuzzer could not reach with smaller ones, only time.
constexpr std::size_t kMaxInputBytes = std::size_t{1} << 20;
// Work on huge frames costs time in proportion to their area and finds nothing that small
// frames would not; under the sanitizers it would only trip the time-out.
constexpr qf::test::WorkoutBudget kBudget{
    .stretchPixels = std::int64_t{1} << 20,
    .animationPixels = std::int64_t{4} << 20,
    .exportPixels = std::int64_t{1} << 20,
};

struct Harness {
    // Window timers are delivered through Qt's event machinery, which needs an application
    // object; one serves the whole run.
    int argc = 1;
    char name[16] = "gif_load_fuzzer";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    // The platform makes its stock bitmap and brush on first use and keeps them; made here,
    // they do not count as a workout's handles.
    qf::test::TestCanvas warmUp{1, 1};
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) return -1;  // not added to the corpus
    TheHarness();

    const std::size_t handlesBefore = win32::LiveHandleCount();
    const qf::test::WorkoutResult result =
        qf::test::Workout(std::span<const std::uint8_t>(data, size), qf::test::kWorkoutSetups,
                          kBudget);
    // Broken promises of the engine are findings just as crashes are.
    const bool handlesBack = win32::LiveHandleCount() == handlesBefore;
    if (result.loaded < 0 || result.ticksMissed != 0 || result.exportsBroken != 0 ||
        !result.emptyAfterUnload || !result.timerGoneAfterUnload || !handlesBack) {
        std::fprintf(stderr,
                     "broken invariant: loaded=%d ticksMissed=%d exportsBroken=%d empty=%d "
                     "timerGone=%d handlesBack=%d\n",
                     result.loaded, result.ticksMissed, result.exportsBroken,
                     result.emptyAfterUnload, result.timerGoneAfterUnload, handlesBack);
        std::abort();
    }
    return 0;
}
