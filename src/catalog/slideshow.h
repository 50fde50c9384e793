#pragma once
// The rotating screenshots of the catalog tiles: four pictures per tile folder, shown in turn.
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/ui/picture.h"

namespace qf {

inline constexpr int kFirstSlide = 1;
inline constexpr int kLastSlide = 4;

// The picture after |index|: 2, 3, 4, then 1 again.
int NextSlideIndex(int index);

// Image\<folder>\gbr<n>.jpg of the program folder, names matched without regard to case.
std::filesystem::path ThumbnailPath(const std::filesystem::path& programFolder,
                                    std::string_view folder, int number);

// A screenshot as a tile shows it: the picture's own size, which the tile's place takes, and
// its pixels at the size they are shown.
struct Thumbnail {
    PictureSize ownSize;
    Picture pixels;
};

// Reads the picture's file every time (a replaced screenshot shows on its next turn; a backend
// may give the picture of an earlier decode of the very same bytes) and decodes it at
// the size |shownSize| gives for its own size: decoding a smaller picture straight from the
// file costs less than decoding it whole and scaling it down. Without |shownSize| it is
// decoded at its own size. Null pixels when the file is missing or not a readable picture.
Thumbnail LoadThumbnail(const std::filesystem::path& programFolder, std::string_view folder,
                        int number, const std::function<PictureSize(PictureSize)>& shownSize = {});

}  // namespace qf
