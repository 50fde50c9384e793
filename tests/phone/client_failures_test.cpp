// The client when there is no server, when adb is missing or broken, and when what answers
// on the port breaks the protocol or goes silent. None of this needs adb.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "phone/adb_client.h"
#include "phone/private_adb_server.h"

namespace qf::phone {
namespace {

using namespace std::chrono_literals;

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfern-device-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

    // A stand-in adb that writes its arguments beside itself and ends with `exitCode`.
    void WriteAdb(int exitCode, bool executable = true) const
    {
        const auto adb = path_ / "adb";
        std::ofstream(adb) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << (path_ / "ran").string() << "'\nexit "
                           << exitCode << "\n";
        std::filesystem::permissions(adb, executable ? std::filesystem::perms::owner_all
                                                     : std::filesystem::perms::owner_read);
    }
    std::string Ran() const
    {
        std::ifstream in(path_ / "ran");
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "(not run)";
    }

private:
    std::filesystem::path path_;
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
    TempFolder folder;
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

// Something on a loopback port that answers every connection with fixed bytes, then stays
// silent (reading whatever comes) or hangs up.
class ScriptedServer {
public:
    // With a `trickle` period, one more byte follows every period while the connection lasts.
    ScriptedServer(std::string reply, bool hangUp, std::chrono::milliseconds trickle = {})
        : reply_(std::move(reply)), hangUp_(hangUp), trickle_(trickle)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedServer()
    {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::uint16_t port() const { return port_; }
    int connections() const { return connections_; }
    std::string received() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void Serve()
    {
        while (!stopping_) {
            pollfd entry{listener_, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            auto nextByte = std::chrono::steady_clock::now() + trickle_;
            while (!hangUp_ && !stopping_) {
                if (trickle_.count() > 0 && std::chrono::steady_clock::now() >= nextByte) {
                    ::send(fd, "x", 1, MSG_NOSIGNAL);
                    nextByte += trickle_;
                }
                pollfd in{fd, POLLIN, 0};
                if (::poll(&in, 1, 20) <= 0) continue;
                char buffer[65536];
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                std::lock_guard lock(mutex_);
                if (received_.size() < 4096) received_.append(buffer, static_cast<std::size_t>(got));
            }
            ::close(fd);
        }
    }

    std::string reply_;
    bool hangUp_;
    std::chrono::milliseconds trickle_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

struct ReplyCase {
    const char* name;
    const char* reply;
    bool hangUp;
    Failure failure;
    const char* detail;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ServerReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ServerReply, IsReadWithinBoundsAndTime)
{
    const ReplyCase& c = GetParam();
    ScriptedServer server(c.reply, c.hangUp);
    ClientOptions options;
    options.port = server.port();
    options.startServer = false;
    options.ioTimeout = 300ms;
    const auto started = std::chrono::steady_clock::now();
    const auto devices = AdbClient(options).Devices();
    EXPECT_EQ(devices.status.failure, c.failure) << Token(devices.status.failure) << ": " << devices.status.detail;
    EXPECT_NE(devices.status.detail.find(c.detail), std::string::npos) << devices.status.detail;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerReply,
    ::testing::Values(
        ReplyCase{"EmptyList", "OKAY0000", false, Failure::None, ""},
        ReplyCase{"BadLength", "OKAYzz12", false, Failure::ProtocolError, "bad length zz12"},
        ReplyCase{"SignedLength", "OKAY-001x", false, Failure::ProtocolError, "bad length"},
        ReplyCase{"UnknownWord", "WHAT", false, Failure::ProtocolError, "unknown status word WHAT"},
        ReplyCase{"Refused", "FAIL0005hello", false, Failure::ServerRefused, "hello"},
        ReplyCase{"RefusedWithBadLength", "FAILxxxx", false, Failure::ProtocolError, "bad length"},
        ReplyCase{"ShortBody", "OKAY0010short", true, Failure::ConnectionLost, ""},
        ReplyCase{"HangsUpAtOnce", "", true, Failure::ConnectionLost, ""},
        ReplyCase{"SilentAfterOkay", "OKAY", false, Failure::TimedOut, ""},
        ReplyCase{"Silent", "", false, Failure::TimedOut, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerReply, RequestsGoOutFramedWithTheirLength)
{
    ScriptedServer server("OKAY0000", false);
    ClientOptions options;
    options.port = server.port();
    options.startServer = false;
    ASSERT_TRUE(AdbClient(options).Devices().ok());
    for (int i = 0; i < 100 && server.received().empty(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(server.received(), "000ehost:devices-l");
}

TEST(ServerReply, APackageManagerThatNeverAnswersTimesOut)
{
    // The server takes the transport and the command, then swallows the package in silence.
    ScriptedServer server("OKAYOKAY", false);
    TempFolder folder;
    const auto package = folder.path() / "game.apk";
    std::ofstream(package, std::ios::binary) << std::string(100000, 'p');
    ClientOptions options;
    options.port = server.port();
    options.startServer = false;
    options.installAnswerTimeout = 300ms;
    const Status silent = AdbClient(options).Install("127.0.0.1:5555", package);
    EXPECT_EQ(silent.failure, Failure::TimedOut) << Token(silent.failure) << ": " << silent.detail;
    EXPECT_EQ(server.received().substr(0, 24), "001dhost:transport:127.0");
}

TEST(ServerReply, APhoneThatTricklesItsModelIsCutOffAtTheDeadline)
{
    // Transport and shell taken, then one byte every 100 ms for ever.
    ScriptedServer server("OKAYOKAY", false, 100ms);
    ClientOptions options;
    options.port = server.port();
    options.startServer = false;
    options.ioTimeout = 500ms;
    const auto started = std::chrono::steady_clock::now();
    const auto model = AdbClient(options).Model("127.0.0.1:5555");
    EXPECT_EQ(model.status.failure, Failure::TimedOut) << Token(model.status.failure) << ": " << model.status.detail;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST(ServerReply, NothingIsSentForAnUnsafeSerialOrAMissingFile)
{
    ScriptedServer server("OKAYOKAY", false);
    ClientOptions options;
    options.port = server.port();
    options.startServer = false;
    TempFolder folder;
    const auto package = folder.path() / "game.apk";
    std::ofstream(package) << "pk";
    EXPECT_EQ(AdbClient(options).Install("x\nhost:kill", package).failure, Failure::InvalidArgument);
    EXPECT_EQ(AdbClient(options).Model("two words").status.failure, Failure::InvalidArgument);
    EXPECT_EQ(AdbClient(options).Install("emulator-5554", folder.path() / "missing.apk").failure,
              Failure::FileUnreadable);
    EXPECT_EQ(server.connections(), 0);
}

}  // namespace
}  // namespace qf::phone
