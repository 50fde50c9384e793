// What only Winsock has to get right under the client: its select flags an urgent byte as an
// exception, which the stream must not take for an answer. The stream's other cases run on
// every platform (tests/phone/loopback_stream_test.cpp).
#include <gtest/gtest.h>

#include <chrono>

#include "phone/scripted_listener.h"
#include "phone/stream.h"

namespace qf::phone {
namespace {

using namespace std::chrono_literals;
using test::AfterReply;
using test::ScriptedListener;
using Clock = std::chrono::steady_clock;

TEST(WinsockStream, AnUrgentByteDoesNotStretchAWait)
{
    // Out-of-band data is no answer: the read still ends at its time-out. Windows' select flags
    // such a byte as an exception; Wine 8's does not, so there this case passes either way.
    ScriptedListener server("", AfterReply::UrgentByteThenSilent);
    auto connected = ConnectLoopback(server.port(), 2s);
    ASSERT_TRUE(connected.ok()) << connected.status.detail;
    server.WaitForConnection();
    char buffer[16];
    std::size_t got = 99;
    const auto begun = Clock::now();
    const Status read = connected.value->ReadSome(buffer, got, 300ms);
    EXPECT_EQ(read.failure, Failure::TimedOut) << read.detail;
    EXPECT_LT(Clock::now() - begun, 3s);
}

}  // namespace
}  // namespace qf::phone
