// Every frame of every GIF the project keeps, exported as a GIF picture and decoded again by
// giflib: the same colour indices, colour table and transparent index as the viewer holds.
// Set QUILLFERN_GIF_SUITE to a folder of further GIF files to take those in as well.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "gif/gif_file.h"
#include "gif/gif_files.h"
#include "gif/gif_viewer.h"

namespace qf {
namespace {

// Cursor over an in-memory GIF for giflib's read callback; at never passes bytes.size().
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Copies at most what remains: with 10 bytes, at 8 and length 4, it copies 2 and returns 2, and
// past the end it returns 0.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length),
                                                reader->bytes.size() - reader->at);
    std::memcpy(out, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// Decodes |stream| with giflib and compares it with frame |index| of |viewer|; the reason
// when they differ, empty when they agree.
std::string Compare(const cGIFViewer& viewer, std::int32_t index,
                    std::span<const std::uint8_t> stream) {
    Reader reader{stream};
    int error = 0;
    // The reader lives on this stack frame until DGifCloseFile below, so giflib's pointer to it
    // stays valid.
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (gif == nullptr) return "giflib refuses the stream";
    std::string reason;
    // Frame indices are 1-based, so frame k is Frames[k-1].
    const FrameInfo& f = viewer.Tables().Frames[static_cast<std::size_t>(index - 1)];
    // An exported picture must decode to exactly one image.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount != 1) {
        reason = "giflib cannot decode the stream";
    } else if (gif->SColorMap == nullptr || gif->SColorMap->ColorCount != 256) {
        reason = "no 256-entry global table";
    } else {
        const SavedImage& image = gif->SavedImages[0];
        const std::uint32_t* palette = viewer.Tables().PaletteRowData(f.PaletteIndex);
        for (int i = 0; i < 256 && reason.empty(); ++i) {
            const GifColorType c = gif->SColorMap->Colors[i];
            // Packs giflib's colour as 0xRRGGBB to match the palette row: (1,2,3) gives 0x010203.
            if (((c.Red << 16) | (c.Green << 8) | c.Blue) != static_cast<int>(palette[i])) {
                reason = "colour " + std::to_string(i) + " differs";
            }
        }
        if (image.ImageDesc.Width != f.Width || image.ImageDesc.Height != f.Height) {
            reason = "size differs";
        }
        for (int y = 0; y < f.Height && reason.empty(); ++y) {
            for (int x = 0; x < f.Width; ++x) {
                // RasterBits is row-major with the frame's width, while the viewer's strip is read
                // at column Position+x.
                if (image.RasterBits[y * f.Width + x] !=
                    viewer.Strip().IndexAt(f.Position + x, y)) {
                    reason = "index at " + std::to_string(x) + "," + std::to_string(y);
                    break;
                }
            }
        }
        GraphicsControlBlock control;
        // Without a graphics control block the transparent index is NO_TRANSPARENT_COLOR, which is
        // compared with the viewer's -1 for frames whose Transparent is not 1.
        const int transparent = DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK
                                    ? control.TransparentColor
                                    : NO_TRANSPARENT_COLOR;
        if (reason.empty() && transparent != (f.Transparent == 1 ? f.TransIndex : -1)) {
            reason = "transparent index differs";
        }
    }
    // Reached on every path once DGifOpen succeeded, so the handle is always closed.
    DGifCloseFile(gif, &error);
    return reason;
}

std::vector<std::filesystem::path> GifFiles() {
    // The test data and the fuzz target's seeds.
    std::vector<std::filesystem::path> folders = {test::TestDataFolder(), test::GifSeedFolder()};
    // An unset or empty variable adds no folder.
    if (const char* extra = std::getenv("QUILLFERN_GIF_SUITE"); extra != nullptr && *extra != 0) {
        folders.emplace_back(extra);
    }
    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders) {
        const auto found = test::GifFilesIn(folder, true);
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

TEST(ExportRoundTrip, EveryFrameDecodesToWhatTheViewerHolds) {
    const std::vector<std::filesystem::path> files = GifFiles();
    // Guards against a run that silently finds too little test data.
    ASSERT_GE(files.size(), 400u);
    int loadedFiles = 0;
    int frames = 0;
    int withoutPixels = 0;
    for (const std::filesystem::path& path : files) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        cGIFViewer viewer;
        // The sign of the load result is dropped, so a negative result still walks that many
        // frames.
        const std::int32_t count = std::abs(viewer.LoadGIF(bytes, 1, nullptr, 0));
        if (count > 0) ++loadedFiles;
        for (std::int32_t k = 1; k <= count; ++k) {
            const FrameInfo& f = viewer.Tables().Frames[static_cast<std::size_t>(k - 1)];
            const auto picture = viewer.FrameImage(k, 0);
            if (f.Width == 0 || f.Height == 0) {
                // A frame without pixels has nothing to encode.
                EXPECT_EQ(picture, nullptr);
                ++withoutPixels;
                continue;
            }
            ASSERT_NE(picture, nullptr) << path.string() << " frame " << k;
            EXPECT_EQ(Compare(viewer, k, picture->FileBytes()), "")
                << path.string() << " frame " << k;
            ++frames;
        }
    }
    std::cout << "round trip: " << frames << " frames of " << loadedFiles << " files ("
              << files.size() << " read, " << withoutPixels << " frames without pixels)\n";
    // At least 500 frames must actually be encoded and compared.
    EXPECT_GT(frames, 500);
}

}  // namespace
}  // namespace qf
