/*
 * Turns a system error number into the words a player reads, with a full disk named plainly.
 */
#include "platform/transfer_failure.h"

#include <cerrno>
#include <system_error>

namespace qf {

std::string DiskErrorReason(int error) {
    if (error == ENOSPC) return "the disk is full";
    return std::generic_category().message(error);
}

}  // namespace qf
