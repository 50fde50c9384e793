#include "package/byte_source.h"

#include <cstring>

namespace qf::package {
namespace {

bool Seek(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

bool InRange(std::uint64_t offset, std::size_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

}  // namespace

std::unique_ptr<FileSource> FileSource::Open(const std::filesystem::path& path) {
#ifdef _WIN32
    // The wide name: a narrow one would go through the ANSI code page and miss any file whose
    // name it cannot spell.
    std::FILE* file = _wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (!file) return nullptr;
#ifdef _WIN32
    const bool atEnd = _fseeki64(file, 0, SEEK_END) == 0;
    const std::int64_t end = atEnd ? _ftelli64(file) : -1;
#else
    const bool atEnd = fseeko(file, 0, SEEK_END) == 0;
    const std::int64_t end = atEnd ? static_cast<std::int64_t>(ftello(file)) : -1;
#endif
    if (end < 0 || !Seek(file, 0)) {
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<FileSource>(new FileSource(file, static_cast<std::uint64_t>(end)));
}

FileSource::~FileSource() {
    std::fclose(file_);
}

bool FileSource::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (!InRange(offset, out.size(), size_)) return false;
    if (out.empty()) return true;
    // Sequential reads (the digests walk the file front to back) skip the seek, which would
    // throw away the stream's buffer.
    if (offset != position_ && !Seek(file_, offset)) {
        position_ = ~std::uint64_t{0};
        return false;
    }
    const std::size_t got = std::fread(out.data(), 1, out.size(), file_);
    position_ = got == out.size() ? offset + got : ~std::uint64_t{0};
    return got == out.size();
}

bool MemorySource::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (!InRange(offset, out.size(), bytes_.size())) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
}

}  // namespace qf::package
