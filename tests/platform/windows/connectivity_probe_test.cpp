// The connection check on Windows (WinINet) against a listener of the test's own on the
// loopback: any HTTP answer is reachable, a redirect included and not followed; a closed
// connection, a refused port, a silent server past the time-out and an address that is not an
// http(s) URL with a host are not. The request asks past every cache, with the given agent.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/connectivity_probe.h"

namespace qf {
namespace {

using namespace std::chrono_literals;

class WinsockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WSADATA data{};
        ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    static void TearDownTestSuite() { ::WSACleanup(); }
};

// Accepts one connection on a free loopback port, reads the request's head, answers |answer|
// (nothing: closes at once; |silent|: keeps the connection open without a word until ended).
class OneAnswer {
public:
    explicit OneAnswer(std::string answer, bool silent = false) : answer_(std::move(answer)), silent_(silent) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 4);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OneAnswer() {
        ending_ = true;
        ::closesocket(listener_);
        thread_.join();
    }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    const std::string& Request() const { return request_; }

private:
    void Serve() {
        const SOCKET client = ::accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) return;
        char buffer[4096];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const int got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request_.append(buffer, static_cast<std::size_t>(got));
        }
        while (silent_ && !ending_) std::this_thread::sleep_for(20ms);
        if (!answer_.empty()) ::send(client, answer_.data(), static_cast<int>(answer_.size()), 0);
        ::shutdown(client, SD_SEND);
        ::closesocket(client);
    }

    std::string answer_;
    bool silent_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> ending_ = false;
    std::string request_;
    std::thread thread_;
};

TEST_F(WinsockTest, AnyHttpAnswerIsReachableAndNothingElseIs) {
    struct Case {
        const char* what;
        const char* answer;
        bool reachable;
    };
    const Case cases[] = {
        {"200", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true},
        {"500", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", true},
        // Following the redirect would reach a port where nothing listens.
        {"a redirect", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n", true},
        {"closed without a word", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneAnswer server(c.answer);
        HttpConnectivityProbe probe("QuillfernProbeTest", 5000ms);
        EXPECT_EQ(probe.Reachable(server.Url("/probe")), c.reachable);
        EXPECT_EQ(server.Request().rfind("GET /probe HTTP/1.", 0), 0u) << server.Request();
        EXPECT_NE(server.Request().find("User-Agent: QuillfernProbeTest\r\n"), std::string::npos) << server.Request();
        EXPECT_NE(server.Request().find("no-cache"), std::string::npos) << server.Request();
    }
}

TEST_F(WinsockTest, NoAnswerWithinTheTimeOutIsUnreachable) {
    OneAnswer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", /*silent=*/true);
    HttpConnectivityProbe probe("QuillfernProbeTest", 700ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(probe.Reachable(server.Url()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(WinsockTest, ARefusedPortOrAnAddressThatIsNoHttpUrlIsUnreachable) {
    std::string refused;
    {
        OneAnswer closedSoon("");
        refused = closedSoon.Url();
    }
    HttpConnectivityProbe probe("QuillfernProbeTest", 3000ms);
    for (const std::string& address : {refused, std::string("not an address"), std::string("http://"),
                                       std::string("ftp://127.0.0.1/"), std::string()}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(probe.Reachable(address));
    }
}

}  // namespace
}  // namespace qf
