// The client when there is no server and adb is missing or broken: a stand-in adb here is a
// shell script, so these cases stay with the POSIX build (what answers on the port and breaks
// the protocol is tested on every platform in server_reply_test.cpp). None of this needs adb.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "phone/adb_client.h"
#include "phone/private_adb_server.h"
#include "support/temp_folder.h"

namespace qf::phone {
namespace {

using namespace std::chrono_literals;

// A folder of the test's own that holds a stand-in adb: a script that writes its arguments
// beside itself and ends with a given exit code.
class StandInAdbFolder {
public:
    const std::filesystem::path& path() const { return folder_.path(); }

    void WriteAdb(int exitCode, bool executable = true) const
    {
        const auto adb = folder_ / "adb";
        std::ofstream(adb) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << (folder_ / "ran").string() << "'\nexit "
                           << exitCode << "\n";
        std::filesystem::permissions(adb, executable ? std::filesystem::perms::owner_all
                                                     : std::filesystem::perms::owner_read);
    }
    std::string Ran() const
    {
        std::ifstream in(folder_ / "ran");
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "(not run)";
    }

private:
    qf::test::TempFolder folder_;
};

struct StartCase {
    const char* name;
    bool startServer;
    enum { NoAdb, NotExecutable, Fails, StartsNothing } adb;
    Failure failure;
    bool runs;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class NoServerOnThePort : public ::testing::TestWithParam<StartCase> {};

TEST_P(NoServerOnThePort, EndsWithAClearResultAndRunsOnlyAdbStartServer)
{
    const StartCase& c = GetParam();
    StandInAdbFolder folder;
    if (c.adb == StartCase::NotExecutable) folder.WriteAdb(0, false);
    if (c.adb == StartCase::Fails) folder.WriteAdb(1);
    if (c.adb == StartCase::StartsNothing) folder.WriteAdb(0);

    ClientOptions options;
    options.port = test::FreeLoopbackPort();
    options.startServer = c.startServer;
    options.searchPath = folder.path().string();
    const auto started = std::chrono::steady_clock::now();
    const auto devices = AdbClient(options).Devices();
    EXPECT_EQ(devices.status.failure, c.failure) << Token(devices.status.failure) << ": " << devices.status.detail;
    EXPECT_TRUE(devices.value.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    if (c.failure == Failure::NoServer && c.startServer) {
        EXPECT_NE(devices.status.detail.find("adb is not installed"), std::string::npos) << devices.status.detail;
    }
    // adb is run with exactly these arguments, or not at all.
    EXPECT_EQ(folder.Ran(), c.runs ? "-P|" + std::to_string(options.port) + "|start-server|" : "(not run)");
    EXPECT_EQ(ConnectLoopback(options.port, 500ms).status.failure, Failure::NotListening);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoServerOnThePort,
    ::testing::Values(StartCase{"NoAdbInstalled", true, StartCase::NoAdb, Failure::NoServer, false},
                      StartCase{"AdbNotExecutable", true, StartCase::NotExecutable, Failure::NoServer, false},
                      StartCase{"StartingNotAllowed", false, StartCase::StartsNothing, Failure::NoServer, false},
                      StartCase{"AdbFails", true, StartCase::Fails, Failure::ServerDidNotStart, true},
                      StartCase{"AdbStartsNothing", true, StartCase::StartsNothing, Failure::ServerDidNotStart, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf::phone
