// Little-endian fields out of a bounded byte range. Every read past the end sets the reader
// to failed and yields zeros, so a parser checks ok() once after a group of fields instead
// of after every one.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace qf::package {

class LeReader {
public:
    explicit LeReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
    std::size_t position() const { return position_; }
    bool atEnd() const { return ok_ && position_ == bytes_.size(); }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::uint64_t u64() { return take(8); }

    std::span<const std::uint8_t> bytes(std::uint64_t count) {
        if (!ok_ || count > bytes_.size() - position_) {
            ok_ = false;
            return {};
        }
        auto out = bytes_.subspan(position_, static_cast<std::size_t>(count));
        position_ += static_cast<std::size_t>(count);
        return out;
    }
    // A field preceded by its uint32 length, as the APK signing schemes nest them.
    std::span<const std::uint8_t> prefixed32() { return bytes(u32()); }
    void skip(std::uint64_t count) { bytes(count); }
    void fail() { ok_ = false; }

private:
    std::uint64_t take(std::size_t width) {
        auto field = bytes(width);
        std::uint64_t value = 0;
        for (std::size_t i = field.size(); i-- > 0;) value = (value << 8) | field[i];
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace qf::package
