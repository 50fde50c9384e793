#include "catalog/slideshow.h"

#include <string>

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
    Thumbnail thumbnail;
    // Decoded from the file's bytes each time (a replaced file shows on the next cycle), and
    // straight at the shown size: a JPEG at the nearest larger eighth of its size, smoothed
    // down to the rest.
    thumbnail.pixels = LoadPictureFile(ThumbnailPath(programFolder, folder, number),
                                       [&](PictureSize own) {
                                           thumbnail.ownSize = own;
                                           return shownSize ? shownSize(own) : own;
                                       });
    if (thumbnail.pixels.IsNull()) return {};
    return thumbnail;
}

}  // namespace qf
