// The loopback stream under the client, on each platform's sockets: a refused connection, an
// orderly close, a silent peer, a peer that stops reading and one that resets all end as the
// stream promises, each within its time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "phone/scripted_listener.h"
#include "phone/stream.h"
#ifdef _WIN32
#include "phone/windows/windows_test_support.h"
#else
#include "phone/private_adb_server.h"
#endif

namespace qf::phone {
namespace {

using namespace std::chrono_literals;
using test::AfterReply;
using test::ScriptedListener;
using Clock = std::chrono::steady_clock;

TEST(LoopbackStream, ARefusedConnectionIsNotListeningAtOnce)
{
    const auto begun = Clock::now();
    const auto connected = ConnectLoopback(test::FreeLoopbackPort(), 5s);
    EXPECT_EQ(connected.status.failure, Failure::NotListening) << connected.status.detail;
    // A refused connect must fail long before the 5 s it was given.
    EXPECT_LT(Clock::now() - begun, 1s);
}

TEST(LoopbackStream, AnOrderlyCloseReadsAsNoBytesAfterTheLastOnes)
{
    ScriptedListener server("ab", AfterReply::HangUp);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    std::string seen;
    char buffer[16];
    for (;;) {
        // got starts non-zero, so the loop ends only when ReadSome itself reports zero bytes.
        std::size_t got = 99;
        const Status read = connected.value->ReadSome(buffer, got, 2s);
        ASSERT_TRUE(read.ok()) << read.detail;
        // Zero bytes with an ok status is how the stream reports an orderly close.
        if (got == 0) break;
        seen.append(buffer, got);
    }
    EXPECT_EQ(seen, "ab");
}

TEST(LoopbackStream, AReadWaitsItsTimeOutAndNoLonger)
{
    ScriptedListener server("", AfterReply::Silent);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    char buffer[16];
    std::size_t got = 99;
    const auto begun = Clock::now();
    const Status read = connected.value->ReadSome(buffer, got, 300ms);
    const auto waited = Clock::now() - begun;
    EXPECT_EQ(read.failure, Failure::TimedOut) << read.detail;
    EXPECT_EQ(got, 0u);
    // The read must really have waited, with some margin below the 300 ms asked for.
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 3s);
}

TEST(LoopbackStream, AWriteThatThePeerNeverTakesTimesOut)
{
    ScriptedListener server("", AfterReply::NeverRead);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    // Far more than the socket buffers of both ends hold.
    const std::vector<char> bytes(64 << 20, 'p');
    const auto begun = Clock::now();
    const Status written = connected.value->WriteAll(bytes, 300ms);
    EXPECT_EQ(written.failure, Failure::TimedOut) << written.detail;
    EXPECT_LT(Clock::now() - begun, 10s);
}

TEST(LoopbackStream, AWriteToAPeerThatResetIsLost)
{
    ScriptedListener server("", AfterReply::Reset);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    server.WaitForConnection();
    // Gives the listener time to reset the connection before the first write.
    std::this_thread::sleep_for(100ms);
    const std::vector<char> bytes(1 << 20, 'p');
    Status written;
    // The first writes can land in the socket buffer before the reset is noticed, so up to eight 1
    // MiB writes go out until one fails.
    for (int i = 0; i < 8 && written.ok(); ++i) written = connected.value->WriteAll(bytes, 2s);
    EXPECT_EQ(written.failure, Failure::ConnectionLost) << written.detail;
}

}  // namespace
}  // namespace qf::phone
