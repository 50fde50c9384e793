/*
 * Resolves an artwork path through ProgramPath, matching existing folder and file names without
 * regard to case, then loads that picture.
 */
#include "platform/ui/artwork_picture.h"

#include "platform/paths.h"
#include "platform/services.h"

namespace qf {

Picture LoadArtwork(const Services& services, std::string_view relative) {
    return LoadPictureFile(ProgramPath(services.programFolder, relative));
}

}  // namespace qf
