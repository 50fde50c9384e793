#include "gif/back_buffer.h"

namespace qf {

bool BackBuffer::MakeBitmap(win32::HDC screen, std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1 || std::int64_t{width} * height * 4 > kMaxBackBufferBytes) {
        return false;
    }
    if (dc_ == 0) {
        dc_ = win32::CreateCompatibleDC(screen);
        if (dc_ == 0) return false;
        win32::SetStretchBltMode(dc_, win32::HALFTONE);
    }
    DropBitmap();
    bitmap_ = win32::CreateCompatibleBitmap(screen, width, height);
    if (bitmap_ == 0) return false;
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
