#include "shell/program_end.h"

#include "platform/window_set.h"
#include "platform/yield.h"

namespace qf {

void EndProgramWhenNoWindowIsLeft(WindowSet& windows, std::function<void()> end) {
    windows.OnEmptied([&windows, end = std::move(end)] {
        PostToEventLoop([&windows, end] {
            if (windows.OpenWindows().empty()) end();
        });
    });
}

}  // namespace qf
