// The Winsock stream and the client above it against a loopback listener of the test's own
// that answers with fixed bytes and then keeps silent, hangs up, resets the connection or
// stops reading: refusals, stalls and losses end as the same failures as on other systems,
// each within its time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "phone/adb_client.h"
#include "phone/windows/windows_test_support.h"

namespace qf::phone {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class After { Silent, HangUp, Reset, NeverRead, UrgentByteThenSilent };

class ScriptedListener {
public:
    ScriptedListener(std::string reply, After after) : reply_(std::move(reply)), after_(after)
    {
        test::StartWinsockForTests();
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedListener()
    {
        stopping_ = true;
        thread_.join();
        ::closesocket(listener_);
    }
    std::uint16_t port() const { return port_; }
    int connections() const { return connections_; }
    std::string received() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    static bool Readable(SOCKET socket)
    {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(socket, &ready);
        timeval wait{0, 20000};
        return ::select(0, &ready, nullptr, nullptr, &wait) > 0;
    }

    void Serve()
    {
        while (!stopping_) {
            if (!Readable(listener_)) continue;
            const SOCKET connection = ::accept(listener_, nullptr, nullptr);
            if (connection == INVALID_SOCKET) continue;
            if (!reply_.empty()) ::send(connection, reply_.data(), static_cast<int>(reply_.size()), 0);
            ++connections_;
            if (after_ == After::UrgentByteThenSilent) ::send(connection, "!", 1, MSG_OOB);
            if (after_ == After::Reset) {
                const linger abort{1, 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
            }
            while (!stopping_ && (after_ == After::Silent || after_ == After::UrgentByteThenSilent || after_ == After::NeverRead)) {
                if (after_ == After::NeverRead) {
                    std::this_thread::sleep_for(20ms);
                    continue;
                }
                if (!Readable(connection)) continue;
                char buffer[65536];
                const int got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                std::lock_guard lock(mutex_);
                if (received_.size() < 4096) received_.append(buffer, static_cast<std::size_t>(got));
            }
            ::closesocket(connection);
        }
    }

    std::string reply_;
    After after_;
    SOCKET listener_ = INVALID_SOCKET;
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
    After after;
    Failure failure;
    const char* detail;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ServerReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ServerReply, IsReadWithinBoundsAndTime)
{
    const ReplyCase& c = GetParam();
    ScriptedListener server(c.reply, c.after);
    ClientOptions options;
    options.port = server.port();
    options.startServer = false;
    options.ioTimeout = 300ms;
    const auto begun = Clock::now();
    const auto devices = AdbClient(options).Devices();
    EXPECT_EQ(devices.status.failure, c.failure) << Token(devices.status.failure) << ": " << devices.status.detail;
    EXPECT_NE(devices.status.detail.find(c.detail), std::string::npos) << devices.status.detail;
    EXPECT_LT(Clock::now() - begun, 5s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerReply,
    ::testing::Values(
        ReplyCase{"EmptyList", "OKAY0000", After::HangUp, Failure::None, ""},
        ReplyCase{"Refused", "FAIL0005hello", After::Silent, Failure::ServerRefused, "hello"},
        ReplyCase{"UnknownWord", "WHAT", After::Silent, Failure::ProtocolError, "unknown status word WHAT"},
        ReplyCase{"ClosedMidAnswer", "OKAY0010short", After::HangUp, Failure::ConnectionLost, "closed"},
        ReplyCase{"ResetMidAnswer", "OKAY0010short", After::Reset, Failure::ConnectionLost, ""},
        ReplyCase{"HangsUpAtOnce", "", After::HangUp, Failure::ConnectionLost, ""},
        ReplyCase{"SilentAfterOkay", "OKAY", After::Silent, Failure::TimedOut, ""},
        ReplyCase{"Silent", "", After::Silent, Failure::TimedOut, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerReply, TheDeviceListIsReadWhole)
{
    const std::string list = "127.0.0.1:5555 device product:p model:Pixel_7 transport_id:3\n";
    char length[5];
    std::snprintf(length, sizeof length, "%04x", static_cast<unsigned>(list.size()));
    ScriptedListener server("OKAY" + std::string(length) + list, After::Silent);
    ClientOptions options;
    options.port = server.port();
    options.startServer = false;
    const auto devices = AdbClient(options).Devices();
    ASSERT_TRUE(devices.ok()) << devices.status.detail;
    ASSERT_EQ(devices.value.size(), 1u);
    EXPECT_EQ(devices.value[0].serial, "127.0.0.1:5555");
    EXPECT_EQ(devices.value[0].model, "Pixel_7");
    for (int i = 0; i < 100 && server.received().empty(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(server.received(), "000ehost:devices-l");
}

TEST(WinsockStream, ARefusedConnectionIsNotListeningAtOnce)
{
    const auto begun = Clock::now();
    const auto connected = ConnectLoopback(test::FreeLoopbackPort(), 5s);
    EXPECT_EQ(connected.status.failure, Failure::NotListening) << connected.status.detail;
    EXPECT_LT(Clock::now() - begun, 1s);
}

TEST(WinsockStream, AnOrderlyCloseReadsAsNoBytesAfterTheLastOnes)
{
    ScriptedListener server("ab", After::HangUp);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    std::string seen;
    char buffer[16];
    for (;;) {
        std::size_t got = 99;
        const Status read = connected.value->ReadSome(buffer, got, 2s);
        ASSERT_TRUE(read.ok()) << read.detail;
        if (got == 0) break;
        seen.append(buffer, got);
    }
    EXPECT_EQ(seen, "ab");
}

TEST(WinsockStream, AReadWaitsItsTimeOutAndNoLonger)
{
    ScriptedListener server("", After::Silent);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    char buffer[16];
    std::size_t got = 99;
    const auto begun = Clock::now();
    const Status read = connected.value->ReadSome(buffer, got, 300ms);
    const auto waited = Clock::now() - begun;
    EXPECT_EQ(read.failure, Failure::TimedOut) << read.detail;
    EXPECT_EQ(got, 0u);
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 3s);
}

TEST(WinsockStream, AnUrgentByteDoesNotStretchAWait)
{
    // Out-of-band data is no answer: the read still ends at its time-out. Windows' select flags
    // such a byte as an exception; Wine 8's does not, so there this case passes either way.
    ScriptedListener server("", After::UrgentByteThenSilent);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    for (int i = 0; i < 200 && server.connections() == 0; ++i) std::this_thread::sleep_for(10ms);
    char buffer[16];
    std::size_t got = 99;
    const auto begun = Clock::now();
    const Status read = connected.value->ReadSome(buffer, got, 300ms);
    EXPECT_EQ(read.failure, Failure::TimedOut) << read.detail;
    EXPECT_LT(Clock::now() - begun, 3s);
}

TEST(WinsockStream, AWriteThatThePeerNeverTakesTimesOut)
{
    ScriptedListener server("", After::NeverRead);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    const std::vector<char> bytes(64 << 20, 'p');
    const auto begun = Clock::now();
    const Status written = connected.value->WriteAll(bytes, 300ms);
    EXPECT_EQ(written.failure, Failure::TimedOut) << written.detail;
    EXPECT_LT(Clock::now() - begun, 10s);
}

TEST(WinsockStream, AWriteToAPeerThatResetIsLost)
{
    ScriptedListener server("", After::Reset);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    for (int i = 0; i < 200 && server.connections() == 0; ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);
    const std::vector<char> bytes(1 << 20, 'p');
    Status written;
    for (int i = 0; i < 8 && written.ok(); ++i) written = connected.value->WriteAll(bytes, 2s);
    EXPECT_EQ(written.failure, Failure::ConnectionLost) << written.detail;
}

}  // namespace
}  // namespace qf::phone
