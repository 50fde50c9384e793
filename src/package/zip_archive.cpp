#include "package/zip_archive.h"

#include <algorithm>

#include "package/le_reader.h"

namespace qf::package {
namespace {

constexpr std::uint32_t kEocdSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EocdSignature = 0x06064b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::size_t kEocdSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EocdSize = 56;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

Status Damaged(std::string detail) {
    return Status::Fail(Reason::DamagedArchive, std::move(detail));
}

// End of central directory record (22 bytes + comment):
//   u32 signature 0x06054b50, u16 this disk, u16 disk of central directory,
//   u16 entries on this disk, u16 entries in total, u32 central directory size,
//   u32 central directory offset, u16 comment length, comment.
// The comment length must reach exactly to the end of the file, as Android requires; the
// record is searched for from the end over the longest comment possible.
Status FindEocd(ByteSource& source, ZipLayout& layout) {
    const std::uint64_t size = source.size();
    if (size < kEocdSize) return Status::Fail(Reason::NotAnArchive, "shorter than an end record");
    const std::uint64_t tailSize = std::min<std::uint64_t>(size, kEocdSize + 0xffff);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(tailSize));
    if (!source.read(size - tailSize, tail)) return Status::Fail(Reason::CannotRead, "tail");
    for (std::size_t at = tail.size() - kEocdSize + 1; at-- > 0;) {
        LeReader record(std::span<const std::uint8_t>(tail).subspan(at));
        if (record.u32() != kEocdSignature) continue;
        record.skip(16);
        const std::uint16_t commentLength = record.u16();
        if (commentLength != tail.size() - at - kEocdSize) continue;
        layout.eocdOffset = size - tailSize + at;
        layout.eocd.assign(tail.begin() + static_cast<std::ptrdiff_t>(at), tail.end());
        return {};
    }
    return Status::Fail(Reason::NotAnArchive, "no end of central directory record");
}

// ZIP64 end of central directory locator (20 bytes, right before the classic record):
//   u32 signature 0x07064b50, u32 disk of the ZIP64 record, u64 its offset, u32 disks.
// ZIP64 end of central directory record (56 bytes without extensible data):
//   u32 signature 0x06064b50, u64 size of the rest, u16 made by, u16 needed, u32 this disk,
//   u32 disk of central directory, u64 entries on this disk, u64 entries, u64 central
//   directory size, u64 central directory offset.
Status ReadZip64(ByteSource& source, ZipLayout& layout, std::uint64_t& entryCount) {
    if (layout.eocdOffset < kZip64LocatorSize) return Damaged("ZIP64 fields without a locator");
    std::uint8_t locatorBytes[kZip64LocatorSize];
    if (!source.read(layout.eocdOffset - kZip64LocatorSize, locatorBytes)) {
        return Status::Fail(Reason::CannotRead, "ZIP64 locator");
    }
    LeReader locator(locatorBytes);
    if (locator.u32() != kZip64LocatorSignature) return Damaged("ZIP64 fields without a locator");
    const std::uint32_t disk = locator.u32();
    const std::uint64_t recordOffset = locator.u64();
    const std::uint32_t disks = locator.u32();
    if (disk != 0 || disks > 1) return Damaged("multi-disk archive");
    if (recordOffset > layout.eocdOffset - kZip64LocatorSize ||
        layout.eocdOffset - kZip64LocatorSize - recordOffset < kZip64EocdSize) {
        return Damaged("ZIP64 end record outside the file");
    }
    std::uint8_t recordBytes[kZip64EocdSize];
    if (!source.read(recordOffset, recordBytes)) return Status::Fail(Reason::CannotRead, "ZIP64");
    LeReader record(recordBytes);
    if (record.u32() != kZip64EocdSignature) return Damaged("ZIP64 end record missing");
    const std::uint64_t recordSize = record.u64();
    record.skip(4);
    const std::uint32_t thisDisk = record.u32();
    const std::uint32_t cdDisk = record.u32();
    const std::uint64_t onDisk = record.u64();
    entryCount = record.u64();
    layout.centralDirectorySize = record.u64();
    layout.centralDirectoryOffset = record.u64();
    if (thisDisk != 0 || cdDisk != 0 || onDisk != entryCount) return Damaged("multi-disk archive");
    // The record and its extensible data must end where the locator starts.
    if (recordSize != layout.eocdOffset - kZip64LocatorSize - recordOffset - 12) {
        return Damaged("ZIP64 end record size");
    }
    layout.endRecordsOffset = recordOffset;
    return {};
}

// The ZIP64 extended information extra field holds, in this order, only those of
// uncompressed size, compressed size and local header offset whose 32-bit fields are full.
bool ApplyZip64Extra(std::span<const std::uint8_t> extra, ZipEntry& entry, bool wideUncompressed,
                     bool wideCompressed, bool wideOffset) {
    if (!wideUncompressed && !wideCompressed && !wideOffset) return true;
    LeReader fields(extra);
    while (fields.remaining() >= 4) {
        const std::uint16_t id = fields.u16();
        auto body = fields.bytes(fields.u16());
        if (!fields.ok()) return false;
        if (id != kZip64ExtraId) continue;
        LeReader values(body);
        if (wideUncompressed) entry.uncompressedSize = values.u64();
        if (wideCompressed) entry.compressedSize = values.u64();
        if (wideOffset) entry.localHeaderOffset = values.u64();
        return values.ok();
    }
    return false;
}

// Central directory file header (46 bytes + name + extra + comment):
//   u32 signature 0x02014b50, u16 made by, u16 needed, u16 flags, u16 method, u16 time,
//   u16 date, u32 crc-32, u32 compressed size, u32 uncompressed size, u16 name length,
//   u16 extra length, u16 comment length, u16 disk, u16 internal attributes,
//   u32 external attributes, u32 local header offset.
Status ReadCentralDirectory(std::span<const std::uint8_t> directory, std::uint64_t count,
                            ZipLayout& layout) {
    LeReader reader(directory);
    layout.entries.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        if (reader.u32() != kCentralHeaderSignature) {
            return Damaged("central directory header " + std::to_string(i));
        }
        ZipEntry entry;
        reader.skip(4);
        entry.flags = reader.u16();
        entry.method = reader.u16();
        reader.skip(4);
        entry.crc32 = reader.u32();
        entry.compressedSize = reader.u32();
        entry.uncompressedSize = reader.u32();
        const std::uint16_t nameLength = reader.u16();
        const std::uint16_t extraLength = reader.u16();
        const std::uint16_t commentLength = reader.u16();
        const std::uint16_t disk = reader.u16();
        reader.skip(6);
        entry.localHeaderOffset = reader.u32();
        auto name = reader.bytes(nameLength);
        auto extra = reader.bytes(extraLength);
        reader.skip(commentLength);
        if (!reader.ok()) return Damaged("central directory ends inside entry " + std::to_string(i));
        entry.name.assign(name.begin(), name.end());
        if (!ApplyZip64Extra(extra, entry, entry.uncompressedSize == 0xffffffff,
                             entry.compressedSize == 0xffffffff,
                             entry.localHeaderOffset == 0xffffffff)) {
            return Damaged("ZIP64 extra field of " + entry.name);
        }
        if (disk != 0 && disk != 0xffff) return Damaged("multi-disk archive");
        layout.entries.push_back(std::move(entry));
    }
    if (!reader.atEnd()) return Damaged("central directory size disagrees with its entries");
    return {};
}

