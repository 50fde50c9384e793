#include "phone/scripted_listener.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qf::test {
namespace {

using namespace std::chrono_literals;

#ifdef _WIN32
using Handle = SOCKET;
using AddressSize = int;
constexpr int kSendFlags = 0;
constexpr int kEndSending = SD_SEND;

void StartSockets()
{
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

Handle OpenStreamSocket() { return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); }
void CloseSocket(Handle socket) { ::closesocket(socket); }

bool Readable(Handle socket, std::chrono::milliseconds wait)
{
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(socket, &ready);
    timeval time{0, static_cast<long>(wait.count() * 1000)};
    return ::select(0, &ready, nullptr, nullptr, &time) > 0;
}
#else
using Handle = int;
using AddressSize = socklen_t;
// A peer that has gone must not end the test with SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
constexpr int kEndSending = SHUT_WR;

void StartSockets() {}
Handle OpenStreamSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
void CloseSocket(Handle socket) { ::close(socket); }

bool Readable(Handle socket, std::chrono::milliseconds wait)
{
    pollfd entry{socket, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(wait.count())) > 0;
}
#endif

Handle AsHandle(std::intptr_t socket) { return static_cast<Handle>(socket); }

void Send(Handle socket, const std::string& bytes, int flags = 0)
{
    if (!bytes.empty()) ::send(socket, bytes.data(), static_cast<int>(bytes.size()), kSendFlags | flags);
}

template <typename Predicate>
void WaitUpToTwoSeconds(Predicate done)
{
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(10ms);
}

}  // namespace

ScriptedListener::ScriptedListener(std::string reply, AfterReply after, std::chrono::milliseconds trickle)
    : reply_(std::move(reply)), after_(after), trickle_(trickle)
{
    StartSockets();
    const Handle listener = OpenStreamSocket();
    listener_ = static_cast<std::intptr_t>(listener);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    AddressSize size = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 4);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

ScriptedListener::~ScriptedListener()
{
    stopping_ = true;
    thread_.join();
    CloseSocket(AsHandle(listener_));
}

std::string ScriptedListener::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void ScriptedListener::WaitForConnection() const
{
    WaitUpToTwoSeconds([this] { return connections_ > 0; });
}

void ScriptedListener::WaitForBytes() const
{
    WaitUpToTwoSeconds([this] { return !received().empty(); });
}

void ScriptedListener::Serve()
{
    while (!stopping_) {
        if (!Readable(AsHandle(listener_), 50ms)) continue;
        const Handle connection = ::accept(AsHandle(listener_), nullptr, nullptr);
#ifdef _WIN32
        if (connection == INVALID_SOCKET) continue;
#else
        if (connection < 0) continue;
#endif
        Converse(static_cast<std::intptr_t>(connection));
        CloseSocket(connection);
    }
}

bool ScriptedListener::ReadFromClient(std::intptr_t socket, std::chrono::milliseconds wait)
{
    const Handle connection = AsHandle(socket);
    if (!Readable(connection, wait)) return true;
    char buffer[65536];
    const auto got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    std::lock_guard lock(mutex_);
    if (received_.size() < 4096) received_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

void ScriptedListener::Converse(std::intptr_t socket)
{
    const Handle connection = AsHandle(socket);
    // A reset that reaches the client before its own connect has completed ends the connect
    // itself (a race the client's side of a loopback connection can lose under load); its
    // first bytes show that it is connected.
    if (after_ == AfterReply::Reset) ReadFromClient(socket, 2000ms);
    Send(connection, reply_);
    if (after_ == AfterReply::UrgentByteThenSilent) Send(connection, "!", MSG_OOB);
    if (after_ == AfterReply::Reset) {
        // No lingering: the close that follows sends a reset instead of an orderly end.
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
    }
    // Counted once the script's first steps are done, so a test that waits for the
    // connection finds them done.
    ++connections_;
    if (after_ == AfterReply::Reset) return;
    // An orderly end of this side only: reading on until the client closes keeps its request
    // from lying unread at the close, which would turn the close into a reset.
    if (after_ == AfterReply::HangUp) ::shutdown(connection, kEndSending);
    auto nextByte = std::chrono::steady_clock::now() + trickle_;
    while (!stopping_) {
        if (after_ == AfterReply::NeverRead) {
            std::this_thread::sleep_for(20ms);
            continue;
        }
        if (trickle_.count() > 0 && std::chrono::steady_clock::now() >= nextByte) {
            Send(connection, "x");
            nextByte += trickle_;
        }
        if (!ReadFromClient(socket, 20ms)) return;
    }
}

}  // namespace qf::test
