#pragma once
// Every window object of the program, constructed once for the whole run.
#include <memory>
#include <vector>

namespace qf {

class Form;
class WindowSet;
struct Services;

std::vector<std::unique_ptr<Form>> CreateProgramWindows(WindowSet& windows, Services& services);

}  // namespace qf
