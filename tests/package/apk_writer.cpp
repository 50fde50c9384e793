/*
 * Builds test packages in memory: a binary Android manifest assembled from nested little-endian
 * chunks, and ZIP archives whose entries, central directory and end records are appended byte by
 * byte. The Append helpers grow a buffer low byte first. Chunk wraps a header and body with a type
 * and sizes, and StringPool, Node, StartElement, EndElement and Namespace build on it, with
 * BinaryManifest joining them inside one outer chunk. WriteZip writes each local record while
 * collecting its central record in a second buffer, then appends the directory and end records.
 * The Put/Get helpers patch or read fields at fixed offsets, and the file helpers move bytes to
 * and from disk.
 */
#include "package/apk_writer.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace qf::test {
namespace {

// Writes the low 16 bits, low byte first; any higher bits of value are dropped, so a size over
// 65535 passed here is truncated.
void Append16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Little-endian from two 16-bit halves: 0x12345678 becomes 78 56 34 12.
void Append32(Bytes& out, std::uint32_t value) {
    Append16(out, value & 0xffff);
    Append16(out, value >> 16);
}
void Append64(Bytes& out, std::uint64_t value) {
    Append32(out, static_cast<std::uint32_t>(value));
    Append32(out, static_cast<std::uint32_t>(value >> 32));
}
void AppendBytes(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
void AppendText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Lays out the common chunk header: type, header size (8 plus headerRest), then total size
// covering the body too. A Node's 8-byte headerRest gives header size 16; the header size field is
// 16 bits and the total 32 bits wide.
Bytes Chunk(std::uint16_t type, const Bytes& headerRest, const Bytes& body) {
    Bytes out;
    Append16(out, type);
    Append16(out, static_cast<std::uint32_t>(8 + headerRest.size()));
    Append32(out, static_cast<std::uint32_t>(8 + headerRest.size() + body.size()));
    AppendBytes(out, headerRest);
    AppendBytes(out, body);
    return out;
}

// Builds a UTF-16 pool. Each string is a 16-bit unit count, one unit per byte of text (bytes above
// 0x7F are widened, not decoded), and a zero terminator; its byte offset from the strings start is
// recorded in order. For example "android" takes 2 + 14 + 2 = 18 bytes.
Bytes StringPool(const std::vector<std::string>& strings) {
    Bytes offsets, data;
    for (const std::string& text : strings) {
        Append32(offsets, static_cast<std::uint32_t>(data.size()));
        Append16(data, static_cast<std::uint32_t>(text.size()));
        for (char c : text) Append16(data, static_cast<unsigned char>(c));
        Append16(data, 0);
    }
    while (data.size() % 4) data.push_back(0);
    Bytes header;
    Append32(header, static_cast<std::uint32_t>(strings.size()));
    Append32(header, 0);  // styles
    Append32(header, 0);  // flags: UTF-16
    // Strings start after the 28-byte header (8 common plus 20 here) and the offset table: ten
    // strings give 28 + 40 = 68.
    Append32(header, static_cast<std::uint32_t>(28 + offsets.size()));
    Append32(header, 0);
    Bytes body = offsets;
    AppendBytes(body, data);
    return Chunk(0x0001, header, body);
}

// One attribute record: ns, name and raw are string pool indices, with 0xffffffff for none, and
// type with data form the typed value.
struct Attr {
    std::uint32_t ns, name, raw;
    std::uint8_t type;
    std::uint32_t data;
};

// Every XML node chunk carries a line number (1 here) and a comment index of none, before its
// type-specific extension.
Bytes Node(std::uint16_t type, const Bytes& extension) {
    Bytes header;
    Append32(header, 1);           // line
    Append32(header, 0xffffffff);  // comment
    return Chunk(type, header, extension);
}

// The extension holds the namespace (none), the element name, then attribute start and attribute
// record size, both 20: records begin right after these 20 bytes and each takes 20 (three indices
// plus an 8-byte typed value). The three trailing zeros leave the id, class and style attribute
// indices unset.
Bytes StartElement(std::uint32_t name, const std::vector<Attr>& attributes) {
    Bytes ext;
    Append32(ext, 0xffffffff);
    Append32(ext, name);
    Append16(ext, 20);
    Append16(ext, 20);
    Append16(ext, static_cast<std::uint32_t>(attributes.size()));
    Append16(ext, 0);
    Append16(ext, 0);
    Append16(ext, 0);
    for (const Attr& a : attributes) {
        Append32(ext, a.ns);
        Append32(ext, a.name);
        Append32(ext, a.raw);
        // Typed value: its size (8), a zero byte, the type, then the data.
        Append16(ext, 8);
        ext.push_back(0);
        ext.push_back(a.type);
        Append32(ext, a.data);
    }
    return Node(0x0102, ext);
}

Bytes EndElement(std::uint32_t name) {
    Bytes ext;
    Append32(ext, 0xffffffff);
    Append32(ext, name);
    return Node(0x0103, ext);
}

Bytes Namespace(std::uint16_t type, std::uint32_t prefix, std::uint32_t uri) {
    Bytes ext;
    Append32(ext, prefix);
    Append32(ext, uri);
    return Node(type, ext);
}

// Raw deflate: negative window bits omit the zlib header and checksum, which ZIP entries do not
// carry. The buffer is sized by deflateBound so one Z_FINISH call can finish, and total_out trims
// it to what was written.
Bytes Deflate(const Bytes& data) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

// Overwrites an existing field low byte first; at() throws std::out_of_range instead of growing
// the buffer, so a patch must land inside it.
void PutU16(Bytes& out, std::size_t at, std::uint16_t value) {
    out.at(at) = static_cast<std::uint8_t>(value);
    out.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}
void PutU32(Bytes& out, std::size_t at, std::uint32_t value) {
    PutU16(out, at, value & 0xffff);
    PutU16(out, at + 2, value >> 16);
}
// Reads a little-endian field; at() throws when the offset runs past the end.
std::uint16_t GetU16(const Bytes& in, std::size_t at) {
    return static_cast<std::uint16_t>(in.at(at) | in.at(at + 1) << 8);
}
std::uint32_t GetU32(const Bytes& in, std::size_t at) {
    return GetU16(in, at) | static_cast<std::uint32_t>(GetU16(in, at + 2)) << 16;
}

Bytes BinaryManifest(const ManifestFacts& facts) {
    // The attribute names with resource IDs come first, in the order of the resource map.
    enum : std::uint32_t {
        kVersionCode, kVersionName, kMinSdk, kAndroid, kUri, kPackage, kManifest, kUsesSdk,
        kPackageValue, kVersionNameValue,
    };
    const std::vector<std::string> strings{
        "versionCode", "versionName", "minSdkVersion", "android",
        "http://schemas.android.com/apk/res/android", "package", "manifest", "uses-sdk",
        facts.packageName, facts.versionName,
    };
    Bytes ids;
    // The resource map pairs its i-th ID with string i, so these three IDs belong to versionCode,
    // versionName and minSdkVersion in that order.
    for (std::uint32_t id : {0x0101021bu, 0x0101021cu, 0x0101020cu}) Append32(ids, id);
    const std::uint32_t none = 0xffffffff;
    Bytes body = StringPool(strings);
    AppendBytes(body, Chunk(0x0180, {}, ids));
    AppendBytes(body, Namespace(0x0100, kAndroid, kUri));
    // Integer attributes put the number in data with raw set to none; string attributes point both
    // raw and data at the value's pool index. package has no namespace.
    AppendBytes(body, StartElement(kManifest, {
        {kUri, kVersionCode, none, 0x10, static_cast<std::uint32_t>(facts.versionCode)},
        {kUri, kVersionName, kVersionNameValue, 0x03, kVersionNameValue},
        {none, kPackage, kPackageValue, 0x03, kPackageValue},
    }));
    AppendBytes(body, StartElement(kUsesSdk, {
        {kUri, kMinSdk, none, 0x10, static_cast<std::uint32_t>(facts.minSdk)},
    }));
    // Elements close in reverse order, then the namespace, so uses-sdk sits inside manifest inside
    // the android namespace.
    AppendBytes(body, EndElement(kUsesSdk));
    AppendBytes(body, EndElement(kManifest));
    AppendBytes(body, Namespace(0x0101, kAndroid, kUri));
    // The outer chunk has no header fields beyond the common 8 bytes, so its total size is 8 plus
    // everything above.
    return Chunk(0x0003, {}, body);
}

Bytes WriteZip(const std::vector<ZipFile>& files, const ZipOptions& options) {
    Bytes out, directory;
    for (const ZipFile& file : files) {
        // The CRC covers the original data while stored is what follows the local header, so the
        // compressed size comes from stored; claimedSize overrides only the uncompressed size,
        // identically in the local and central records.
        const Bytes stored = file.deflate ? Deflate(file.data) : file.data;
        const std::uint32_t crc =
            static_cast<std::uint32_t>(crc32(0, file.data.data(), static_cast<uInt>(file.data.size())));
        const std::uint64_t size = file.claimedSize ? file.claimedSize : file.data.size();
        // The local header's offset, needed later by the central record, kept to 32 bits as that
        // field is.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint16_t method = file.deflate ? 8 : 0;
        // Fields shared verbatim by the local and central records, from flags to extra length; the
        // time is zero.
        auto common = [&](Bytes& record) {
            Append16(record, 0);  // flags
            Append16(record, method);
            Append16(record, 0);
            Append16(record, 0x21);  // 1980-01-01
            Append32(record, crc);
            Append32(record, static_cast<std::uint32_t>(stored.size()));
            Append32(record, static_cast<std::uint32_t>(size));
            Append16(record, static_cast<std::uint32_t>(file.name.size()));
            Append16(record, 0);
        };
        // Local record: signature, version needed 20, shared fields, name, then the entry's bytes.
        Append32(out, 0x04034b50);
        Append16(out, 20);
        common(out);
        AppendText(out, file.name);
        AppendBytes(out, stored);

        // Central record: signature, versions made by and needed, shared fields, comment length,
        // disk, attributes and the local header offset noted above.
        Append32(directory, 0x02014b50);
        Append16(directory, 20);
        Append16(directory, 20);
        common(directory);
        Append16(directory, 0);  // comment
        Append16(directory, 0);  // disk
        Append16(directory, 0);  // internal attributes
        Append32(directory, 0);  // external attributes
        Append32(directory, offset);
        AppendText(directory, file.name);
    }
    // The directory starts right after the last entry's data: one stored 100-byte file named a.txt
    // gives 30 + 5 + 100 = 135.
    const std::uint64_t cdOffset = out.size();
    AppendBytes(out, directory);
    const std::uint16_t count = static_cast<std::uint16_t>(files.size());
    if (options.zip64EndRecords) {
        // ZIP64 end record: its size after the first 12 bytes (44), versions 45, disk numbers,
        // entry counts, directory size and offset; then the locator pointing back at it, with one
        // disk.
        const std::uint64_t recordOffset = out.size();
        Append32(out, 0x06064b50);
        Append64(out, 44);
        Append16(out, 45);
        Append16(out, 45);
        Append32(out, 0);
        Append32(out, 0);
        Append64(out, files.size());
        Append64(out, files.size());
        Append64(out, directory.size());
        Append64(out, cdOffset);
        Append32(out, 0x07064b50);
        Append32(out, 0);
        Append64(out, recordOffset);
        Append32(out, 1);
    }
    Append32(out, 0x06054b50);
    Append16(out, 0);
    Append16(out, 0);
    // With ZIP64 the classic fields are filled with all ones, telling a reader to take the values
    // from the ZIP64 record.
    Append16(out, options.zip64EndRecords ? 0xffff : count);
    Append16(out, options.zip64EndRecords ? 0xffff : count);
    Append32(out, options.zip64EndRecords ? 0xffffffff : static_cast<std::uint32_t>(directory.size()));
    Append32(out, options.zip64EndRecords ? 0xffffffff : static_cast<std::uint32_t>(cdOffset));
    // The comment ends the archive, so a reader searching backwards for the end record must skip
    // over it.
    Append16(out, static_cast<std::uint32_t>(options.comment.size()));
    AppendText(out, options.comment);
    return out;
}

std::vector<ZipFile> SamplePackageFiles(const ManifestFacts& facts) {
    Bytes dex(3000);
    // Byte i is i*7 + i/13 truncated to 8 bits: i = 13 gives 92, and i = 40 gives 283, stored as
    // 27.
    for (std::size_t i = 0; i < dex.size(); ++i) dex[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
    const std::string text = "Quillfern sample level data. ";
    Bytes level;
    for (int i = 0; i < 200; ++i) level.insert(level.end(), text.begin(), text.end());
    return {
        {"AndroidManifest.xml", BinaryManifest(facts), true},
        {"classes.dex", dex, false},
        {"res/raw/level1.txt", level, true},
        {"assets/readme.txt", Bytes(text.begin(), text.end()), true},
    };
}

// A file that cannot be opened yields an empty vector, the same as an empty file.
Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates any existing file; the result is false if opening or writing failed.
bool WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace qf::test
