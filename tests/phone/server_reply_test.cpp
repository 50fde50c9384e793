// The client against something on its port that answers with fixed bytes and then breaks the
// protocol, goes silent, hangs up or resets: every such reply ends as a clear failure within
// its time-out, on every platform the client is built for. None of this needs adb.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "phone/adb_client.h"
#include "phone/scripted_listener.h"
#include "support/temp_folder.h"

namespace qf::phone {
namespace {

using namespace std::chrono_literals;
using test::AfterReply;
using test::ScriptedListener;
using Clock = std::chrono::steady_clock;

// Points the client at the listener's loopback port and forbids it to start a server, so a broken
// or missing answer can only end as the failure a case expects, never as an attempt to run adb.
ClientOptions OptionsFor(const ScriptedListener& server)
{
    ClientOptions options;
    options.port = server.port();
    options.startServer = false;
    return options;
}

// One scripted server: `reply` goes out as raw bytes, `after` is what the listener does next, and
// `detail` must occur somewhere in the status detail. An empty `detail` is found at position 0 of
// any string, so it checks nothing.
struct ReplyCase {
    const char* name;
    const char* reply;
    AfterReply after;
    Failure failure;
    const char* detail;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ServerReply : public ::testing::TestWithParam<ReplyCase> {};

// The 300 ms time-out bounds every read. The 5 s ceiling catches a client that waits for the peer
// to close or tries again, since in the Silent cases the listener reads on and never closes by
// itself.
TEST_P(ServerReply, IsReadWithinBoundsAndTime)
{
    const ReplyCase& c = GetParam();
    ScriptedListener server(c.reply, c.after);
    ClientOptions options = OptionsFor(server);
    options.ioTimeout = 300ms;
    const auto begun = Clock::now();
    const auto devices = AdbClient(options).Devices();
    EXPECT_EQ(devices.status.failure, c.failure) << Token(devices.status.failure) << ": " << devices.status.detail;
    EXPECT_NE(devices.status.detail.find(c.detail), std::string::npos) << devices.status.detail;
    EXPECT_LT(Clock::now() - begun, 5s);
}

// In OKAY0010short the length 0x0010 promises 16 bytes, but only the 5 of "short" come, so the
// answer must end as a lost connection. FAIL0005hello carries a 5-byte message that has to reach
// the detail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerReply,
    ::testing::Values(
        // The list's length says where the answer ends: the client neither waits for the close
        // nor takes a close right after the list for a loss.
        ReplyCase{"EmptyList", "OKAY0000", AfterReply::Silent, Failure::None, ""},
        ReplyCase{"EmptyListThenClosed", "OKAY0000", AfterReply::HangUp, Failure::None, ""},
        ReplyCase{"BadLength", "OKAYzz12", AfterReply::Silent, Failure::ProtocolError, "bad length zz12"},
        ReplyCase{"SignedLength", "OKAY-001x", AfterReply::Silent, Failure::ProtocolError, "bad length"},
        ReplyCase{"UnknownWord", "WHAT", AfterReply::Silent, Failure::ProtocolError, "unknown status word WHAT"},
        ReplyCase{"Refused", "FAIL0005hello", AfterReply::Silent, Failure::ServerRefused, "hello"},
        ReplyCase{"RefusedWithBadLength", "FAILxxxx", AfterReply::Silent, Failure::ProtocolError, "bad length"},
        ReplyCase{"ClosedMidAnswer", "OKAY0010short", AfterReply::HangUp, Failure::ConnectionLost, "closed"},
        ReplyCase{"ResetMidAnswer", "OKAY0010short", AfterReply::Reset, Failure::ConnectionLost, ""},
        ReplyCase{"HangsUpAtOnce", "", AfterReply::HangUp, Failure::ConnectionLost, ""},
        ReplyCase{"SilentAfterOkay", "OKAY", AfterReply::Silent, Failure::TimedOut, ""},
        ReplyCase{"Silent", "", AfterReply::Silent, Failure::TimedOut, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A request is its text after four hex digits of its length: host:devices-l has 14 characters,
// hence 000e. Devices can return before the serving thread has stored what it read, so
// WaitForBytes comes before the check.
TEST(ServerReply, RequestsGoOutFramedWithTheirLength)
{
    ScriptedListener server("OKAY0000", AfterReply::Silent);
    ASSERT_TRUE(AdbClient(OptionsFor(server)).Devices().ok());
    server.WaitForBytes();
    EXPECT_EQ(server.received(), "000ehost:devices-l");
}

TEST(ServerReply, TheDeviceListIsReadWhole)
{
    const std::string list = "127.0.0.1:5555 device product:p model:Pixel_7 transport_id:3\n";
    // Four hex digits and the terminating null fill the five chars. The list is far shorter than
    // 0x10000, so its length never needs more digits.
    char length[5];
    std::snprintf(length, sizeof length, "%04x", static_cast<unsigned>(list.size()));
    ScriptedListener server("OKAY" + std::string(length) + list, AfterReply::Silent);
    const auto devices = AdbClient(OptionsFor(server)).Devices();
    ASSERT_TRUE(devices.ok()) << devices.status.detail;
    ASSERT_EQ(devices.value.size(), 1u);
    EXPECT_EQ(devices.value[0].serial, "127.0.0.1:5555");
    EXPECT_EQ(devices.value[0].model, "Pixel_7");
}

TEST(ServerReply, APackageManagerThatNeverAnswersTimesOut)
{
    // The server takes the transport and the command, then swallows the package in silence.
    ScriptedListener server("OKAYOKAY", AfterReply::Silent);
    test::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const auto package = folder / "game.apk";
    std::ofstream(package, std::ios::binary) << std::string(100000, 'p');
    ClientOptions options = OptionsFor(server);
    options.installAnswerTimeout = 300ms;
    const Status silent = AdbClient(options).Install("127.0.0.1:5555", package);
    EXPECT_EQ(silent.failure, Failure::TimedOut) << Token(silent.failure) << ": " << silent.detail;
    EXPECT_EQ(server.received().substr(0, 24), "001dhost:transport:127.0");
}

TEST(ServerReply, APhoneThatTricklesItsModelIsCutOffAtTheDeadline)
{
    // Transport and shell taken, then one byte every 100 ms for ever.
    ScriptedListener server("OKAYOKAY", AfterReply::Silent, 100ms);
    // A byte every 100 ms arrives well within each 500 ms time-out. Only a deadline on the whole
    // answer, not a time-out renewed by each byte, can end this within 3 s.
    ClientOptions options = OptionsFor(server);
    options.ioTimeout = 500ms;
    const auto begun = Clock::now();
    const auto model = AdbClient(options).Model("127.0.0.1:5555");
    EXPECT_EQ(model.status.failure, Failure::TimedOut) << Token(model.status.failure) << ": " << model.status.detail;
    EXPECT_LT(Clock::now() - begun, 3s);
}

TEST(ServerReply, NothingIsSentForAnUnsafeSerialOrAMissingFile)
{
    ScriptedListener server("OKAYOKAY", AfterReply::Silent);
    const ClientOptions options = OptionsFor(server);
    test::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const auto package = folder / "game.apk";
    std::ofstream(package) << "pk";
    // The newline and the space make these serials unfit for a request, and the second package
    // does not exist. Each must be turned down before any connection is made, which the count of
    // zero at the end confirms.
    EXPECT_EQ(AdbClient(options).Install("x\nhost:kill", package).failure, Failure::InvalidArgument);
    EXPECT_EQ(AdbClient(options).Model("two words").status.failure, Failure::InvalidArgument);
    EXPECT_EQ(AdbClient(options).Install("emulator-5554", folder / "missing.apk").failure, Failure::FileUnreadable);
    EXPECT_EQ(server.connections(), 0);
}

}  // namespace
}  // namespace qf::phone