Status CheckEntry(const ZipEntry& entry, const ZipLimits& limits) {
    if (!IsSafeEntryName(entry.name)) {
        return Status::Fail(Reason::UnsafeEntryName, "entry name \"" + entry.name + "\"");
    }
    if (entry.flags & 0x0001) return Damaged("encrypted entry " + entry.name);
    if (entry.method != 0 && entry.method != 8) {
        return Damaged("compression method " + std::to_string(entry.method) + " of " + entry.name);
    }
    if (entry.method == 0 && entry.compressedSize != entry.uncompressedSize) {
        return Damaged("stored entry " + entry.name + " with two sizes");
    }
    if (entry.method == 8) {
        const std::uint64_t room = std::max<std::uint64_t>(entry.compressedSize, 1);
        if (entry.uncompressedSize / room > limits.maxExpansionRatio) {
            return Status::Fail(Reason::SuspiciousCompression,
                                entry.name + " claims " + std::to_string(entry.uncompressedSize) +
                                    " bytes from " + std::to_string(entry.compressedSize));
        }
    }
    return {};
}

// Local file header (30 bytes + name + extra):
//   u32 signature 0x04034b50, u16 needed, u16 flags, u16 method, u16 time, u16 date,
//   u32 crc-32, u32 compressed size, u32 uncompressed size, u16 name length, u16 extra length.
// Sizes may be zero here when a data descriptor follows; the central directory's count.
Status ReadLocalHeader(ByteSource& source, ZipEntry& entry, std::uint64_t entriesLimit) {
    if (entry.localHeaderOffset > entriesLimit ||
        entriesLimit - entry.localHeaderOffset < kLocalHeaderSize) {
        return Damaged("local header of " + entry.name + " outside the entries");
    }
    std::uint8_t header[kLocalHeaderSize];
    if (!source.read(entry.localHeaderOffset, header)) {
        return Status::Fail(Reason::CannotRead, "local header of " + entry.name);
    }
    LeReader reader(header);
    if (reader.u32() != kLocalHeaderSignature) return Damaged("local header of " + entry.name);
    reader.skip(2);
    const std::uint16_t flags = reader.u16();
    const std::uint16_t method = reader.u16();
    reader.skip(16);
    const std::uint16_t nameLength = reader.u16();
    const std::uint16_t extraLength = reader.u16();
    if (method != entry.method || (flags & 0x0001) != (entry.flags & 0x0001)) {
        return Damaged("local header of " + entry.name + " disagrees with the central directory");
    }
    const std::uint64_t nameOffset = entry.localHeaderOffset + kLocalHeaderSize;
    if (nameLength != entry.name.size() || entriesLimit - nameOffset < nameLength) {
        return Damaged("local name of " + entry.name);
    }
    std::vector<std::uint8_t> localName(nameLength);
    if (!source.read(nameOffset, localName)) {
        return Status::Fail(Reason::CannotRead, "local name of " + entry.name);
    }
    if (!std::equal(localName.begin(), localName.end(), entry.name.begin())) {
        return Damaged("local name of " + entry.name + " differs");
    }
    entry.dataOffset = nameOffset + nameLength + extraLength;
    if (entry.dataOffset > entriesLimit || entriesLimit - entry.dataOffset < entry.compressedSize) {
        return Damaged("data of " + entry.name + " reaches past the entries");
    }
    return {};
}

}  // namespace

