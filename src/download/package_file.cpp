/*
 * Creates a package's folder and moves a received body into place. SavePackage calls MakeFolderFor
 * first, which discards the body itself when the folder cannot be made.
 */
#include "download/package_file.h"

#include <system_error>

#include "platform/paths.h"

namespace qf {
namespace fs = std::filesystem;

bool MakeFolderFor(PartialBody& body, const fs::path& path, SaveResult& failure) {
    std::error_code error;
    const fs::path folder = fs::absolute(path, error).parent_path();
    if (!error) fs::create_directories(folder, error);
    // create_directories reports no error for a folder that already exists, so is_directory
    // confirms the result.
    if (!error && fs::is_directory(folder, error)) return true;
    body.Discard();
    failure = {false, "the folder " + ShownPath(folder) + " cannot be created", {}, {}};
    return false;
}

SaveResult SavePackage(PartialBody& body, std::int64_t length, const fs::path& path) {
    SaveResult failure;
    if (!MakeFolderFor(body, path, failure)) return failure;
    std::error_code error;
    // A zero length with a file already there keeps that file: the body is dropped and the save
    // counts as done.
    if (length == 0 && fs::exists(path, error)) {
        body.Discard();
        return {true, {}, {}, {}};
    }
    const std::string moveError = body.MoveIntoPlace(length);
    if (!moveError.empty()) return {false, moveError, {}, {}};
    return {true, {}, {}, {}};
}

}  // namespace qf
