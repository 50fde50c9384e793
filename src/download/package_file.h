#pragma once
// Writing a received package to its place beside the program.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/partial_body.h"

namespace qf {

struct SaveResult {
    bool saved = false;
    std::string error;  // why not, for the user; empty when saved
    // The file the error is about; empty: the package itself.
    std::filesystem::path file;
    // Told to the user after a save that kept the package, but not under its own name.
    std::string warning;
    // Saved under its own name after its archive, signature and signer were checked.
    bool verified = false;
};

// Puts the first |length| bytes of |body| in place at |path| as a whole or not at all: the
// file appears under its name only once every byte is on disk, and an earlier file of that
// name stays untouched when the save fails. An empty body writes no bytes: an earlier file
// stays exactly as it was. The folder is created when it is missing. Either way nothing of
// |body| is left behind.
SaveResult SavePackage(PartialBody& body, std::int64_t length, const std::filesystem::path& path);

// Creates the folder that is to hold |path|; on failure |body| is discarded and the result
// says why.
bool MakeFolderFor(PartialBody& body, const std::filesystem::path& path, SaveResult& failure);

}  // namespace qf
