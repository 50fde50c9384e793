// Random access to a package's bytes, read piece by piece: a package is never read whole
// into memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace qf::package {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Fills |out| from |offset|; false when the range is not wholly inside the source or the
    // read fails.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// A file on disk, opened for reading only.
class FileSource final : public ByteSource {
public:
    // Null when the file cannot be opened or its size not learned.
    static std::unique_ptr<FileSource> Open(const std::filesystem::path& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    FileSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
    std::FILE* file_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

// Bytes already in memory (fuzz targets, tests); the caller keeps them alive.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace qf::package
