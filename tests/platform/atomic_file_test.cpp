// Replacing a file whole or not at all: the new bytes arrive complete, a replaced file keeps
// its permissions, and every failure (no folder, a folder in the way, a write cut short by the
// file size limit) leaves the old file as it was and no temporary file beside it.
#include "platform/win32/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace win32 {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }
    qf::test::TempFolder folder_;
};

TEST_F(AtomicFileTest, ANewFileHoldsExactlyTheBytesAndNothingElseIsLeftBeside) {
    const Bytes bytes = Pattern(70'000, 3);  // more than one write of most systems' buffers
    ASSERT_TRUE(ReplaceFileAtomically(folder_ / "picture.bmp", bytes));
    EXPECT_EQ(ReadAll(folder_ / "picture.bmp"), bytes);
    EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{"picture.bmp"});
}

TEST_F(AtomicFileTest, AnExistingFileIsReplacedWholeEvenByShorterBytes) {
    ASSERT_TRUE(WriteAll(folder_ / "frame.gif", Pattern(5000, 1)));
    const Bytes shorter = Pattern(12, 9);
    ASSERT_TRUE(ReplaceFileAtomically(folder_ / "frame.gif", shorter));
    EXPECT_EQ(ReadAll(folder_ / "frame.gif"), shorter);
    EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{"frame.gif"});
}

TEST_F(AtomicFileTest, NoBytesMakeAnEmptyFile) {
    ASSERT_TRUE(WriteAll(folder_ / "empty", Pattern(10, 1)));
    ASSERT_TRUE(ReplaceFileAtomically(folder_ / "empty", {}));
    EXPECT_EQ(fs::file_size(folder_ / "empty"), 0u);
}

#ifndef _WIN32
TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissions) {
    ASSERT_TRUE(WriteAll(folder_ / "kept", Pattern(10, 1)));
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(folder_ / "kept", mode);
    ASSERT_TRUE(ReplaceFileAtomically(folder_ / "kept", Pattern(20, 2)));
    EXPECT_EQ(fs::status(folder_ / "kept").permissions(), mode);
}

TEST_F(AtomicFileTest, ALinkStaysALinkAndTheFileItPointsToIsReplaced) {
    ASSERT_TRUE(WriteAll(folder_ / "real.gif", Pattern(10, 1)));
    fs::create_symlink("real.gif", folder_ / "link.gif");
    ASSERT_TRUE(ReplaceFileAtomically(folder_ / "link.gif", Pattern(30, 5)));
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.gif"));
    EXPECT_EQ(ReadAll(folder_ / "real.gif"), Pattern(30, 5));
    EXPECT_EQ(Names(folder_.path()), (std::vector<std::string>{"link.gif", "real.gif"}));
}
#endif

// A failure: how the folder is prepared, the target to write, and what must be there after.
struct FailureCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> prepare;  // returns the target
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

const Bytes kOld = Pattern(300, 40);
const Bytes kNew = Pattern(40'000, 90);

std::vector<FailureCase> FailureCases() {
    return {
        {"FolderDoesNotExist",
         [](const fs::path& folder) { return folder / "missing" / "folder" / "picture.gif"; }},
        {"TargetIsAFolder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "taken");
             WriteAll(folder / "taken" / "inside", kOld);
             return folder / "taken";
         }},
#ifdef _WIN32
        {"TargetIsReadOnly",
         [](const fs::path& folder) {
             WriteAll(folder / "locked.gif", kOld);
             fs::permissions(folder / "locked.gif", fs::perms::owner_write, fs::perm_options::remove);
             return folder / "locked.gif";
         }},
#endif
    };
}

class AtomicFileFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AtomicFileFailure, LeavesEverythingAsItWas) {
    qf::test::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const fs::path target = GetParam().prepare(folder.path());
    const std::vector<std::string> before = Names(folder.path());

    EXPECT_FALSE(ReplaceFileAtomically(target, kNew));
    EXPECT_EQ(Names(folder.path()), before);
    if (fs::is_regular_file(target)) {
        EXPECT_EQ(ReadAll(target), kOld);
    }
    if (fs::is_directory(target)) {
        EXPECT_EQ(ReadAll(target / "inside"), kOld);
    }
#ifdef _WIN32
    std::error_code ignored;  // a read-only file would keep the folder from being removed
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ignored);
#endif
}

INSTANTIATE_TEST_SUITE_P(Failures, AtomicFileFailure, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// The file size limit cuts a write short for real: the system writes what fits and refuses
// the rest. With SIGXFSZ ignored the refusal is an error return instead of the end of the
// process. Both are put back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool ok_ = false;
};

TEST_F(AtomicFileTest, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
    const fs::path target = folder_ / "frame.bmp";
    ASSERT_TRUE(WriteAll(target, kOld));
    bool replaced = true;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        replaced = ReplaceFileAtomically(target, kNew);
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ReadAll(target), kOld);
    EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{"frame.bmp"});
    // The same bytes go through once the limit is gone: the failure was the cut, not the data.
    EXPECT_TRUE(ReplaceFileAtomically(target, kNew));
    EXPECT_EQ(ReadAll(target), kNew);
}
#endif

}  // namespace
}  // namespace win32
