#pragma once
// The frame table and colour tables of a loaded GIF: what the parser reads from the file and
// what the frame strip, the renderer and the animation work from.
#include <array>
#include <cstdint>
#include <vector>

namespace qf {

// What happens to a frame's area once the frame has been shown (bits 2-3 of the graphic
// control extension's packed byte).
enum class DisposalMethod : std::uint8_t {
    Unspecified = 0,        // the frame stays under the next one
    Keep = 1,               // likewise
    RestoreBackground = 2,  // the area shows the background again
    RestorePrevious = 3,    // the area shows what it showed before the frame
};

// One frame of the file.
struct FrameInfo {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Delay = 0;         // milliseconds (the file's hundredths × 10)
    std::int32_t PaletteIndex = 0;  // 0 = global colour table, r = r-th local table
    // While the file is read: 1-based file position where the frame's data begins (its
    // graphic control extension, else its image separator). Once the strip is built: the
    // frame's x offset in the strip.
    std::int32_t Position = 0;
    std::uint8_t TransIndex = 0;
    std::uint8_t Transparent = 0;
    DisposalMethod Disposal = DisposalMethod::Unspecified;
};

// Where a frame's image data lies in the file: from the 0x2C separator through the
// zero-length block that ends the data, both included.
struct ImageBlock {
    std::int32_t Start = 0;  // 1-based file position of the separator
    std::int32_t Length = 0;
};

inline constexpr int kPaletteEntries = 256;

// Pow2(i) = 2^i; a 3-bit colour-table size field s gives Pow2(s + 1) entries.
inline constexpr std::array<std::int32_t, 9> Pow2 = {1, 2, 4, 8, 16, 32, 64, 128, 256};

// The frame counter of the file format's readers is 16-bit signed, and the image-block table
// grows in steps of 5 from 10, so no more frames than this can be held.
inline constexpr int kMaxFrames = 32764;

// Everything the parser fills. Frames are stored from index 0; callers number them from 1.
struct GifTables {
    std::vector<FrameInfo> Frames;
    // 256 entries per row, 0x00RRGGBB (the byte order of a DIB colour-table entry in memory).
    // Row 0 is the global colour table, row r the r-th local table.
    std::vector<std::uint32_t> Palettes;
    // While parsing: the highest row in use. Once the strip exists: the row loaded in the
    // strip's colour table, −1 for the index table or none.
    std::int32_t PaletteRow = 0;
    std::vector<ImageBlock> ImageBlocks;

    // Image facts, reset together before every parse.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint32_t LoopCount = 0;
    std::uint8_t HasRestorePrevious = 0;
    std::uint8_t BackgroundIndex = 0;

    int FrameCount() const { return static_cast<int>(Frames.size()); }
    int PaletteRows() const { return static_cast<int>(Palettes.size() / kPaletteEntries); }
    std::uint32_t* PaletteRowData(int row) { return Palettes.data() + row * kPaletteEntries; }
    const std::uint32_t* PaletteRowData(int row) const {
        return Palettes.data() + row * kPaletteEntries;
    }
    void ResetFacts() {
        Width = Height = 0;
        LoopCount = 0;
        HasRestorePrevious = BackgroundIndex = 0;
    }
};

}  // namespace qf
