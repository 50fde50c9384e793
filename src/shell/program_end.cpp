#include "shell/program_end.h"

#include <memory>
#include <utility>

#include "platform/window_set.h"
#include "platform/yield.h"

namespace qf {

void EndProgramWhenNoWindowIsLeft(WindowSet& windows, std::function<void()> end) {
    struct Watch {
        WindowSet* windows;
        std::function<void()> end;
    };
    // The window set owns the watch through its handler: a check still queued when the set
    // has gone finds no watch and does nothing.
    auto watch = std::make_shared<Watch>(Watch{&windows, std::move(end)});
    windows.OnEmptied([watch] {
        PostToEventLoop([weak = std::weak_ptr<Watch>(watch)] {
            const std::shared_ptr<Watch> alive = weak.lock();
            if (alive && alive->windows->OpenWindows().empty()) alive->end();
        });
    });
}

}  // namespace qf
