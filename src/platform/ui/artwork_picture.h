#pragma once
// Window artwork read from the program folder. A picture that is missing or unreadable is
// simply not shown: the window opens without it.
#include <string_view>

#include "platform/ui/picture.h"

namespace qf {

struct Services;

// The picture at |relative| (a path of the program folder, with backslashes); null if missing.
Picture LoadArtwork(const Services& services, std::string_view relative);

}  // namespace qf
