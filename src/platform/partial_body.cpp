#include "platform/partial_body.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/transfer_failure.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qf {
namespace fs = std::filesystem;
namespace {

// The file calls of the two systems, on descriptors: a full disk shows in the error number of
// the write that could not be done, which buffered streams keep to themselves.
int OpenForWriting(const fs::path& path) {
#ifdef _WIN32
    return _wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
#endif
}

bool Truncate(int descriptor, std::int64_t length) {
#ifdef _WIN32
    return _chsize_s(descriptor, length) == 0;
#else
    return ::ftruncate(descriptor, static_cast<off_t>(length)) == 0;
#endif
}

bool SeekTo(int descriptor, std::int64_t offset) {
#ifdef _WIN32
    return _lseeki64(descriptor, offset, SEEK_SET) == offset;
#else
    return ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) == offset;
#endif
}

std::int64_t WriteSome(int descriptor, const char* data, std::int64_t size) {
#ifdef _WIN32
    return _write(descriptor, data, static_cast<unsigned>(std::min<std::int64_t>(size, 1 << 30)));
#else
    return ::write(descriptor, data, static_cast<size_t>(size));
#endif
}

// Past the operating system's caches onto the disk, so a rename never publishes a file whose
// bytes a power cut could still lose.
bool SyncToDisk(int descriptor) {
#ifdef _WIN32
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) != 0;
#else
    return ::fsync(descriptor) == 0;
#endif
}

void CloseDescriptor(int descriptor) {
#ifdef _WIN32
    _close(descriptor);
#else
    ::close(descriptor);
#endif
}

// Dot files are hidden on Unix; Windows also wants the attribute, which a rename keeps, so
// the file is shown again before it becomes the package.
void SetHidden([[maybe_unused]] const fs::path& path, [[maybe_unused]] bool hidden) {
#ifdef _WIN32
    SetFileAttributesW(path.c_str(), hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL);
#endif
}

// Puts |from| in the place of |to| in one step, an existing |to| replaced. On Windows the move
// itself is written through before it returns, as the bytes were before it.
void MoveOver(const fs::path& from, const fs::path& to, std::error_code& failure) {
#ifdef _WIN32
    failure.clear();
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure.assign(static_cast<int>(GetLastError()), std::system_category());
    }
#else
    fs::rename(from, to, failure);
#endif
}

