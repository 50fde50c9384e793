#pragma once
// A block of bytes that reads as zero from the start but takes memory only where it is
// written: large blocks come from the system as untouched zero pages, so a bitmap that a
// file declares huge costs nothing until pixels actually arrive for it.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace win32 {

class ZeroedBytes {
public:
    ZeroedBytes() = default;
    explicit ZeroedBytes(std::size_t size) : size_(size) {
        if (size == 0) return;
        // calloc, unlike a zero-filling container, does not write the pages it gets fresh
        // from the system.
        bytes_.reset(static_cast<unsigned char*>(std::calloc(size, 1)));
        if (!bytes_) throw std::bad_alloc();
    }
    ZeroedBytes(const ZeroedBytes& other) : ZeroedBytes(other.size_) {
        if (size_ != 0) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
    }
    ZeroedBytes& operator=(const ZeroedBytes& other) {
        if (this != &other) *this = ZeroedBytes(other);
        return *this;
    }
    ZeroedBytes(ZeroedBytes&&) noexcept = default;
    ZeroedBytes& operator=(ZeroedBytes&&) noexcept = default;

    unsigned char* data() { return bytes_.get(); }
    const unsigned char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    unsigned char* begin() { return bytes_.get(); }
    unsigned char* end() { return bytes_.get() + size_; }
    const unsigned char* begin() const { return bytes_.get(); }
    const unsigned char* end() const { return bytes_.get() + size_; }

private:
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char[], Free> bytes_;
    std::size_t size_ = 0;
};

}  // namespace win32
