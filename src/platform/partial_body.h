#pragma once
// The body of a download while it arrives: a hidden file beside the place it is saved to, so
// memory stays flat whatever its size, together with a hidden record of the validator (ETag or
// Last-Modified) under which an interrupted body may be continued by a later request, also
// after the program was restarted. Once complete, the body is moved into place in one step.
//
// Beside "<folder>/<name>": "<folder>/.<name>.part" and "<folder>/.<name>.part.validator".
// The record holds the validator on its first line and, on a second, the whole body's length
// as the first answer announced it (a record of one line: that length is not known).
// Where the folder cannot hold them (it is missing and cannot be made), the body goes to a
// private temporary file instead, which is never continued.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace qf {

class PartialBody {
public:
    // |target|: where the complete body is to be saved; empty: nowhere yet (a temporary file).
    explicit PartialBody(std::filesystem::path target);
    ~PartialBody();  // closes the files; a body that cannot be continued is removed
    PartialBody(const PartialBody&) = delete;
    PartialBody& operator=(const PartialBody&) = delete;

    // The bytes kept from an earlier request, the validator they were received under and the
    // whole body's length announced then (-1: not known); a size of 0 when there is nothing
    // that may be continued.
    struct Kept {
        std::int64_t size = 0;
        std::string validator;
        std::int64_t total = -1;
    };
    Kept Resumable() const;

    // Starts writing at |offset|: 0 drops anything kept, otherwise the kept bytes up to
    // |offset| stay and the new ones follow. |validator| and |total| (the whole body's length,
    // -1: not known) are recorded for a later resume (an empty validator: the bytes may not
    // be continued). False, with ErrorString(), when the file cannot be written.
    bool Begin(std::int64_t offset, const std::string& validator, std::int64_t total);
    // False, with ErrorString() in the system's words ("the disk is full" for a full disk),
    // when the bytes cannot be written.
    bool Append(const char* data, std::int64_t size);
    // Stops writing; what was written stays readable.
    void EndWriting();
    std::int64_t Size() const { return size_; }
    // The length of the file as the file system holds it; -1 when it cannot be told. Equal to
    // Size() when every byte counted on arrival reached the file.
    std::int64_t SizeOnDisk() const;

    // The next bytes from the first one on, at most |size|; empty at the end.
    std::string Read(std::int64_t size);

    // Moves the body into place at the target once it holds exactly |length| bytes: written to
    // disk first, then renamed over the target in one step, so the target is either the old
    // file or the whole new one. The record goes with it. An empty string when done, else why
    // not.
    std::string MoveIntoPlace(std::int64_t length) { return MoveIntoPlace(length, target_); }
    // The same, under |target| instead of the target it was received for: a body that must
    // not take its own name (a package that failed its check) is kept beside it.
    std::string MoveIntoPlace(std::int64_t length, const std::filesystem::path& target);
    // Removes the files.
    void Discard();

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& FilePath() const { return path_; }
    const std::string& ErrorString() const { return error_; }

private:
    bool Continuable() const { return !temporary_ && hasValidator_; }
    void CloseFiles();

    std::filesystem::path target_;
    std::filesystem::path path_;
    std::filesystem::path recordPath_;
    bool temporary_ = false;
    bool hasValidator_ = false;  // what is on disk may be continued
    bool began_ = false;         // this object has written the file
    int writer_ = -1;  // the descriptor the body is written through
    std::unique_ptr<std::ifstream> reader_;
    static constexpr std::int64_t kReadBlock = 1024 * 1024;
    std::string readBuffer_;  // the block read last, and how far chunks were cut from it
    std::size_t readOffset_ = 0;
    std::int64_t size_ = 0;
    std::string error_;
};

}  // namespace qf
