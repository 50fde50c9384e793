#pragma once
// Writes small GIF files for tests, block by block, so a test states exactly which blocks a
// file holds (and can cut or corrupt them). Image data is LZW-coded with literal codes only,
// clearing the table before the code width would grow, which every decoder must accept.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qf::test {

struct GifImage {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> pixels;       // width × height indices, rows top to bottom
    std::vector<std::uint32_t> localTable;  // 0xRRGGBB; empty = no local table
    bool interlaced = false;
    int minCodeSize = 8;
};

struct GraphicControl {
    int disposal = 0;  // the 3-bit field as written (values 4-7 allowed)
    int delay = 0;     // hundredths of a second
    bool transparent = false;
    std::uint8_t transIndex = 0;
};

class GifWriter {
public:
    // Header and logical screen descriptor; an empty global table writes none.
    explicit GifWriter(int screenWidth = 1, int screenHeight = 1,
                       std::vector<std::uint32_t> globalTable = {0x000000, 0xFFFFFF},
                       std::uint8_t backgroundIndex = 0, const std::string& signature = "GIF89a");

    GifWriter& Loop(int count, const std::string& identifier = "NETSCAPE2.0");
    GifWriter& Application(const std::string& identifier, const std::vector<std::uint8_t>& data);
    GifWriter& Comment(const std::string& text);
    GifWriter& Control(const GraphicControl& control);
    GifWriter& Image(const GifImage& image);
    GifWriter& Raw(const std::vector<std::uint8_t>& bytes);
    GifWriter& Trailer();

    // 1-based file position of the next byte to be written.
    std::int32_t NextPosition() const { return static_cast<std::int32_t>(bytes_.size()) + 1; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    void Word(int value);
    void Table(const std::vector<std::uint32_t>& table);
    std::vector<std::uint8_t> bytes_;
};

// A solid image: every pixel has |index|.
GifImage SolidImage(int left, int top, int width, int height, std::uint8_t index);

// The LZW-coded data sub-blocks of |pixels|, including the code-size byte and terminator.
std::vector<std::uint8_t> EncodeImageData(const std::vector<std::uint8_t>& pixels, int minCodeSize);

// Writes |bytes| to |path|; false on failure.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A table of |count| distinct colours (entry i = 0x010203 * (i + 1), wrapped to 24 bits).
std::vector<std::uint32_t> DistinctColors(int count);

}  // namespace qf::test
