/*
 * Runs a small ADB device on a background thread. The constructor binds a listener to a
 * kernel-chosen loopback port and starts Serve, which accepts one connection at a time and hands
 * it to ServeConnection. ServeConnection reads framed messages through Connection and answers the
 * handshake with CNXN, or with AUTH challenges it never accepts. It opens streams for getprop and
 * package installs and refuses every other service. Install bytes and answer counts sit in fields
 * guarded by mutex_: the server thread writes them and the test thread reads them through the
 * accessors. The destructor sets stopping_, which each poll loop checks at least every 100 ms,
 * then joins the thread.
 */
#include "phone/fake_adb_device.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>

namespace qf::test {
namespace {

// The transport's message header: six little-endian 32-bit words, then `length` bytes.
//   command | arg0 | arg1 | length | checksum (byte sum of the data) | magic (command ^ ~0)
constexpr std::uint32_t Word(const char (&name)[5])
{
    // Packs four characters lowest byte first, so the word goes out as those same four bytes on
    // the wire; "CNXN" becomes 0x4e584e43.
    return static_cast<std::uint32_t>(name[0]) | static_cast<std::uint32_t>(name[1]) << 8 |
           static_cast<std::uint32_t>(name[2]) << 16 | static_cast<std::uint32_t>(name[3]) << 24;
}
constexpr std::uint32_t kCnxn = Word("CNXN");
constexpr std::uint32_t kAuth = Word("AUTH");
constexpr std::uint32_t kOpen = Word("OPEN");
constexpr std::uint32_t kOkay = Word("OKAY");
constexpr std::uint32_t kWrte = Word("WRTE");
constexpr std::uint32_t kClse = Word("CLSE");
// The version that lets both sides skip data checksums; ours are right anyway.
constexpr std::uint32_t kVersion = 0x01000001;
// Sent in our CNXN reply as the largest payload the server may put in one message.
constexpr std::uint32_t kMaxPayload = 256 * 1024;
// AUTH arg0 values: the device sends a token (1), and the server answers with a signature (2).
constexpr std::uint32_t kAuthToken = 1;
constexpr std::uint32_t kAuthSignature = 2;
// Anything larger than the largest payload any adb sends is a broken stream.
constexpr std::uint32_t kLargestAccepted = 1024 * 1024;

// Keeps only command, arg0, arg1 and the payload; length, checksum and magic matter only while
// framing.
struct Message {
    std::uint32_t command = 0, arg0 = 0, arg1 = 0;
    std::string data;
};

// Appends the value as four bytes, lowest first, so 0x01000001 becomes 01 00 00 01.
void PutWord(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
}

std::uint32_t GetWord(const char* in)
{
    std::uint32_t value = 0;
    // Walks from the highest byte down so that each shift leaves the lower bytes below it, which
    // undoes PutWord. The cast to unsigned char keeps bytes above 0x7f from sign-extending.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(in[i]);
    return value;
}

}  // namespace

// State of one open stream, keyed by the id this device gave it. hostId is the server's id for the
// same stream, and every reply carries it as arg1.
struct FakeAdbDevice::Stream {
    std::uint32_t hostId = 0;
    bool install = false;
    // The size taken from "-S"; once that many bytes have arrived, the install answer is written.
    std::size_t expected = 0;
    // The last WRTE is out; close once the server has taken it.
    bool closeAfterAck = false;
};

namespace {

// Frames messages on one accepted socket. It does not own the descriptor: ServeConnection closes
// it.
class Connection {
public:
    Connection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

    // Any false result ends the connection: a short read, a stop, a magic other than command ^ ~0,
    // or a length above kLargestAccepted. The checksum word is read past and never checked.
    bool Receive(Message& message)
    {
        std::array<char, 24> header{};
        if (!ReadFull(header.data(), header.size())) return false;
        message.command = GetWord(&header[0]);
        message.arg0 = GetWord(&header[4]);
        message.arg1 = GetWord(&header[8]);
        const std::uint32_t length = GetWord(&header[12]);
        const std::uint32_t magic = GetWord(&header[20]);
        // Checking the length before the assign below keeps a broken header from allocating
        // gigabytes.
        if (magic != (message.command ^ 0xffffffffu) || length > kLargestAccepted) return false;
        message.data.assign(length, '\0');
        return ReadFull(message.data.data(), length);
    }

