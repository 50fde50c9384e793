/*
 * Reads the package name, version code, version name and minimum SDK from a compiled binary-XML
 * manifest. ReadBinaryManifest checks the top XML chunk, then steps from chunk to chunk by each
 * chunk's size. The first string pool is decoded into a StringPool, resource-map chunks fill a
 * list of attribute resource IDs, and each start-element chunk is turned into a name and Attribute
 * records by ReadElement. Attributes are matched through Named, by resource ID when the map gives
 * one and by name otherwise. IntegerOf and TextOf then turn the matched values into numbers or
 * text. The first element must be <manifest>; later <uses-sdk> elements supply the minimum SDK.
 */
#include "package/binary_manifest.h"

#include <vector>

#include "package/le_reader.h"

namespace qf::package {
namespace {

// Chunk header: u16 type, u16 header size, u32 chunk size.
constexpr std::uint16_t kXmlChunk = 0x0003;
constexpr std::uint16_t kStringPoolChunk = 0x0001;
constexpr std::uint16_t kResourceMapChunk = 0x0180;
constexpr std::uint16_t kStartElementChunk = 0x0102;
// Bit in the string pool's flags that marks UTF-8 strings; without it the strings are read as
// UTF-16.
constexpr std::uint32_t kUtf8Flag = 0x100;
// Raw-value index meaning the attribute has no string form.
constexpr std::uint32_t kNoString = 0xffffffff;
// Typed value types.
constexpr std::uint8_t kTypeString = 0x03;
constexpr std::uint8_t kTypeIntDec = 0x10;
constexpr std::uint8_t kTypeIntHex = 0x11;
// android:versionCode, android:versionName, android:minSdkVersion.
constexpr std::uint32_t kVersionCodeId = 0x0101021b;
constexpr std::uint32_t kVersionNameId = 0x0101021c;
constexpr std::uint32_t kMinSdkVersionId = 0x0101020c;
// Caps both a pool's string count and the number of resource IDs kept, bounding memory taken from
// sizes in the file.
constexpr std::size_t kMaxStrings = 1 << 20;

Status Bad(std::string detail) {
    return Status::Fail(Reason::BadManifest, "AndroidManifest.xml: " + std::move(detail));
}

// Encodes one code point in one to four bytes chosen by range; for example 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
}

// String pool header (28 bytes): chunk header, u32 string count, u32 style count, u32 flags,
// u32 strings start, u32 styles start (both from the chunk's start); then u32 offsets of the
// strings from the strings start. A UTF-16 string: u16 length (high bit: one more u16 of
// length), the units, a zero unit. A UTF-8 string: its UTF-16 length and its byte length,
// each in one byte or, with the high bit, two; the bytes; a zero byte.
class StringPool {
public:
    // The 8-byte chunk header is skipped and the style count is read and ignored; the styles start
    // is never read, because only the strings are kept.
    Status read(std::span<const std::uint8_t> chunk, std::uint16_t headerSize) {
        LeReader header(chunk);
        header.skip(8);
        const std::uint32_t count = header.u32();
        header.u32();
        const std::uint32_t flags = header.u32();
        const std::uint32_t stringsStart = header.u32();
        if (!header.ok() || headerSize < 28 || count > kMaxStrings) return Bad("string pool");
        // The offset table starts at headerSize, which the caller keeps within the chunk; dividing
        // the remaining bytes by four avoids multiplying count.
        LeReader offsets(chunk.subspan(headerSize));
        if (offsets.remaining() / 4 < count || stringsStart > chunk.size()) {
            return Bad("string pool offsets");
        }
        const auto data = chunk.subspan(stringsStart);
        strings_.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t offset = offsets.u32();
            std::string text;
            // Offsets count from the strings start; an offset past the end, or a string that fails
            // to decode, fails the whole pool and names the string's index.
            if (offset >= data.size() || !decode(data.subspan(offset), flags & kUtf8Flag, text)) {
                return Bad("string " + std::to_string(i));
            }
            strings_.push_back(std::move(text));
        }
        return {};
    }

