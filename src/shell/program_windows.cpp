/*
 * Builds the program's window list, which comes back empty; both arguments go unused.
 */
#include "shell/program_windows.h"

#include "platform/form.h"

namespace qf {

std::vector<std::unique_ptr<Form>> CreateProgramWindows(WindowSet& /*windows*/, Services& /*services*/) {
    std::vector<std::unique_ptr<Form>> forms;
    return forms;
}

}  // namespace qf
