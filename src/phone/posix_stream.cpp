// The loopback stream on POSIX sockets. Every wait goes through poll() with the caller's
// time-out; writes never raise SIGPIPE when the other side is gone.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "phone/stream.h"

namespace qf::phone {
namespace {

using Clock = std::chrono::steady_clock;

// Turns a deadline into poll's millisecond argument: 0 once the deadline has passed, so poll
// returns at once, and capped at 2^30 so the cast to int cannot overflow. A deadline 1500 ms ahead
// gives 1500.
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

std::string SystemError(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

// Waits for `events` on `fd` until `deadline`; false on a time-out. Interrupted waits go on.
Status WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        // The deadline is fixed before the loop, so a wait interrupted by a signal polls again
        // only for the time left. A ready count above zero also covers an error or hang-up
        // reported by poll; the caller's next send or recv then returns that error.
        const int ready = ::poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) return {};
        if (ready == 0) return Status::Fail(Failure::TimedOut, "no answer in time");
        if (errno != EINTR) return Status::Fail(Failure::ConnectionLost, SystemError("poll", errno));
    }
}

// Owns the descriptor: the destructor closes it, and copying is deleted so it is closed exactly
// once.
class SocketStream final : public Stream {
public:
    explicit SocketStream(int fd) : fd_(fd) {}
    ~SocketStream() override { ::close(fd_); }
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    Status WriteAll(std::span<const char> bytes, Milliseconds timeout) override
    {
        // The time-out is for a stall: it starts again whenever the other side takes bytes.
        while (!bytes.empty()) {
            // MSG_NOSIGNAL makes a write to a closed peer fail with an error (ConnectionLost
            // below) instead of raising SIGPIPE.
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent > 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(sent));
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A fresh deadline for each wait: with a 10 s time-out, two 9 s stalls separated
                // by accepted bytes both pass.
                if (Status waited = WaitFor(fd_, POLLOUT, Clock::now() + timeout); !waited.ok())
                    return waited;
                continue;
            }
            return Status::Fail(Failure::ConnectionLost, SystemError("send", errno));
        }
        return {};
    }

    Status ReadSome(std::span<char> bytes, std::size_t& got, Milliseconds timeout) override
    {
        // Reset first, so a failed read leaves got at 0.
        got = 0;
        // Unlike WriteAll, one deadline covers the whole call, however many interrupted or empty
        // waits come before the first byte.
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            const ssize_t read = ::recv(fd_, bytes.data(), bytes.size(), 0);
            // A result of 0 is an orderly close and returns success with got = 0.
            if (read >= 0) {
                got = static_cast<std::size_t>(read);
                return {};
            }
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return Status::Fail(Failure::ConnectionLost, SystemError("recv", errno));
            // The socket is non-blocking, so an empty buffer gives EAGAIN; wait for input, then
            // try recv again.
            if (Status waited = WaitFor(fd_, POLLIN, deadline); !waited.ok()) return waited;
        }
    }

private:
    int fd_;
};

}  // namespace

Result<std::unique_ptr<Stream>> ConnectLoopback(std::uint16_t port, Milliseconds timeout)
{
    using R = Result<std::unique_ptr<Stream>>;
    // Non-blocking, so connect and every later read and write go through poll with a time-out;
    // close-on-exec keeps the socket out of a spawned adb.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return R::Fail(Status::Fail(Failure::ConnectionLost, SystemError("socket", errno)));
    // Wrapped at once, so every failure return below closes the descriptor.
    auto stream = std::make_unique<SocketStream>(fd);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On loopback, connect may succeed or be refused at once; otherwise it reports EINPROGRESS and
    // finishes in the background.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED)
            return R::Fail(Status::Fail(Failure::NotListening, "nothing listens on port " + std::to_string(port)));
        if (errno != EINPROGRESS) return R::Fail(Status::Fail(Failure::ConnectionLost, SystemError("connect", errno)));
        // Writable means the connect attempt has ended; SO_ERROR then tells whether it succeeded.
        if (Status waited = WaitFor(fd, POLLOUT, Clock::now() + timeout); !waited.ok())
            return R::Fail(std::move(waited));
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error == ECONNREFUSED)
            return R::Fail(Status::Fail(Failure::NotListening, "nothing listens on port " + std::to_string(port)));
        if (error != 0) return R::Fail(Status::Fail(Failure::ConnectionLost, SystemError("connect", error)));
    }
    return R::Of(std::move(stream));
}

}  // namespace qf::phone