const ZipEntry* ZipLayout::find(std::string_view name) const {
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : &entries[found->second];
}

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        // An empty last part is a directory's trailing slash; elsewhere it is "a//b".
        if (part.empty() && end != name.size()) return false;
        if (part == "..") return false;
        if (part.find('\\') != std::string_view::npos) return false;
        if (part.find('\0') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

Status ReadZip(ByteSource& source, ZipLayout& layout, const ZipLimits& limits) {
    layout = ZipLayout{};
    layout.fileSize = source.size();
    if (Status found = FindEocd(source, layout); !found.ok()) return found;

    LeReader eocd(layout.eocd);
    eocd.skip(4);
    const std::uint16_t thisDisk = eocd.u16();
    const std::uint16_t cdDisk = eocd.u16();
    const std::uint16_t onDisk = eocd.u16();
    std::uint64_t entryCount = eocd.u16();
    layout.centralDirectorySize = eocd.u32();
    layout.centralDirectoryOffset = eocd.u32();
    layout.endRecordsOffset = layout.eocdOffset;
    const bool zip64 = entryCount == 0xffff || onDisk == 0xffff ||
                       layout.centralDirectorySize == 0xffffffff ||
                       layout.centralDirectoryOffset == 0xffffffff;
    if (zip64) {
        if (Status wide = ReadZip64(source, layout, entryCount); !wide.ok()) return wide;
    } else if (thisDisk != 0 || cdDisk != 0 || onDisk != entryCount) {
        return Damaged("multi-disk archive");
    }

    // The central directory must end exactly where the end records start: anything between
    // them would be covered by no signature.
    if (layout.centralDirectoryOffset > layout.endRecordsOffset ||
        layout.endRecordsOffset - layout.centralDirectoryOffset != layout.centralDirectorySize) {
        return Damaged("central directory does not end at the end record");
    }
    if (layout.centralDirectorySize > limits.maxCentralDirectoryBytes) {
        return Damaged("central directory of " + std::to_string(layout.centralDirectorySize) +
                       " bytes");
    }
    if (entryCount > layout.centralDirectorySize / kCentralHeaderSize) {
        return Damaged("more entries than the central directory can hold");
    }
    if (entryCount == 0) return Status::Fail(Reason::NotAnArchive, "no entries");

    std::vector<std::uint8_t> directory(static_cast<std::size_t>(layout.centralDirectorySize));
    if (!source.read(layout.centralDirectoryOffset, directory)) {
        return Status::Fail(Reason::CannotRead, "central directory");
    }
    if (Status read = ReadCentralDirectory(directory, entryCount, layout); !read.ok()) return read;

    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        ZipEntry& entry = layout.entries[i];
        if (Status checked = CheckEntry(entry, limits); !checked.ok()) return checked;
        if (!layout.byName.emplace(entry.name, i).second) {
            return Damaged("entry " + entry.name + " twice");
        }
        if (Status local = ReadLocalHeader(source, entry, layout.centralDirectoryOffset);
            !local.ok()) {
            return local;
        }
    }

    // Entries may not share bytes: overlapping entries are how the smallest ZIP bombs and
    // several signature bypasses are built.
    std::vector<const ZipEntry*> byOffset;
    byOffset.reserve(layout.entries.size());
    for (const ZipEntry& entry : layout.entries) byOffset.push_back(&entry);
    std::sort(byOffset.begin(), byOffset.end(), [](const ZipEntry* a, const ZipEntry* b) {
        return a->localHeaderOffset < b->localHeaderOffset;
    });
    for (std::size_t i = 1; i < byOffset.size(); ++i) {
        const ZipEntry& previous = *byOffset[i - 1];
        if (previous.dataOffset + previous.compressedSize > byOffset[i]->localHeaderOffset) {
            return Damaged("entries " + previous.name + " and " + byOffset[i]->name + " overlap");
        }
    }
    const ZipEntry& last = *byOffset.back();
    layout.entriesEnd = last.dataOffset + last.compressedSize;
    return {};
}

}  // namespace qf::package