    const std::string* at(std::uint32_t index) const {
        return index < strings_.size() ? &strings_[index] : nullptr;
    }

private:
    static bool decode(std::span<const std::uint8_t> bytes, bool utf8, std::string& out) {
        LeReader reader(bytes);
        if (utf8) {
            // A length is one byte, or two when the high bit is set: bytes 0x81 0x02 give (0x01 <<
            // 8) | 0x02 = 258.
            auto length = [&reader]() -> std::uint32_t {
                std::uint32_t first = reader.u8();
                return (first & 0x80) ? ((first & 0x7f) << 8) | reader.u8() : first;
            };
            // The first length counts UTF-16 units and is discarded; the second is the byte length
            // actually read, and those bytes are copied unchanged.
            length();
            const auto text = reader.bytes(length());
            // A zero byte must follow the text; ok is checked again because reading that byte can
            // itself run past the end.
            if (!reader.ok() || reader.u8() != 0 || !reader.ok()) return false;
            out.assign(text.begin(), text.end());
            return true;
        }
        std::uint32_t units = reader.u16();
        // With the high bit set the length spans two units: 0x8001 then 0x0002 give 0x10002 units.
        if (units & 0x8000) units = ((units & 0x7fff) << 16) | reader.u16();
        // Checking against remaining/2 first makes a huge length fail at once instead of looping
        // over absent data.
        if (!reader.ok() || units > reader.remaining() / 2) return false;
        for (std::uint32_t i = 0; i < units; ++i) {
            std::uint32_t unit = reader.u16();
            // A high surrogate with a unit after it is joined to that unit: 0xD83D then 0xDE00
            // give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < units) {
                const std::uint32_t low = reader.u16();
                ++i;
                unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
            }
            AppendUtf8(out, unit);
        }
        return reader.ok();
    }

    std::vector<std::string> strings_;
};

// One start-element attribute; resourceId is 0 when the resource map has no entry at the name's
// index.
struct Attribute {
    std::uint32_t nameIndex;
    std::uint32_t resourceId;
    std::uint32_t rawValue;
    std::uint8_t type;
    std::uint32_t data;
};

// Start element: chunk header (16 bytes with u32 line, u32 comment), then u32 namespace,
// u32 name, u16 attribute start (from the extension), u16 attribute size, u16 count,
// u16 id, class and style indices. Each attribute: u32 namespace, u32 name, u32 raw value,
// u16 value size, u8 zero, u8 type, u32 data.
Status ReadElement(std::span<const std::uint8_t> chunk, std::uint16_t headerSize,
                   const StringPool& strings, const std::vector<std::uint32_t>& resourceIds,
                   std::string& name, std::vector<Attribute>& attributes) {
    if (headerSize < 16 || headerSize > chunk.size()) return Bad("element header");
    const auto extension = chunk.subspan(headerSize);
    LeReader reader(extension);
    reader.u32();
    const std::uint32_t nameIndex = reader.u32();
    const std::uint16_t start = reader.u16();
    const std::uint16_t size = reader.u16();
    const std::uint16_t count = reader.u16();
    // Each record needs the 20 bytes read below; the division checks that count records fit after
    // start without computing count * size.
    if (!reader.ok() || size < 20 || start > extension.size() ||
        (extension.size() - start) / size < count) {
        return Bad("element attributes");
    }
    const std::string* elementName = strings.at(nameIndex);
    if (!elementName) return Bad("element name");
    name = *elementName;
    attributes.clear();
    for (std::uint16_t i = 0; i < count; ++i) {
        // Record i starts at start + i * size; only its first 20 bytes are read, so any larger
        // record's extra bytes are ignored.
        LeReader one(extension.subspan(start + std::size_t{i} * size, size));
        Attribute attribute{};
        one.u32();
        attribute.nameIndex = one.u32();
        attribute.rawValue = one.u32();
        // Skips the u16 value size and the zero byte.
        one.skip(3);
        attribute.type = one.u8();
        attribute.data = one.u32();
        // The resource map is indexed like the string pool: an attribute's name index is also its
        // position in the map.
        attribute.resourceId =
            attribute.nameIndex < resourceIds.size() ? resourceIds[attribute.nameIndex] : 0;
        attributes.push_back(attribute);
    }
    return {};
}

bool Named(const Attribute& attribute, const StringPool& strings, std::uint32_t id,
           std::string_view name) {
    // A resource ID, when present, decides alone, so an attribute named versionCode but carrying
    // another ID does not match.
    if (attribute.resourceId != 0) return attribute.resourceId == id;
    const std::string* own = strings.at(attribute.nameIndex);
    return own && *own == name;
}

std::optional<std::int64_t> IntegerOf(const Attribute& attribute, const StringPool& strings) {
    if (attribute.type == kTypeIntDec || attribute.type == kTypeIntHex) {
        // The data is widened as unsigned: 0xffffffff gives 4294967295, not -1.
        return static_cast<std::int64_t>(attribute.data);
    }
    if (attribute.type == kTypeString) {
        const std::string* text = strings.at(attribute.data);
        // Only one to ten decimal digits are accepted: "42" gives 42, while "-1" or " 42" give no
        // value; ten digits always fit in 64 bits.
        if (!text || text->empty() || text->size() > 10) return std::nullopt;
        std::int64_t value = 0;
        for (char c : *text) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    }
    return std::nullopt;
}

