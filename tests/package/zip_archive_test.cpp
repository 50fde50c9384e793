// The ZIP reader on archives written by the tests: the structure read back, ZIP64 end
// records, and the faults a hostile or damaged file brings, each refused for its reason.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "package/apk_writer.h"
#include "package/byte_source.h"
#include "package/zip_archive.h"
#include "package/zip_entry_reader.h"

namespace qf {
namespace {

using package::Reason;
using test::Bytes;

// Builds archives in memory with test::WriteZip and reads them back through ReadZip into a
// ZipLayout. Entry data is read with ReadEntryToMemory, or streamed through ReadEntry. The fault
// table starts from the sample package written without a comment and patches single fields at
// their standard offsets in the end record, the central headers and the local headers. Each fault
// is then expected to fail with its own Reason. Separate tests cover unsafe entry names, a name
// stored twice and damaged entry data.
TEST(ZipArchive, ReadsEntriesAndTheirDataBack) {
    const auto files = test::SamplePackageFiles();
    // The same files are written once with the classic end record and once with ZIP64 end records,
    // and both must read back the same.
    for (bool zip64 : {false, true}) {
        SCOPED_TRACE(zip64 ? "ZIP64 end records" : "classic end record");
        // A non-empty comment means the end record no longer sits in the file's last 22 bytes.
        const Bytes bytes = test::WriteZip(files, {.zip64EndRecords = zip64, .comment = "hi"});
        package::MemorySource source(bytes);
        package::ZipLayout layout;
        ASSERT_TRUE(package::ReadZip(source, layout).ok());
        ASSERT_EQ(layout.entries.size(), files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(layout.entries[i].name, files[i].name);
            Bytes data;
            ASSERT_TRUE(package::ReadEntryToMemory(source, layout.entries[i], 1 << 20, data).ok());
            EXPECT_EQ(data, files[i].data);
        }
    }
}

TEST(ZipArchive, EntryNamesThatLeaveThePackageAreRefused) {
    struct Name {
        const char* name;
        bool safe;
    };
    // Refused names include a ".." segment, a leading slash, a drive letter, backslashes, an empty
    // segment and the empty name. ".." inside one segment ("a..b") is accepted, and so is a
    // trailing slash.
    const Name names[] = {
        {"AndroidManifest.xml", true}, {"res/raw/a..b.txt", true}, {"lib/arm64-v8a/", true},
        {"../evil.so", false},         {"lib/../../evil.so", false}, {"lib/..", false},
        {"/system/evil.so", false},    {"C:/evil.so", false},       {"lib\\..\\evil.so", false},
        {"lib//evil.so", false},       {"", false},
    };
    for (const Name& n : names) {
        EXPECT_EQ(package::IsSafeEntryName(n.name), n.safe) << n.name;
    }
}

// damage edits the sample bytes in place; reason is the refusal ReadZip must return afterwards.
struct Fault {
    const char* what;
    std::function<void(Bytes&)> damage;
    Reason reason;
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.what;
}

class ZipFault : public ::testing::TestWithParam<Fault> {};

// Offsets below are those of the sample package written without a comment: the end record is
// the last 22 bytes, the first central header starts where the end record says.
std::size_t Eocd(const Bytes& b) { return b.size() - 22; }
// Offset 16 of the end record holds the central directory's offset from the file start.
std::size_t FirstCentral(const Bytes& b) { return test::GetU32(b, Eocd(b) + 16); }

TEST_P(ZipFault, IsRefusedForItsReason) {
    Bytes bytes = test::WriteZip(test::SamplePackageFiles());
    // The damage is applied before MemorySource wraps the bytes, so the reader only ever sees the
    // altered archive.
    GetParam().damage(bytes);
    package::MemorySource source(bytes);
    package::ZipLayout layout;
    const package::Status status = package::ReadZip(source, layout);
    EXPECT_EQ(package::Token(status.reason), package::Token(GetParam().reason)) << status.detail;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZipFault,
    ::testing::Values(
        Fault{"empty", [](Bytes& b) { b.clear(); }, Reason::NotAnArchive},
        Fault{"no end record", [](Bytes& b) { b.resize(b.size() - 22); }, Reason::NotAnArchive},
        Fault{"central directory offset past the end",
              [](Bytes& b) { test::PutU32(b, Eocd(b) + 16, 0x7fffffff); }, Reason::DamagedArchive},
        Fault{"central directory size too small",
              [](Bytes& b) { test::PutU32(b, Eocd(b) + 12, test::GetU32(b, Eocd(b) + 12) - 1); },
              Reason::DamagedArchive},
        Fault{"more entries than fit",
              [](Bytes& b) {
                  // Both entry counts, offset 8 for this disk and offset 10 in total, are set to
                  // 900. They therefore agree with each other, and only the directory's size is
                  // left to contradict them.
                  test::PutU16(b, Eocd(b) + 8, 900);
                  test::PutU16(b, Eocd(b) + 10, 900);
              },
              Reason::DamagedArchive},
        Fault{"multi-disk", [](Bytes& b) { test::PutU16(b, Eocd(b) + 4, 1); }, Reason::DamagedArchive},
        Fault{"local header offset past the entries",
              [](Bytes& b) { test::PutU32(b, FirstCentral(b) + 42, FirstCentral(b) - 10); },
              Reason::DamagedArchive},
        Fault{"compressed size past the entries",
              [](Bytes& b) { test::PutU32(b, FirstCentral(b) + 20, 0x00ffffff); },
              Reason::DamagedArchive},
        Fault{"local name differs", [](Bytes& b) { b[30] = 'a'; }, Reason::DamagedArchive},
        Fault{"encrypted entry",
              [](Bytes& b) {
                  // Bit 0 of the general purpose flags marks encryption. It is set in the local
                  // header at offset 6 and in the central header at offset 8 so the two headers
                  // agree.
                  b[6] |= 1;
                  b[FirstCentral(b) + 8] |= 1;
              },
              Reason::DamagedArchive},
        Fault{"unknown method",
              [](Bytes& b) {
                  // The method field is set to 12 in the local header (offset 8) and in the
                  // central header (offset 10), so only the method's value is at fault.
                  test::PutU16(b, 8, 12);
                  test::PutU16(b, FirstCentral(b) + 10, 12);
              },
              Reason::DamagedArchive},
        Fault{"claims a bomb's expansion",
              [](Bytes& b) { test::PutU32(b, FirstCentral(b) + 24, 0xfffffff0); },
              Reason::SuspiciousCompression},
        Fault{"two entries share a local header",
              [](Bytes& b) {
                  // A central header is 46 fixed bytes plus the name, whose length is at offset
                  // 28. This finds the second header, provided the first has no extra field or
                  // comment.
                  const std::size_t first = FirstCentral(b);
                  const std::size_t second = first + 46 + test::GetU16(b, first + 28);
                  // Offset 42 holds the local header offset; 0 points the second entry at the
                  // first entry's local header.
                  test::PutU32(b, second + 42, 0);
              },
              Reason::DamagedArchive}),
    [](const auto& info) {
        // Non-alphanumeric characters become underscores, so "no end record" names the case
        // no_end_record.
        std::string name = info.param.what;
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The reader must refuse the archive, and its detail text must say that a name appears "twice".
TEST(ZipArchive, ANameTwiceIsRefused) {
    // Which of the two a phone would install is anybody's guess; a signature covers one.
    const Bytes bytes = test::WriteZip({{"classes.dex", Bytes(10, 1), false},
                                        {"classes.dex", Bytes(10, 2), false}});
    package::MemorySource source(bytes);
    package::ZipLayout layout;
    const package::Status status = package::ReadZip(source, layout);
    EXPECT_EQ(status.reason, Reason::DamagedArchive);
    EXPECT_NE(status.detail.find("twice"), std::string::npos) << status.detail;
}

TEST(ZipEntryReader, DamagedDataIsRefusedBeforeItIsTrusted) {
    // The true flag stores the entry compressed, which is what gives damage case 2 a deflate
    // stream to break.
    std::vector<test::ZipFile> files{{"a.txt", Bytes(5000, 'x'), true}};
    for (int damage = 0; damage < 3; ++damage) {
        SCOPED_TRACE(damage);
        Bytes bytes = test::WriteZip(files);
        package::MemorySource unchanged(bytes);
        package::ZipLayout layout;
        // The layout comes from the intact bytes, so damage 0 and 1 change only the copied entry
        // record, not the archive.
        ASSERT_TRUE(package::ReadZip(unchanged, layout).ok());
        package::ZipEntry entry = layout.entries[0];
        if (damage == 0) entry.crc32 ^= 1;                 // CRC-32 differs
        // With the declared size one byte short, the stream decompresses to one byte more than the
        // entry claims.
        if (damage == 1) entry.uncompressedSize -= 1;      // more data than declared
        if (damage == 2) bytes[entry.dataOffset + 2] ^= 0xff;  // the deflate stream broken
        package::MemorySource source(bytes);
        std::uint64_t delivered = 0;
        const package::Status status = package::ReadEntry(
            source, entry, [&delivered](std::span<const std::uint8_t> piece) { delivered += piece.size(); });
        EXPECT_EQ(status.reason, Reason::DamagedArchive) << status.detail;
        // Even when the stream holds more data, no more than the declared size may reach the
        // callback before the refusal.
        EXPECT_LE(delivered, entry.uncompressedSize);
    }
}

}  // namespace
}  // namespace qf
