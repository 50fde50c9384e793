#pragma once
// A picture as a test reads it from a file, pixel by pixel: 0xAARRGGBB, rows top to bottom.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace qf::test {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

constexpr int Alpha(std::uint32_t argb) { return static_cast<int>(argb >> 24); }
constexpr int Red(std::uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
constexpr int Green(std::uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }
constexpr int Blue(std::uint32_t argb) { return static_cast<int>(argb & 0xFF); }

// A PNG or BMP file through the platform's image reader (Qt on Linux, WIC on Windows);
// nothing when it cannot be read.
std::optional<RgbaImage> ReadImageFile(const std::filesystem::path& path);

}  // namespace qf::test
