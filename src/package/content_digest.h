// The content digests of APK Signature Schemes v2 and v3: the entries (up to the signing
// block), the central directory and the end record (its central directory offset replaced by
// the signing block's offset), cut into chunks of 1 MiB. Each chunk's digest covers
// 0xa5, its u32 length and its bytes; the top digest covers 0x5a, the u32 chunk count and
// the chunk digests in order.
#pragma once

#include <map>

#include "crypto.h"
#include "package/byte_source.h"
#include "package/status.h"
#include "package/zip_archive.h"

namespace qf::package {

// One pass over the file computes every digest asked for.
Status ComputeContentDigests(ByteSource& source, const ZipLayout& layout,
                             std::uint64_t signingBlockOffset,
                             const std::vector<ContentDigest>& wanted,
                             std::map<ContentDigest, Bytes>& digests);

}  // namespace qf::package