std::string TextOf(const Attribute& attribute, const StringPool& strings) {
    // A string-typed value names its string in data; other types use the raw value, the string
    // form stored beside it.
    const std::uint32_t index = attribute.type == kTypeString ? attribute.data : attribute.rawValue;
    if (index == kNoString) {
        // With no raw string a decimal integer is printed instead, so data 3 gives "3"; other
        // types give empty text.
        if (attribute.type == kTypeIntDec) return std::to_string(attribute.data);
        return {};
    }
    const std::string* text = strings.at(index);
    return text ? *text : std::string();
}

}  // namespace

Status ReadBinaryManifest(std::span<const std::uint8_t> xml, PackageIdentity& identity) {
    identity = PackageIdentity{};
    LeReader top(xml);
    const std::uint16_t type = top.u16();
    const std::uint16_t topHeader = top.u16();
    const std::uint32_t topSize = top.u32();
    if (!top.ok() || type != kXmlChunk || topHeader < 8 || topSize > xml.size() ||
        topHeader > topSize) {
        return Bad("not binary XML");
    }
    StringPool strings;
    bool havePool = false;
    std::vector<std::uint32_t> resourceIds;
    bool seenManifest = false;
    std::string name;
    std::vector<Attribute> attributes;

    std::size_t offset = topHeader;
    while (offset < topSize) {
        // Each chunk must fit before topSize, and chunkSize is at least 8, so offset always
        // advances and the loop ends.
        if (topSize - offset < 8) return Bad("chunk header");
        LeReader header(xml.subspan(offset, 8));
        const std::uint16_t chunkType = header.u16();
        const std::uint16_t headerSize = header.u16();
        const std::uint32_t chunkSize = header.u32();
        if (chunkSize < 8 || headerSize < 8 || headerSize > chunkSize ||
            chunkSize > topSize - offset) {
            return Bad("chunk at " + std::to_string(offset));
        }
        const auto chunk = xml.subspan(offset, chunkSize);
        // Only the first string pool is read; a later one falls through as an unhandled chunk, so
        // every index refers to the first.
        if (chunkType == kStringPoolChunk && !havePool) {
            if (Status read = strings.read(chunk, headerSize); !read.ok()) return read;
            havePool = true;
        } else if (chunkType == kResourceMapChunk) {
            LeReader ids(chunk.subspan(headerSize));
            // Resource maps concatenate; a trailing partial ID is dropped, and IDs beyond
            // kMaxStrings are ignored.
            while (ids.remaining() >= 4 && resourceIds.size() < kMaxStrings) {
                resourceIds.push_back(ids.u32());
            }
        } else if (chunkType == kStartElementChunk) {
            if (!havePool) return Bad("element before the string pool");
            if (Status read = ReadElement(chunk, headerSize, strings, resourceIds, name, attributes);
                !read.ok()) {
                return read;
            }
            if (!seenManifest) {
                if (name != "manifest") return Bad("root element is <" + name + ">");
                seenManifest = true;
                for (const Attribute& attribute : attributes) {
                    const std::string* own = strings.at(attribute.nameIndex);
                    // The package attribute is matched by its string alone, never by resource ID,
                    // unlike the version attributes.
                    if (own && *own == "package") identity.packageName = TextOf(attribute, strings);
                    if (Named(attribute, strings, kVersionCodeId, "versionCode")) {
                        identity.versionCode = IntegerOf(attribute, strings);
                    }
                    if (Named(attribute, strings, kVersionNameId, "versionName")) {
                        identity.versionName = TextOf(attribute, strings);
                    }
                }
            } else if (name == "uses-sdk") {
                // Each later <uses-sdk> is read, so the last minSdkVersion found wins, and one
                // IntegerOf cannot read leaves no value.
                for (const Attribute& attribute : attributes) {
                    if (Named(attribute, strings, kMinSdkVersionId, "minSdkVersion")) {
                        identity.minSdk = IntegerOf(attribute, strings);
                    }
                }
            }
        }
        // Chunks of any other type are stepped over by their size.
        offset += chunkSize;
    }
    if (!seenManifest) return Bad("no <manifest> element");
    if (identity.packageName.empty()) return Bad("no package name");
    return {};
}

}  // namespace qf::package
