/*
 * Manages the GDI objects behind the back buffer: a memory context that is made once and kept, and
 * a DIB section that MakeBitmap replaces and DropBitmap frees. DropBitmap selects the context's
 * original bitmap back in before deleting its own, so it never deletes a bitmap that is still
 * selected. Release frees both objects, and the destructor calls it.
 */
#include "gif/back_buffer.h"

namespace qf {

bool BackBuffer::MakeBitmap(win32::HDC screen, std::int32_t width, std::int32_t height) {
    // The byte bound is checked in 64 bits. For example, 8192 × 8192 × 4 is exactly 256 MiB and
    // passes, while 8192 × 8193 fails.
    if (width < 1 || height < 1 || std::int64_t{width} * height * 4 > kMaxBackBufferBytes) {
        return false;
    }
    if (dc_ == 0) {
        dc_ = win32::CreateCompatibleDC(screen);
        if (dc_ == 0) return false;
        win32::SetStretchBltMode(dc_, win32::HALFTONE);
    }
    // The old bitmap is deselected and deleted before the new one is made, so only one is held at
    // a time.
    DropBitmap();
    win32::BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = win32::CreateDIBSection(screen, &info, win32::DIB_RGB_COLORS, &bits, 0, 0);
    if (bitmap_ == 0 || bits == nullptr) {
        if (bitmap_ != 0) win32::DeleteObject(bitmap_);
        bitmap_ = 0;
        return false;
    }
    bits_ = static_cast<std::uint32_t*>(bits);
    // Because of the drop above, the bitmap returned here is always the context's original one.
    defaultBitmap_ = win32::SelectObject(dc_, bitmap_);
    if (defaultBitmap_ == 0) {
        win32::DeleteObject(bitmap_);
        bitmap_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void BackBuffer::DropBitmap() {
    if (defaultBitmap_ != 0) {
        win32::SelectObject(dc_, defaultBitmap_);
        defaultBitmap_ = 0;
    }
    if (bitmap_ != 0) {
        win32::DeleteObject(bitmap_);
        bitmap_ = 0;
    }
    bits_ = nullptr;
    width_ = height_ = 0;
}

void BackBuffer::Release() {
    DropBitmap();
    if (dc_ != 0) {
        win32::DeleteDC(dc_);
        dc_ = 0;
    }
}

}  // namespace qf
