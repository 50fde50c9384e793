#pragma once
// Picture objects, standing in for the OLE picture services: a one-frame GIF stream decoded
// from memory, or a bitmap wrapped as a picture. A picture holds an 8-bit DIB section with
// the colour table of the stream, so rendering it into a 32-bit context gives every pixel
// exactly its colour-table colour (no dithering), and rendering it into an 8-bit DIB
// context gives every pixel exactly its colour index.
//
// Picture units are pixels. As with the OLE picture, the source rectangle of Render counts
// y upwards from the bottom of the picture: Render(hdc, x, y, cx, cy, 0, Height(), Width(),
// -Height(), nullptr) draws the whole picture upright.
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/win32/gdi.h"

namespace win32 {

constexpr short PICTYPE_NONE = 0;
constexpr short PICTYPE_BITMAP = 1;

// Where a picture's bitmap came from, which decides how it is saved.
enum class PictureKind {
    Bitmap,     // a bitmap wrapped as a picture: saved as a BMP file
    LoadedGif,  // decoded from a GIF stream: saved as exactly that stream
};

class Picture {
public:
    // Decodes the first image of a complete GIF stream (GIF87a or GIF89a). The picture has
    // the stream's logical screen size; the image is placed at its descriptor's offset over
    // the background index, interlaced rows in their display order. When the stream's
    // graphic control extension marks a transparent index, those pixels are left untouched
    // by Render. Returns null for anything that is not such a stream (truncated, corrupt,
    // without a colour table, or larger than a surface may be).
    static std::unique_ptr<Picture> LoadFromBytes(std::span<const BYTE> stream);

    // Wraps a bitmap (OleCreatePictureIndirect with PICTYPE_BITMAP). With |ownsHandle| the
    // picture deletes the bitmap when it goes. Returns null when |bitmap| is no bitmap.
    static std::unique_ptr<Picture> FromBitmap(HBITMAP bitmap, bool ownsHandle);

    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Both kinds hold a bitmap, as OLE pictures of either origin do.
    short Type() const { return PICTYPE_BITMAP; }
    PictureKind Kind() const { return kind_; }
    HBITMAP Handle() const { return bitmap_; }
    LONG Width() const { return width_; }
    LONG Height() const { return height_; }
    // The colour index that Render leaves out, or -1.
    int TransparentIndex() const { return transparent_; }

    // Draws the source rectangle (picture units, y from the bottom; negative extents flip)
    // into (x, y, cx, cy) of |hdc|, scaling in the context's stretch mode when the sizes
    // differ. |bounds| is accepted as the OLE call has it and ignored. False when |hdc| is
    // no device context or nothing could be drawn.
    bool Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, LONG sourceX, LONG sourceY,
                LONG sourceCx, LONG sourceCy, const RECT* bounds) const;
    // The whole picture, upright and unscaled, with its top left at (x, y).
    bool Draw(HDC hdc, LONG x, LONG y) const {
        return Render(hdc, x, y, width_, height_, 0, height_, width_, -height_, nullptr);
    }

    // The picture as a file: a loaded GIF as the very bytes it was loaded from, a bitmap as a
    // BMP file (8-bit with its colour table, or 32-bit). Empty when the bitmap is gone.
    std::vector<BYTE> FileBytes() const;
    // Writes FileBytes() to |path|, replacing the file whole or not at all.
    bool SaveAsFile(const std::filesystem::path& path) const;

    // Made only by the factories above.
    class Key {
        friend class Picture;
        Key() = default;
    };
    Picture(Key key, PictureKind kind, HBITMAP bitmap, bool owns, LONG width, LONG height,
            int transparent, std::vector<BYTE> stream);

private:
    PictureKind kind_;
    HBITMAP bitmap_;
    bool owns_;
    LONG width_;
    LONG height_;
    int transparent_;
    std::vector<BYTE> stream_;  // a loaded GIF's bytes
};

}  // namespace win32