void RemoveFile(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

std::int64_t FileSize(const fs::path& path) {
    std::error_code failure;
    const std::uintmax_t size = fs::file_size(path, failure);
    return failure ? -1 : static_cast<std::int64_t>(size);
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::int64_t written =
            WriteSome(descriptor, bytes.data(), static_cast<std::int64_t>(bytes.size()));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Written beside itself and renamed over the old one in one step: a full disk leaves the old
// record or none, never an empty or a cut one.
bool WriteRecord(const fs::path& path, const std::string& content) {
    fs::path temporary = path;
    temporary += ".new";
    const int descriptor = OpenForWriting(temporary);
    bool done = descriptor >= 0 && Truncate(descriptor, 0) && WriteAll(descriptor, content) &&
                SyncToDisk(descriptor);
    if (descriptor >= 0) CloseDescriptor(descriptor);
    if (done) {
        SetHidden(temporary, true);
        std::error_code failure;
        MoveOver(temporary, path, failure);
        done = !failure;
    }
    if (!done) RemoveFile(temporary);
    return done;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// The whole body's length on the record's second line; -1 when it is missing or unreadable.
std::int64_t RecordedTotal(const std::vector<std::string_view>& lines) {
    if (lines.size() < 2) return -1;
    std::string_view number = Trimmed(lines[1]);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    std::int64_t total = -1;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), total);
    if (error != std::errc() || end != number.data() + number.size() || number.empty()) return -1;
    return total >= 0 ? total : -1;
}

fs::path TemporaryPath() {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    char name[64];
    std::snprintf(name, sizeof name, ".quillfern-%016llx%016llx.part",
                  static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    std::error_code failure;
    const fs::path folder = fs::temp_directory_path(failure);
    return (failure ? fs::path(".") : folder) / name;
}

}  // namespace

PartialBody::PartialBody(fs::path target) : target_(std::move(target)) {
    bool placed = false;
    if (!target_.empty()) {
        std::error_code failure;
        const fs::path folder = fs::absolute(target_, failure).parent_path();
        if (!failure) fs::create_directories(folder, failure);
        if (!failure && fs::is_directory(folder, failure)) {
            fs::path name(".");
            name += target_.filename();
            name += ".part";
            path_ = folder / name;
            recordPath_ = path_;
            recordPath_ += ".validator";
            hasValidator_ = FileSize(recordPath_) > 0;
            placed = true;
        }
    }
    if (!placed) {
        temporary_ = true;
        path_ = TemporaryPath();
    }
}

PartialBody::~PartialBody() {
    CloseFiles();
    if (temporary_ || (began_ && !hasValidator_)) Discard();
}

PartialBody::Kept PartialBody::Resumable() const {
    if (!Continuable()) return {};
    std::ifstream record(recordPath_, std::ios::binary);
    if (!record) return {};
    const std::string text((std::istreambuf_iterator<char>(record)),
                           std::istreambuf_iterator<char>());
    const std::vector<std::string_view> lines = Lines(text);
    const std::string validator(Trimmed(lines.front()));
    const std::int64_t total = RecordedTotal(lines);
    const std::int64_t size = FileSize(path_);
    if (validator.empty() || size <= 0) return {};
    // Bytes up to the whole length leave nothing to ask for.
    if (total >= 0 && size >= total) return {};
    return {size, validator, total};
}

bool PartialBody::Begin(std::int64_t offset, const std::string& validator, std::int64_t total) {
    CloseFiles();
    began_ = true;
    errno = 0;
    writer_ = OpenForWriting(path_);
    if (writer_ < 0 || !Truncate(writer_, offset) || !SeekTo(writer_, offset)) {
        const int error = errno;
        error_ = DiskErrorReason(error != 0 ? error : EIO);
        if (writer_ >= 0) CloseDescriptor(writer_);
        writer_ = -1;
        return false;
    }
    SetHidden(path_, true);
    size_ = offset;
    // The bytes are cut back before the record changes: a record never vouches for bytes of
    // another version.
    hasValidator_ = false;
    if (temporary_) return true;
    if (validator.empty()) {
        RemoveFile(recordPath_);
        return true;
    }
    std::string record = validator + '\n';
    if (total >= 0) record += std::to_string(total) + '\n';
    if (WriteRecord(recordPath_, record)) {
        SetHidden(recordPath_, true);
        hasValidator_ = true;
    } else {
        // An older record must not vouch for the bytes now written.
        RemoveFile(recordPath_);
    }
    return true;
}

bool PartialBody::Append(const char* data, std::int64_t size) {
    if (writer_ < 0) return false;
    // A disk that fills up takes part of a block, and only the next write tells why it takes
    // no more.
    while (size > 0) {
        const std::int64_t written = WriteSome(writer_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = DiskErrorReason(written < 0 ? errno : EIO);
            return false;
        }
        data += written;
        size -= written;
        size_ += written;
    }
    return true;
}

void PartialBody::EndWriting() {
    if (writer_ >= 0) CloseDescriptor(writer_);
    writer_ = -1;
}

std::string PartialBody::Read(std::int64_t size) {
    if (!reader_) {
        reader_ = std::make_unique<std::ifstream>(path_, std::ios::binary);
        readBuffer_.clear();
        readOffset_ = 0;
    }
    if (!reader_->is_open() || size <= 0) return {};
    // A drain asks for a few hundred bytes at a time: the file is read in large blocks and the
    // chunks are cut from them.
    if (readOffset_ == readBuffer_.size()) {
        readBuffer_.resize(static_cast<std::size_t>(kReadBlock));
        reader_->read(readBuffer_.data(), kReadBlock);
        readBuffer_.resize(static_cast<std::size_t>(std::max<std::streamsize>(reader_->gcount(), 0)));
        reader_->clear();
        readOffset_ = 0;
    }
    const std::size_t take =
        std::min(static_cast<std::size_t>(size), readBuffer_.size() - readOffset_);
    std::string chunk = readBuffer_.substr(readOffset_, take);
    readOffset_ += take;
    return chunk;
}

std::int64_t PartialBody::SizeOnDisk() const { return FileSize(path_); }

std::string PartialBody::MoveIntoPlace(std::int64_t length, const fs::path& target) {
    CloseFiles();
    errno = 0;
#ifdef _WIN32
    const int descriptor = _wopen(path_.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
#else
    const int descriptor = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
#endif
    if (descriptor < 0 || !SyncToDisk(descriptor)) {
        const int error = errno != 0 ? errno : EIO;
        if (descriptor >= 0) CloseDescriptor(descriptor);
        Discard();
        return std::generic_category().message(error);
    }
    CloseDescriptor(descriptor);
    // Another length than the one that arrived is not this body: neither cut nor padded.
    if (FileSize(path_) != length) {
        Discard();
        return "the received file has changed on disk";
    }
    SetHidden(path_, false);
    std::error_code failure;
    MoveOver(path_, target, failure);
    if (failure) {
        Discard();
        return failure.message();
    }
    if (!recordPath_.empty()) RemoveFile(recordPath_);
    hasValidator_ = false;
    began_ = false;
    return {};
}

void PartialBody::Discard() {
    CloseFiles();
    RemoveFile(path_);
    if (!recordPath_.empty()) RemoveFile(recordPath_);
    hasValidator_ = false;
    size_ = 0;
}

void PartialBody::CloseFiles() {
    EndWriting();
    reader_.reset();
    readBuffer_ = std::string();
    readOffset_ = 0;
}

}  // namespace qf
