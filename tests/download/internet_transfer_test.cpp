// The Internet transfer object on its own: state numbers, chunked reads, refusals, cancel.
#include "platform/internet_transfer.h"

#include "download/download_fixture.h"
#include "download/local_http_server.h"
#include "platform/network_session.h"

namespace qf::test {
namespace {

class InternetTransferTest : public ::testing::Test {
protected:
    // The transfer sends through the fixture's session, and each state number it reports is
    // appended to |states| in order, so tests can check both which states came and their sequence.
    InternetTransferTest() {
        transfer.SetNetwork(network.get());
        transfer.OnStateChanged([this](int state) { states.push_back(state); });
    }
    // Runs the event loop for up to 20 s until |state| has been reported at least once; false on
    // time-out, which the ASSERTs turn into a failed test.
    bool WaitFor(int state) {
        return QTest::qWaitFor(
            [&] { return std::find(states.begin(), states.end(), state) != states.end(); }, 20000);
    }

    // Where the tests name a server's address.
    std::string Url(const char* path) { return server.Url(QLatin1String(path)).toStdString(); }

    // Members are destroyed in reverse order, so the transfer goes before the server and before
    // the session it was given.
    std::unique_ptr<NetworkSession> network = CreateNetworkSession();
    LocalHttpServer server;
    InternetTransfer transfer;
    std::vector<int> states;
};

TEST_F(InternetTransferTest, ReportsTheResponseOnceThenHandsOutTheBodyInChunks) {
    const QByteArray body = RandomBytes(600, 91);
    server.Route(QStringLiteral("/f"), Response::Ok(body));
    EXPECT_EQ(transfer.RequestTimeout(), std::chrono::seconds(60));
    ASSERT_TRUE(transfer.Execute(Url("/f"), "GET"));
    EXPECT_TRUE(transfer.StillExecuting());
    EXPECT_EQ(transfer.URL(), Url("/f"));
    EXPECT_TRUE(states.empty()) << "state changes arrive through the event loop";
    ASSERT_TRUE(WaitFor(icResponseCompleted));
    // The response is reported exactly once, and before completion.
    EXPECT_EQ(std::count(states.begin(), states.end(), icResponseReceived), 1);
    EXPECT_LT(std::find(states.begin(), states.end(), icResponseReceived) - states.begin(),
              std::find(states.begin(), states.end(), icResponseCompleted) - states.begin());
    EXPECT_FALSE(transfer.StillExecuting());
    EXPECT_EQ(transfer.HttpStatus(), 200);
    EXPECT_FALSE(transfer.Failed());

    std::string read;
    std::vector<std::size_t> sizes;
    for (std::string chunk = transfer.GetChunk(256); !chunk.empty();
         chunk = transfer.GetChunk(256)) {
        sizes.push_back(chunk.size());
        read += chunk;
    }
    // 600 bytes in 256-byte chunks: 256, 256, then 600 - 512 = 88; the next, empty chunk ends the
    // loop.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{256, 256, 88}));
    EXPECT_TRUE(read == body.toStdString());
}

TEST_F(InternetTransferTest, TellsAnErrorStatusWithoutCallingItAFailedTransfer) {
    // A 404 with a body is a completed exchange, not a failure; only its status tells the caller.
    server.Route(QStringLiteral("/gone"), Response{.status = 404, .body = "not here"});
    ASSERT_TRUE(transfer.Execute(Url("/gone")));
    ASSERT_TRUE(WaitFor(icResponseCompleted));
    EXPECT_EQ(transfer.HttpStatus(), 404);
    EXPECT_FALSE(transfer.Failed());
    EXPECT_TRUE(transfer.GetChunk(256).empty()) << "an error page is not the file";
}

TEST_F(InternetTransferTest, RefusesWhatItCannotOrMustNotDo) {
    // A file: and an ftp: URL, a host with a space, a POST and a transfer never given a network
    // are each refused.
    EXPECT_FALSE(transfer.Execute("file:///etc/passwd"));
    EXPECT_FALSE(transfer.Execute("ftp://127.0.0.1/file.apk"));
    EXPECT_FALSE(transfer.Execute("http://exa mple.com/"));
    EXPECT_FALSE(transfer.Execute(Url("/f"), "POST"));
    InternetTransfer offline;
    EXPECT_FALSE(offline.Execute(Url("/f")));

    // The held answer keeps the first request running, so the second Execute meets a busy
    // transfer; the server's destructor resets the held connection.
    server.Route(QStringLiteral("/held"),
                 Response{.body = "x", .fault = Response::Fault::HoldHeaders});
    ASSERT_TRUE(transfer.Execute(Url("/held")));
    EXPECT_FALSE(transfer.Execute(Url("/held"))) << "one request at a time";
    transfer.Cancel();
}

TEST_F(InternetTransferTest, CancelEndsTheRequestAndSilencesIt) {
    // Headers and 1000 of the 5000 bytes go out, then the answer waits, so the cancel lands
    // mid-body.
    server.Route(QStringLiteral("/held"), Response{.body = RandomBytes(5000, 92),
                                                   .fault = Response::Fault::StallBody,
                                                   .faultAt = 1000});
    ASSERT_TRUE(transfer.Execute(Url("/held")));
    ASSERT_TRUE(WaitFor(icResponseReceived));
    transfer.Cancel();
    EXPECT_FALSE(transfer.StillExecuting());
    EXPECT_FALSE(transfer.Failed()) << "a cancel is not a failure";
    EXPECT_TRUE(transfer.GetChunk(256).empty());
    // The held remainder goes out to the cancelled connection, which then closes.
    server.Release();

    // Cleared so that only states of the second request are checked: any late one from the
    // cancelled request would show up first.
    states.clear();
    server.Route(QStringLiteral("/next"), Response::Ok("next"));
    ASSERT_TRUE(transfer.Execute(Url("/next")));
    ASSERT_TRUE(WaitFor(icResponseCompleted));
    EXPECT_EQ(states.front(), icRequesting) << "nothing of the cancelled request follows";
    EXPECT_EQ(std::count(states.begin(), states.end(), icResponseReceived), 1);
    EXPECT_EQ(transfer.GetChunk(256), "next");
}

TEST_F(InternetTransferTest, ANetworkAccessClosedUnderARunningRequestFailsIt) {
    server.Route(QStringLiteral("/held"),
                 Response{.body = "x", .fault = Response::Fault::HoldHeaders});
    // A session of its own, so destroying it leaves the fixture's session untouched.
    std::unique_ptr<NetworkSession> closing = CreateNetworkSession();
    transfer.SetNetwork(closing.get());
    ASSERT_TRUE(transfer.Execute(Url("/held")));
    closing.reset();  // takes its requests along
    ASSERT_TRUE(WaitFor(icError));
    EXPECT_FALSE(transfer.StillExecuting());
    EXPECT_TRUE(transfer.Failed());
    transfer.Cancel();  // nothing left to touch
    EXPECT_FALSE(transfer.Execute(Url("/held"))) << "no network to send it on";
    // Sends the held answer and closes its connection.
    server.Release();
}

}  // namespace
}  // namespace qf::test
