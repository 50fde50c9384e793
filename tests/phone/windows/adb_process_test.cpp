// Finding adb.exe and starting it: the folders looked in and their order, arguments that the
// system's splitter gives back whole, the only handle the program inherits, and a starter that
// fails, hangs or is missing. fake_adb.exe stands in for adb and records what it received.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "phone/adb_client.h"
#include "phone/windows/windows_test_support.h"
#include "windows_command_line.h"

namespace qf::phone {
namespace {

using namespace std::chrono_literals;
using test::BuildFolder;
using test::TempFolder;
using test::Utf8;
using test::Wide;

// What fake_adb.exe left behind. `ran` stays false when it wrote no record, and `inherited` holds
// its report on the probe handle.
struct Record {
    bool ran = false;
    DWORD pid = 0;
    std::vector<std::wstring> arguments;
    std::string inherited;
};

// The record holds the decimal process id and a newline, then each argument in UTF-8 ended by a
// NUL, then the handle report. For example, "12\nadb\0-P\0not inherited" gives pid 12, arguments
// {adb, -P} and inherited "not inherited". A missing file, or one without a newline, counts as not
// run.
Record ReadRecord(const std::filesystem::path& folder)
{
    std::ifstream in(folder / L"command-line.txt", std::ios::binary);
    Record record;
    if (!in) return record;
    // Read in binary so the NULs and any carriage returns reach the parser unchanged.
    const std::string all(std::istreambuf_iterator<char>(in), {});
    const std::size_t line = all.find('\n');
    if (line == std::string::npos) return record;
    record.ran = true;
    record.pid = static_cast<DWORD>(std::stoul(all.substr(0, line)));
    for (std::size_t start = line + 1;;) {
        const std::size_t end = all.find('\0', start);
        // No NUL is left: the rest, possibly empty, is the handle report, and the loop ends.
        if (end == std::string::npos) {
            record.inherited = all.substr(start);
            break;
        }
        record.arguments.push_back(Wide(std::string_view(all).substr(start, end - start)));
        start = end + 1;
    }
    return record;
}

// The stand-in adb, copied into `folder` as adb.exe.
std::filesystem::path PlaceAdb(const std::filesystem::path& folder)
{
    // Creates any missing parent folders, so nested names work, and overwrites an adb.exe already
    // placed there.
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(BuildFolder() / L"fake_adb.exe", folder / L"adb.exe",
                               std::filesystem::copy_options::overwrite_existing);
    return folder / L"adb.exe";
}

// An environment variable of this process, set for one test and put back after it.
class ScopedVariable {
public:
    // Asked with no buffer, GetEnvironmentVariableW returns the size including the terminating
    // null, or 0 for an absent variable. The second call returns the length without the null, so
    // the second resize drops it.
    ScopedVariable(std::wstring name, const std::wstring& value) : name_(std::move(name))
    {
        const DWORD size = ::GetEnvironmentVariableW(name_.c_str(), nullptr, 0);
        if (size > 0) {
            old_.resize(size);
            old_.resize(::GetEnvironmentVariableW(name_.c_str(), old_.data(), size));
            had_ = true;
        }
        ::SetEnvironmentVariableW(name_.c_str(), value.c_str());
    }
    // A variable that was absent before is deleted again by passing nullptr.
    ~ScopedVariable() { ::SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::wstring name_;
    std::wstring old_;
    bool had_ = false;
};

// Replaces every <T> with the test's folder, so <T>\one becomes the subfolder one of that folder.
// The cases can then name absolute folders that exist only while the test runs.
std::wstring Expand(std::wstring text, const std::filesystem::path& root)
{
    for (std::size_t at; (at = text.find(L"<T>")) != std::wstring::npos;) text.replace(at, 3, root.native());
    return text;
}

struct FindCase {
    const char* name;
    // Folders under the test's folder that hold an adb.exe ("" is the test's folder itself).
    std::vector<std::wstring> adbIn;
    // Folders under the test's folder that hold a folder named adb.exe.
    std::vector<std::wstring> folderNamedAdbIn;
    // <T> stands for the test's folder, which is also the current folder.
    std::wstring searchPath;
    // The folder of the adb found; nullptr: none.
    const wchar_t* found;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindAdbInSearchPath : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindAdbInSearchPath, TakesTheFirstAbsoluteFolderThatHoldsIt)
{
    const FindCase& c = GetParam();
    // FindAdb looks beside the running program before the search path (see
    // AnAdbBesideTheProgramComesBeforeThePath), so a stray adb.exe there would win every case.
    ASSERT_FALSE(std::filesystem::exists(BuildFolder() / L"adb.exe")) << "an adb.exe beside the tests hides the search";
    TempFolder folder;
    for (const auto& in : c.adbIn) PlaceAdb(folder.path() / in);
    for (const auto& in : c.folderNamedAdbIn) std::filesystem::create_directories(folder.path() / in / L"adb.exe");
    const std::filesystem::path before = std::filesystem::current_path();
    // With the test's folder as the current folder, relative entries such as one would reach a
    // real adb.exe, so a case that expects none shows that they are ignored. The old current
    // folder is put back before the temporary folder goes out of scope.
    std::filesystem::current_path(folder.path());
    const auto found = FindAdb({}, Utf8(Expand(c.searchPath, folder.path())));
    std::filesystem::current_path(before);
    if (c.found) {
        EXPECT_EQ(found, folder.path() / c.found / L"adb.exe");
    } else {
        EXPECT_EQ(found, std::filesystem::path{});
    }
}

// Entries are separated by semicolons. A quoted entry may hold spaces, and empty entries, leading
// or trailing, are passed over. The name outside the code page needs the UTF-8 search string
// turned back into wide characters intact.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindAdbInSearchPath,
    ::testing::Values(
        FindCase{"FirstOfTwo", {L"one", L"two"}, {}, L"<T>\\missing;<T>\\one;<T>\\two", L"one"},
        FindCase{"FoldersWithoutItAreSkipped", {L"two"}, {}, L"<T>\\one;<T>\\two", L"two"},
        FindCase{"QuotedFolderWithSpaces", {L"platform tools"}, {}, L"\"<T>\\platform tools\";", L"platform tools"},
        FindCase{"FolderNameOutsideTheCodePage", {L"T\u00e9l\u00e9phone \u30c4\u30fc\u30eb"}, {},
                 L"<T>\\T\u00e9l\u00e9phone \u30c4\u30fc\u30eb", L"T\u00e9l\u00e9phone \u30c4\u30fc\u30eb"},
        FindCase{"EmptyEntries", {L"one"}, {}, L";;<T>\\one;", L"one"},
        FindCase{"RelativeEntriesAndTheCurrentFolderNeverCount", {L"", L"one"}, {}, L".;one;.\\one", nullptr},
        FindCase{"AFolderNamedAdbExeIsNoProgram", {L"two"}, {L"one"}, L"<T>\\one;<T>\\two", L"two"},
        FindCase{"Nowhere", {}, {}, L"<T>\\one", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty search string means the process's own PATH. Its first folder does not exist and must be
// passed over rather than end the search.
TEST(FindAdb, LooksInThePathOfTheProcessWhenGivenNoFolders)
{
    TempFolder folder;
    PlaceAdb(folder.path() / L"tools");
    ScopedVariable path(L"PATH", (folder.path() / L"none").native() + L";" + (folder.path() / L"tools").native());
    EXPECT_EQ(FindAdb({}, ""), folder.path() / L"tools" / L"adb.exe");
}

TEST(FindAdb, AGivenProgramIsTakenAsItIsOrNotAtAll)
{
    TempFolder folder;
    PlaceAdb(folder.path() / L"tools");
    const auto chosen = PlaceAdb(folder.path() / L"my adb");
    const std::string search = Utf8((folder.path() / L"tools").native());
    // A given program that exists wins over the search path, which also holds one. A given program
    // that is missing gives an empty path instead of falling back to the search.
    EXPECT_EQ(FindAdb(chosen, search), chosen);
    EXPECT_EQ(FindAdb(folder.path() / L"gone" / L"adb.exe", search), std::filesystem::path{});
}

TEST(FindAdb, AnAdbBesideTheProgramComesBeforeThePath)
{
    TempFolder folder;
    const auto program = folder.path() / L"Quillfern Games";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(BuildFolder() / L"find_adb_probe.exe", program / L"find_adb_probe.exe");
    PlaceAdb(folder.path() / L"tools");
    const auto answer = folder.path() / L"answer.txt";
    // The probe runs as its own program from a folder with a space, so FindAdb inside it sees that
    // folder as the program's. The old answer is removed first so a stale file cannot pass the
    // second ask, and a failed run yields a path that no expectation matches.
    const auto ask = [&] {
        std::filesystem::remove(answer);
        const long exitCode = test::RunAndWait(
            program / L"find_adb_probe.exe",
            CommandLine({(program / L"find_adb_probe.exe").native(), answer.native(), (folder.path() / L"tools").native()}));
        std::ifstream in(answer, std::ios::binary);
        return exitCode == 0 && in ? std::filesystem::path(Wide(std::string(std::istreambuf_iterator<char>(in), {})))
                                   : std::filesystem::path(L"(no answer)");
    };
    EXPECT_EQ(ask(), folder.path() / L"tools" / L"adb.exe");
    PlaceAdb(program);
    EXPECT_EQ(ask(), program / L"adb.exe");
}

// Arguments through the command line and the system's splitter, back as they were.
struct QuotingCase {
    const char* name;
    const wchar_t* argument;
};

void PrintTo(const QuotingCase& c, std::ostream* os) { *os << c.name; }

class CommandLineArgument : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(CommandLineArgument, ComesBackWhole)
{
    TempFolder folder;
    // Placing adb under a folder with a space makes its own path need quotes too. The trailing
    // "after" shows that the argument neither swallowed the next one nor split in two.
    const auto adb = PlaceAdb(folder.path() / L"with space");
    const std::wstring argument = GetParam().argument;
    ASSERT_EQ(test::RunAndWait(adb, CommandLine({adb.native(), argument, L"after"})), 0);
    const Record record = ReadRecord(adb.parent_path());
    ASSERT_TRUE(record.ran);
    EXPECT_EQ(record.arguments, (std::vector<std::wstring>{adb.native(), argument, L"after"}))
        << Utf8(CommandLine({adb.native(), argument, L"after"}));
}

// The system's splitter takes backslashes literally except in a run before a quote, where each
// pair becomes one and an odd one escapes the quote. A trailing backslash inside quotes must
// therefore be doubled, or it would escape the closing quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineArgument,
    ::testing::Values(QuotingCase{"Plain", L"start-server"}, QuotingCase{"Empty", L""},
                      QuotingCase{"Spaces", L"two  spaces"}, QuotingCase{"Tab", L"a\tb"},
                      QuotingCase{"Quote", L"say \"hi\""}, QuotingCase{"QuoteAlone", L"\""},
                      QuotingCase{"BackslashesInside", L"C:\\Program Files\\a\\\\b"},
                      QuotingCase{"TrailingBackslashWithSpace", L"C:\\my folder\\"},
                      QuotingCase{"TrailingBackslashes", L"\\\\server\\share\\\\"},
                      QuotingCase{"BackslashesBeforeAQuote", L"a\\\\\"b c"},
                      QuotingCase{"OutsideTheCodePage", L"\u30c4 \u00e9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineArgument, NeedsNoQuotesStaysAsItIs)
{
    EXPECT_EQ(QuoteArgument(L"-P"), L"-P");
    EXPECT_EQ(QuoteArgument(L"C:\\tools\\adb.exe"), L"C:\\tools\\adb.exe");
    // Arguments without spaces stay bare, even with backslashes. The empty one becomes two quotes
    // so that the splitter still counts it.
    EXPECT_EQ(CommandLine({L"a b", L"", L"c"}), L"\"a b\" \"\" c");
}

TEST(StartServer, RunsAdbWithItsArgumentsWhole)
{
    TempFolder folder;
    // A folder with spaces and parentheses. StartServer must pass -P, the port and start-server as
    // separate whole arguments.
    const auto adb = PlaceAdb(folder.path() / L"platform tools (x86)");
    const Status started = StartServer(adb, 41999, 10s);
    EXPECT_TRUE(started.ok()) << Token(started.failure) << ": " << started.detail;
    const Record record = ReadRecord(adb.parent_path());
    EXPECT_EQ(record.arguments, (std::vector<std::wstring>{adb.native(), L"-P", L"41999", L"start-server"}));
}

TEST(StartServer, GivesAdbNoHandleOfOursButNul)
{
    TempFolder folder;
    const auto adb = PlaceAdb(folder.path());
    // An inheritable handle whose value fake adb receives through the environment. It reports "not
    // inherited" when that value is no open handle in its own process.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE file = ::CreateFileW((folder.path() / L"inheritance-probe").c_str(), GENERIC_WRITE, 0, &inheritable,
                                      CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ScopedVariable probe(L"FAKE_ADB_PROBE_HANDLE", std::to_wstring(reinterpret_cast<std::intptr_t>(file)));
    const Status started = StartServer(adb, 41999, 10s);
    ::CloseHandle(file);
    EXPECT_TRUE(started.ok()) << Token(started.failure) << ": " << started.detail;
    EXPECT_EQ(ReadRecord(folder.path()).inherited, "not inherited");
}

// If `present` is false, no adb.exe is at the path. exitCode and sleepMs reach fake adb through
// FAKE_ADB_EXIT and FAKE_ADB_SLEEP_MS, and `detail` must occur in the status detail.
struct StartFailureCase {
    const char* name;
    bool present;
    int exitCode;
    int sleepMs;
    const char* detail;
};

void PrintTo(const StartFailureCase& c, std::ostream* os) { *os << c.name; }

class StartServerFailure : public ::testing::TestWithParam<StartFailureCase> {};

TEST_P(StartServerFailure, IsReportedWithinItsTime)
{
    const StartFailureCase& c = GetParam();
    TempFolder folder;
    const auto adb = c.present ? PlaceAdb(folder.path()) : folder.path() / L"adb.exe";
    ScopedVariable exitCode(L"FAKE_ADB_EXIT", std::to_wstring(c.exitCode));
    ScopedVariable sleep(L"FAKE_ADB_SLEEP_MS", std::to_wstring(c.sleepMs));
    const auto begun = std::chrono::steady_clock::now();
    // A 1500 ms limit against a 60000 ms sleep: only StartServer's own limit can end the hanging
    // case, well inside the 8 s bound.
    const Status started = StartServer(adb, 41999, 1500ms);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 8s);
    EXPECT_EQ(started.failure, Failure::ServerDidNotStart) << Token(started.failure) << ": " << started.detail;
    EXPECT_NE(started.detail.find(c.detail), std::string::npos) << started.detail;
    const Record record = ReadRecord(folder.path());
    EXPECT_EQ(record.ran, c.present);
    if (record.ran) {
        // Whatever it did, the starter is gone when StartServer returns.
        const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, record.pid);
        // OpenProcess fails once the process is wholly gone, which needs no check. A handle that
        // opens must be signalled, since WaitForSingleObject with no wait returns WAIT_OBJECT_0
        // only for a process that has ended.
        if (process) {
            EXPECT_EQ(::WaitForSingleObject(process, 0), WAIT_OBJECT_0) << "adb start-server still runs";
            ::CloseHandle(process);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartServerFailure,
    ::testing::Values(StartFailureCase{"EndsWithAnError", true, 3, 0, "failed (exit code 3)"},
                      StartFailureCase{"HangsPastItsTime", true, 0, 60000, "did not finish in time"},
                      StartFailureCase{"IsMissing", false, 0, 0, "cannot run"}),
    [](const auto& info) { return std::string(info.param.name); });

// `adbExit` is what fake adb returns if it runs. `failure` is what Devices must end with.
struct NoServerCase {
    const char* name;
    bool startServer;
    bool adbPresent;
    int adbExit;
    Failure failure;
};

void PrintTo(const NoServerCase& c, std::ostream* os) { *os << c.name; }

class NoServerOnThePort : public ::testing::TestWithParam<NoServerCase> {};

TEST_P(NoServerOnThePort, EndsWithAClearResultAndRunsOnlyAdbStartServer)
{
    const NoServerCase& c = GetParam();
    TempFolder folder;
    if (c.adbPresent) PlaceAdb(folder.path());
    ScopedVariable exitCode(L"FAKE_ADB_EXIT", std::to_wstring(c.adbExit));
    ClientOptions options;
    // A port from FreeLoopbackPort and a search path of only the test's folder, so the fake adb is
    // the only one Devices can find and run.
    options.port = test::FreeLoopbackPort();
    options.startServer = c.startServer;
    options.searchPath = Utf8(folder.path().native());
    const auto begun = std::chrono::steady_clock::now();
    const auto devices = AdbClient(options).Devices();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 10s);
    EXPECT_EQ(devices.status.failure, c.failure) << Token(devices.status.failure) << ": " << devices.status.detail;
    const Record record = ReadRecord(folder.path());
    if (c.adbPresent && c.startServer) {
        EXPECT_EQ(record.arguments, (std::vector<std::wstring>{(folder.path() / L"adb.exe").native(), L"-P",
                                                               std::to_wstring(options.port), L"start-server"}));
    } else {
        EXPECT_FALSE(record.ran);
    }
}

// In AdbStartsNothing, fake adb exits 0, yet nothing listens on the port afterwards. That must
// still count as a server that did not start, not as no server.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoServerOnThePort,
    ::testing::Values(NoServerCase{"NoAdbInstalled", true, false, 0, Failure::NoServer},
                      NoServerCase{"StartingNotAllowed", false, true, 0, Failure::NoServer},
                      NoServerCase{"AdbFails", true, true, 1, Failure::ServerDidNotStart},
                      NoServerCase{"AdbStartsNothing", true, true, 0, Failure::ServerDidNotStart}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf::phone
