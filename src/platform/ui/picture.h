#pragma once
// A picture read from a file (the artwork, tile screenshots), shared by the controls that show
// it. The pixels live in the backend (a pixmap on Qt, a bitmap on Windows); the window code
// only passes pictures on and asks their size.
#include <filesystem>
#include <functional>
#include <memory>

namespace qf {

// What a backend keeps of a picture; backends derive from it.
class PictureData {
public:
    virtual ~PictureData() = default;
    virtual int Width() const = 0;   // pixels
    virtual int Height() const = 0;  // pixels
};

class Picture {
public:
    Picture() = default;
    explicit Picture(std::shared_ptr<const PictureData> data) : data_(std::move(data)) {}

    bool IsNull() const { return !data_; }
    int Width() const { return data_ ? data_->Width() : 0; }
    int Height() const { return data_ ? data_->Height() : 0; }
    const PictureData* Data() const { return data_.get(); }

private:
    std::shared_ptr<const PictureData> data_;
};

// Reads a picture file (PNG, JPEG, BMP, GIF's first frame) at its own size, or scaled down to
// fit |fitWidth| x |fitHeight| pixels when both are given (decoded at that size, which costs
// less than decoding all of it). A null picture when the file cannot be read.
Picture LoadPictureFile(const std::filesystem::path& file, int fitWidth = 0, int fitHeight = 0);

// A picture's size in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PictureSize&) const = default;
};

// Reads a picture file and decodes it at exactly the size |shownSize| gives for the picture's
// own size (read from the file's header first; its proportions need not be kept): a window
// that shows a picture at a size worked out from its own (a catalog tile) decodes it once, at
// that size, straight from the file, which costs less than decoding it whole and scaling it.
// The file is read afresh on every call; bytes equal to those the backend last decoded from
// that file at that size may give that decode's picture again. A null picture when the file cannot be read as a
// picture (|shownSize| is not asked then) or |shownSize| gives an empty size.
Picture LoadPictureFile(const std::filesystem::path& file,
                        const std::function<PictureSize(PictureSize own)>& shownSize);

}  // namespace qf
