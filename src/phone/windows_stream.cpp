// The loopback stream on Winsock. The socket is non-blocking and every wait goes through
// select() with the caller's time-out: select, unlike WSAPoll on Windows 10 before 2004,
// reports a connection that failed, so a refused connect is seen as such.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

#include "phone/stream.h"

namespace qf::phone {
namespace {

using Clock = std::chrono::steady_clock;

// Winsock is started once for the whole program, by whichever thread connects first (a
// function's static is made once even when threads race to it). It is never cleaned up:
// another thread may still hold a socket while the program ends.
int StartWinsock()
{
    static const int started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    return started;
}

std::string WinsockError(const char* what, int error)
{
    std::string text = std::string(what) + ": Winsock error " + std::to_string(error);
    wchar_t* message = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (length > 0 && message) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
        while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ')) utf8.pop_back();
        if (!utf8.empty()) text += " (" + utf8 + ")";
    }
    if (message) ::LocalFree(message);
    return text;
}

timeval Remaining(Clock::time_point deadline)
{
    const auto left = std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count());
    const long long capped = std::min<long long>(left, 1000000LL * INT_MAX);
    return {static_cast<long>(capped / 1000000), static_cast<long>(capped % 1000000)};
}

enum class Wait { Read, Write, Connect };

// Waits until `socket` can be read from or written to, or until `deadline`. While connecting,
// a failure (a refused connect) also ends the wait, and the socket's error tells which. Only
// then: out-of-band data, which select reports in the same set, would otherwise end every
// wait at once and spin a read that has nothing to read.
Status WaitFor(SOCKET socket, Wait wait, Clock::time_point deadline)
{
    for (;;) {
        fd_set ready;
        fd_set failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(socket, &ready);
        FD_SET(socket, &failed);
        timeval left = Remaining(deadline);
        const int count = wait == Wait::Read    ? ::select(0, &ready, nullptr, nullptr, &left)
                          : wait == Wait::Write ? ::select(0, nullptr, &ready, nullptr, &left)
                                                : ::select(0, nullptr, &ready, &failed, &left);
        if (count > 0) return {};
        if (count == 0) return Status::Fail(Failure::TimedOut, "no answer in time");
        const int error = ::WSAGetLastError();
        if (error != WSAEINTR) return Status::Fail(Failure::ConnectionLost, WinsockError("select", error));
    }
}

class WinsockStream final : public Stream {
public:
    explicit WinsockStream(SOCKET socket) : socket_(socket) {}
    ~WinsockStream() override { ::closesocket(socket_); }
    WinsockStream(const WinsockStream&) = delete;
    WinsockStream& operator=(const WinsockStream&) = delete;

    Status WriteAll(std::span<const char> bytes, Milliseconds timeout) override
    {
        // The time-out is for a stall: it starts again whenever the other side takes bytes.
        while (!bytes.empty()) {
            const int want = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
            const int sent = ::send(socket_, bytes.data(), want, 0);
            if (sent > 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(sent));
                continue;
            }
            const int error = ::WSAGetLastError();
            if (sent == SOCKET_ERROR && error == WSAEWOULDBLOCK) {
                if (Status waited = WaitFor(socket_, Wait::Write, Clock::now() + timeout); !waited.ok()) return waited;
                continue;
            }
            if (sent == SOCKET_ERROR && error == WSAEINTR) continue;
            return Status::Fail(Failure::ConnectionLost, WinsockError("send", error));
        }
        return {};
    }

    Status ReadSome(std::span<char> bytes, std::size_t& got, Milliseconds timeout) override
    {
        got = 0;
        const auto deadline = Clock::now() + timeout;
        const int want = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
        for (;;) {
            const int read = ::recv(socket_, bytes.data(), want, 0);
            if (read >= 0) {
                got = static_cast<std::size_t>(read);
                return {};
            }
            const int error = ::WSAGetLastError();
            if (error == WSAEINTR) continue;
            if (error != WSAEWOULDBLOCK) return Status::Fail(Failure::ConnectionLost, WinsockError("recv", error));
            if (Status waited = WaitFor(socket_, Wait::Read, deadline); !waited.ok()) return waited;
        }
    }

private:
    SOCKET socket_;
};

// Windows answers a refused loopback connect with SYN retries for about two seconds before
// it gives up; asked for no retries, it reports the refusal at once, as other systems do, so
// a missing server is not mistaken for a slow one. Systems without this control keep their
// own behaviour (Wine refuses at once by itself).
void RefuseAtOnce(SOCKET socket)
{
    TCP_INITIAL_RTO_PARAMETERS parameters{};
    parameters.Rtt = TCP_INITIAL_RTO_UNSPECIFIED_RTT;
    parameters.MaxSynRetransmissions = TCP_INITIAL_RTO_NO_SYN_RETRANSMISSIONS;
    DWORD returned = 0;
    ::WSAIoctl(socket, SIO_TCP_INITIAL_RTO, &parameters, sizeof parameters, nullptr, 0, &returned, nullptr,
               nullptr);
}

}  // namespace

Result<std::unique_ptr<Stream>> ConnectLoopback(std::uint16_t port, Milliseconds timeout)
{
    using R = Result<std::unique_ptr<Stream>>;
    if (const int started = StartWinsock(); started != 0)
        return R::Fail(Status::Fail(Failure::ConnectionLost, WinsockError("WSAStartup", started)));
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET)
        return R::Fail(Status::Fail(Failure::ConnectionLost, WinsockError("socket", ::WSAGetLastError())));
    auto stream = std::make_unique<WinsockStream>(socket);
    // A program started meanwhile (adb start-server) must not hold our connection open.
    ::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket, FIONBIO, &nonBlocking) != 0)
        return R::Fail(Status::Fail(Failure::ConnectionLost, WinsockError("ioctlsocket", ::WSAGetLastError())));
    const BOOL one = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    RefuseAtOnce(socket);

    const std::string nothing = "nothing listens on port " + std::to_string(port);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = ::WSAGetLastError();
        if (error == WSAECONNREFUSED) return R::Fail(Status::Fail(Failure::NotListening, nothing));
        if (error != WSAEWOULDBLOCK) return R::Fail(Status::Fail(Failure::ConnectionLost, WinsockError("connect", error)));
        if (Status waited = WaitFor(socket, Wait::Connect, Clock::now() + timeout); !waited.ok())
            return R::Fail(std::move(waited));
        int failed = 0;
        int size = sizeof failed;
        ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failed), &size);
        if (failed == WSAECONNREFUSED) return R::Fail(Status::Fail(Failure::NotListening, nothing));
        if (failed != 0) return R::Fail(Status::Fail(Failure::ConnectionLost, WinsockError("connect", failed)));
    }
    return R::Of(std::move(stream));
}

}  // namespace qf::phone