    bool Send(std::uint32_t command, std::uint32_t arg0, std::uint32_t arg1, std::string_view data = {})
    {
        // The checksum is the plain byte sum, so "ab" gives 0x61 + 0x62 = 0xc3.
        std::uint32_t sum = 0;
        for (const char c : data) sum += static_cast<unsigned char>(c);
        std::string out;
        PutWord(out, command);
        PutWord(out, arg0);
        PutWord(out, arg1);
        PutWord(out, static_cast<std::uint32_t>(data.size()));
        PutWord(out, sum);
        PutWord(out, command ^ 0xffffffffu);
        out.append(data);
        std::size_t at = 0;
        while (at < out.size()) {
            // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising
            // SIGPIPE and ending the test process.
            const ssize_t sent = ::send(fd_, out.data() + at, out.size() - at, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            at += static_cast<std::size_t>(sent);
        }
        return true;
    }

private:
    // Polls in 100 ms slices so that a stop is noticed even while the peer is silent. A poll
    // timeout just loops; recv returning 0 (peer closed) or an error fails.
    bool ReadFull(char* into, std::size_t size)
    {
        while (size > 0) {
            pollfd entry{fd_, POLLIN, 0};
            const int ready = ::poll(&entry, 1, 100);
            if (stopping_) return false;
            if (ready <= 0) continue;
            const ssize_t got = ::recv(fd_, into, size, 0);
            if (got <= 0) return false;
            into += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    int fd_;
    const std::atomic<bool>& stopping_;
};

// Twenty random bytes, drawn afresh for each AUTH challenge.
std::string Token()
{
    std::random_device random;
    std::string token(20, '\0');
    for (char& c : token) c = static_cast<char>(random() & 0xff);
    return token;
}

// "exec:cmd package install -S 1234" from our client, "exec:cmd package 'install' -S 1234"
// from adb install: the size follows the last "-S ".
std::optional<std::size_t> InstallSize(const std::string& service)
{
    // Needs both the "exec:cmd package" prefix and "install". rfind takes the last "-S ", and
    // stoull reads the digits after it, so "... -S 1234" gives 1234. Text that stoull cannot read
    // throws, and the throw becomes nullopt, so the open is refused.
    if (!service.starts_with("exec:cmd package") || service.find("install") == std::string::npos)
        return std::nullopt;
    const std::size_t flag = service.rfind("-S ");
    if (flag == std::string::npos) return std::nullopt;
    try {
        return static_cast<std::size_t>(std::stoull(service.substr(flag + 3)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

FakeAdbDevice::FakeAdbDevice(FakeDeviceOptions options) : options_(std::move(options))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 is left in the address, so the kernel picks a port; getsockname reads back which one
    // it was.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error(std::string("fake device cannot listen: ") + std::strerror(errno));
    port_ = ntohs(address.sin_port);
    // The thread starts last, after listener_ and port_ are set, because Serve reads listener_.
    thread_ = std::thread([this] { Serve(); });
}

FakeAdbDevice::~FakeAdbDevice()
{
    // The join comes before the close: Serve, and an unplugged connection, still use listener_
    // until the thread ends.
    stopping_ = true;
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::vector<std::string> FakeAdbDevice::services() const
{
    std::lock_guard lock(mutex_);
    return services_;
}

std::vector<char> FakeAdbDevice::installedBytes() const
{
    std::lock_guard lock(mutex_);
    return installed_;
}

bool FakeAdbDevice::answeredInstall() const
{
    std::lock_guard lock(mutex_);
    return answered_;
}

int FakeAdbDevice::installsAnswered() const
{
    std::lock_guard lock(mutex_);
    return installsAnswered_;
}

void FakeAdbDevice::Serve()
{
    // Connections are served one after another, never side by side; a second one waits in the
    // backlog of 4. The loop also ends when an unplug has set listener_ to -1.
    while (!stopping_ && listener_ >= 0) {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ServeConnection(fd);
    }
}

void FakeAdbDevice::ServeConnection(int fd)
{
    Connection connection(fd, stopping_);
    // Ids start at 1, so 0 never names a stream; refused opens reply with a local id of 0.
    std::map<std::uint32_t, Stream> streams;  // by our own id
    std::uint32_t nextId = 1;
    bool gone = false;
    Message message;
    while (!gone && connection.Receive(message)) {
        if (message.command == kCnxn) {
            // An authorized phone answers with CNXN and a banner that carries the model. Otherwise
            // it sends an AUTH token and, as handled below, never accepts any signature.
            if (options_.authorized) {
                connection.Send(kCnxn, kVersion, kMaxPayload,
                                "device::ro.product.name=quillfern;ro.product.model=" + options_.model +
                                    ";ro.product.device=quillfern;features=cmd");
            } else {
                connection.Send(kAuth, kAuthToken, 0, Token());
            }
        } else if (message.command == kAuth) {
            // Each signature the server tries is refused with a fresh token; its public key
            // waits for an owner who never says yes.
            if (message.arg0 == kAuthSignature) connection.Send(kAuth, kAuthToken, 0, Token());
        } else if (message.command == kOpen) {
            // The service name arrives with trailing NULs. Stripping them lets "shell:getprop
            // ro.product.model" match the comparison below.
            std::string service = message.data;
            while (!service.empty() && service.back() == '\0') service.pop_back();
            {
                std::lock_guard lock(mutex_);
                services_.push_back(service);
            }
            const std::uint32_t id = nextId++;
            // hostId is the server's stream id, taken from OPEN arg0.
            Stream stream{message.arg0};
            if (service == "shell:getprop ro.product.model") {
                connection.Send(kOkay, id, stream.hostId);
                // The whole answer is one WRTE; the stream closes once the server's OKAY for it
                // arrives.
                connection.Send(kWrte, id, stream.hostId, options_.model + "\n");
                stream.closeAfterAck = true;
            } else if (const auto size = InstallSize(service)) {
                {
                    std::lock_guard lock(mutex_);
                    // Each new install clears the previous bytes and answer, so installedBytes and
                    // answeredInstall describe only the latest install.
                    installed_.clear();
                    answered_ = false;
                }
                connection.Send(kOkay, id, stream.hostId);
                stream.install = true;
                stream.expected = *size;
                // With "-S 0" no bytes will follow, so the answer goes out at once.
                if (*size == 0) {
                    connection.Send(kWrte, id, stream.hostId, options_.installAnswer);
                    stream.closeAfterAck = true;
                    std::lock_guard lock(mutex_);
                    answered_ = true;
                    ++installsAnswered_;
                }
            } else {
                // The refused open is never recorded in streams, so later messages for it are
                // ignored.
                connection.Send(kClse, 0, stream.hostId);  // no such service on this phone
                continue;
            }
            streams[id] = stream;
        } else if (message.command == kWrte) {
            // A WRTE's arg1 is our local id; writes for unknown ids get no reply.
            const auto found = streams.find(message.arg1);
            if (found == streams.end()) continue;
            Stream& stream = found->second;
            std::size_t received = 0;
            {
                std::lock_guard lock(mutex_);
                if (stream.install) installed_.insert(installed_.end(), message.data.begin(), message.data.end());
                // received is the running total of the current install's bytes across all its
                // writes.
                received = installed_.size();
            }
            // This is checked before answerAfterBytes, so when both thresholds are reached by the
            // same write the phone unplugs without answering. No OKAY is sent for that write.
            if (stream.install && options_.goneAfterBytes && received >= *options_.goneAfterBytes) {
                gone = true;
                break;
            }
            // The early answer and close skip the OKAY, and they leave answered_ and
            // installsAnswered_ unchanged.
            if (stream.install && options_.answerAfterBytes && received >= *options_.answerAfterBytes) {
                connection.Send(kWrte, found->first, stream.hostId, options_.installAnswer);
                connection.Send(kClse, found->first, stream.hostId);
                streams.erase(found);
                continue;
            }
            // Each write is acknowledged, and the server waits for that OKAY before sending more.
            connection.Send(kOkay, found->first, stream.hostId);
            // closeAfterAck keeps the answer to a single WRTE. With "-S 10000" and 4096-byte
            // writes, the totals are 4096, 8192, then 12288, so the answer follows the third
            // write.
            if (stream.install && !stream.closeAfterAck && received >= stream.expected) {
                connection.Send(kWrte, found->first, stream.hostId, options_.installAnswer);
                stream.closeAfterAck = true;
                std::lock_guard lock(mutex_);
                answered_ = true;
                ++installsAnswered_;
            }
        } else if (message.command == kOkay) {
            const auto found = streams.find(message.arg1);
            // The server's OKAY for our last WRTE: only then is the stream closed.
            if (found != streams.end() && found->second.closeAfterAck) {
                connection.Send(kClse, found->first, found->second.hostId);
                streams.erase(found);
            }
        } else if (message.command == kClse) {
            // The server closed the stream; arg1 is our id, and an unknown id erases nothing.
            streams.erase(message.arg1);
        }
    }
    ::close(fd);
    // The listener is closed here on the server thread, so Serve's loop sees -1 and ends, and new
    // connects are refused. The destructor then skips its own close.
    if (gone) {
        // Unplugged: nothing answers on the port any more.
        ::close(listener_);
        listener_ = -1;
    }
}

}  // namespace qf::test
