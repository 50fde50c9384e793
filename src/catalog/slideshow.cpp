#include "catalog/slideshow.h"

#include <string>
#include <utility>

#include "platform/artwork.h"
#include "platform/paths.h"

namespace qf {

int NextSlideIndex(int index) {
    const int next = index + 1;
    return next > kLastSlide ? kFirstSlide : next;
}

std::filesystem::path ThumbnailPath(const std::filesystem::path& programFolder,
                                    std::string_view folder, int number) {
    std::string relative = artwork::kImageFolder;
    relative += '\\';
    relative += folder;
    relative += "\\gbr";
    relative += std::to_string(number);
    relative += ".jpg";
    return ProgramPath(programFolder, relative);
}

Thumbnail LoadThumbnail(const std::filesystem::path& programFolder, std::string_view folder,
                        int number, const std::function<PictureSize(PictureSize)>& shownSize) {
    const std::filesystem::path path = ThumbnailPath(programFolder, folder, number);
    const PictureSize own = PictureFileSize(path);
    if (own.IsEmpty()) return {};
    const PictureSize shown = shownSize ? shownSize(own) : own;
    if (shown.IsEmpty()) return {};
    // Decoded from the file's bytes each time (a replaced file shows on the next cycle), and
    // straight at the shown size: a JPEG at the nearest larger eighth of its size, smoothed
    // down to the rest.
    Picture pixels = LoadPictureFile(path, shown.width, shown.height);
    if (pixels.IsNull()) return {};
    return {own, std::move(pixels)};
}

}  // namespace qf
