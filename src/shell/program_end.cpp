#include "shell/program_end.h"

#include "platform/window_set.h"

namespace qf {

void EndProgramWhenNoWindowIsLeft(WindowSet& windows, std::function<void()> end) {
    QObject::connect(
        &windows, &WindowSet::Emptied, &windows,
        [&windows, end = std::move(end)] {
            if (windows.OpenWindows().empty()) end();
        },
        Qt::QueuedConnection);
}

}  // namespace qf
