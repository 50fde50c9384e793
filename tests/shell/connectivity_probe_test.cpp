/*
 * Checks HttpConnectivityProbe against a ThreadedHttpServer on another thread. Any HTTP status
 * counts as reachable; silence, a refused connection, an unknown host and a malformed address do
 * not. Each request's head is read back to check it is one uncached GET with the program as user
 * agent and no conditional headers, and that every call sends a new request. Timing bounds show
 * that refusal and bad addresses end early, that a silent server is dropped near the time-out, and
 * that the probe blocks without running the calling thread's events.
 */
#include "platform/connectivity_probe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>

#include "platform/services.h"
#include "shell/threaded_http_server.h"

namespace qf {
namespace {

using namespace std::chrono_literals;
using test::ThreadedHttpServer;

// Uses kAppTitle as the agent, which the request test expects to begin with quillferngames in
// lower case; the default time-out is 5 s.
HttpConnectivityProbe MakeProbe(std::chrono::milliseconds timeout = 5s) {
    return HttpConnectivityProbe(kAppTitle, timeout);
}

struct AnswerCase {
    const char* name;
    ThreadedHttpServer::Answer answer;
    bool reachable;
};

class ProbeAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ProbeAnswerTest, AnyHttpResponseMeansConnected) {
    ThreadedHttpServer server(GetParam().answer);
    auto probe = MakeProbe(1500ms);
    EXPECT_EQ(probe.Reachable(server.Url("/home")), GetParam().reachable);
    // One request per probe even for Silence, where the server reads the request but never
    // answers.
    EXPECT_EQ(server.Requests().size(), 1u);
}

constexpr AnswerCase kAnswers[] = {
    {"Ok", ThreadedHttpServer::Answer::Ok, true},
    {"NotFound", ThreadedHttpServer::Answer::NotFound, true},
    {"Silence", ThreadedHttpServer::Answer::Silence, false},
};
INSTANTIATE_TEST_SUITE_P(Answers, ProbeAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectivityProbe, RequestIsOneFreshGetWithTheProgramAsUserAgent) {
    ThreadedHttpServer server;
    auto probe = MakeProbe();
    ASSERT_TRUE(probe.Reachable(server.Url("/portal")));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const QByteArray head = requests.front().toLower();
    EXPECT_TRUE(head.startsWith("get /portal http/1.1\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("\r\ncache-control: no-cache")) << head.constData();
    EXPECT_TRUE(head.contains("\r\npragma: no-cache")) << head.constData();
    EXPECT_TRUE(head.contains("\r\nuser-agent: quillferngames")) << head.constData();
    // Without conditional headers no cache can answer Not Modified in place of the server.
    EXPECT_FALSE(head.contains("if-modified-since")) << head.constData();
    EXPECT_FALSE(head.contains("if-none-match")) << head.constData();
}

TEST(ConnectivityProbe, EveryProbeGoesToTheNetworkAgain) {
    ThreadedHttpServer server;
    auto probe = MakeProbe();
    EXPECT_TRUE(probe.Reachable(server.Url()));
    EXPECT_TRUE(probe.Reachable(server.Url()));
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(ConnectivityProbe, RefusedConnectionFailsQuickly) {
    auto probe = MakeProbe(10s);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(
        probe.Reachable(test::RefusingAddress()));
    // The 10 s time-out against a 3 s bound shows the failure comes from the refusal, not from
    // waiting out the time-out.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(ConnectivityProbe, UnknownHostAndMissingAddressAreNotConnected) {
    auto probe = MakeProbe(10s);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(probe.Reachable("http://no-such-host.invalid/"));
    EXPECT_FALSE(probe.Reachable(""));
    EXPECT_FALSE(probe.Reachable("not an address"));
    EXPECT_LT(clock.elapsed(), 9000);
}

TEST(ConnectivityProbe, SilentServerIsGivenUpAfterTheTimeOut) {
    ThreadedHttpServer server(ThreadedHttpServer::Answer::Silence);
    auto probe = MakeProbe(400ms);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(probe.Reachable(server.Url()));
    // At least 350 of the 400 ms: the probe waits out its time-out, with 50 ms slack for timer
    // granularity.
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(ConnectivityProbe, WaitsWithoutRunningTheCallersEvents) {
    ThreadedHttpServer server(ThreadedHttpServer::Answer::Silence);
    auto probe = MakeProbe(300ms);
    bool ran = false;
    // Queued on this thread; if the probe ran an event loop while waiting, it would fire inside
    // Reachable.
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_FALSE(probe.Reachable(server.Url()));
    EXPECT_FALSE(ran) << "an event of the calling thread ran during the probe";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qf
