#pragma once
// Builds small one-image GIF streams in memory with giflib's encoder, for the picture loader
// tests.
#include <gif_lib.h>

#include <cstdint>
#include <vector>

namespace qf::testing {

struct GifColor {
    std::uint8_t red, green, blue;
};

struct GifImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlace = false;
    std::vector<GifColor> localColors;  // empty: none
    std::vector<std::uint8_t> pixels;   // width * height indices, rows top to bottom
    int transparent = -1;               // graphic control extension with this index
};

struct GifStream {
    int screenWidth = 0;
    int screenHeight = 0;
    int background = 0;
    std::vector<GifColor> globalColors;  // empty: none
    GifImage image;
};

std::vector<std::uint8_t> EncodeGif(const GifStream& stream);

// Colour j = (0, 0, j), j = 0 to 255: the index table of the frame strip.
std::vector<GifColor> IndexColors(int count = 256);

}  // namespace qf::testing
