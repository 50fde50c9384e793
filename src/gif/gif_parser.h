#pragma once
// The first stage of a load: reads a GIF87a/GIF89a file block by block into the frame table
// and colour tables. No pixel is decoded here; only where each frame's data lies is noted,
// so the frame decoder can read the same bytes again.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "gif/frame_table.h"
#include "gif/gif_file.h"

namespace qf {

// Returns the number of frames read completely; 0 means the data is rejected as a whole (too
// short, not a GIF, an image without any colour table, or no image at all). The caller
// resets the image facts and PaletteRow before the call and keeps |data| alive until |file|
// is closed. Once opened, |file| stays open for the frame decoder, or for the caller's
// clean-up after a failure.
[[nodiscard]] std::int16_t ReadGifBytes(std::span<const std::uint8_t> data, GifFile& file, GifTables& tables);

// The parse of the file at |path|: read whole into |bytes| (which the caller keeps alive
// until |file| is closed), then parsed as ReadGifBytes does. A file that cannot be read gives
// 0.
[[nodiscard]] std::int16_t ReadGifFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, GifFile& file,
                         GifTables& tables);

}  // namespace qf
