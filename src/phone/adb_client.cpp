/*
 * Talks to a local ADB server over loopback, opening a new connection for each operation through
 * Open, which can run adb start-server when nothing listens. On each connection Request sends one
 * length-framed request and reads the OKAY or FAIL word. The reply is then read framed with
 * ReadFramed, or, after a shell or exec request, to the end of the stream with ReadToEnd.
 * OpenToDevice switches a connection to one phone with host:transport before such requests are
 * sent. Install streams a package file into the package manager and turns its verdict into a
 * Status with the parsers of adb_answers.
 */
#include "phone/adb_client.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <string_view>
#include <system_error>

namespace qf::phone {
namespace {

// A package answer is one line; a phone that talks on and on is cut off here.
constexpr std::size_t kAnswerLimit = 4096;
constexpr std::size_t kChunk = 64 * 1024;

// Loops over partial reads; each ReadSome gets the full timeout, so the whole read can take longer
// than timeout, and a read of zero bytes means the peer closed the stream.
Status ReadExact(Stream& stream, std::span<char> bytes, Milliseconds timeout)
{
    while (!bytes.empty()) {
        std::size_t got = 0;
        if (Status read = stream.ReadSome(bytes, got, timeout); !read.ok()) return read;
        if (got == 0) return Status::Fail(Failure::ConnectionLost, "the server closed the connection");
        bytes = bytes.subspan(got);
    }
    return {};
}

// What the server says when host:transport cannot reach the device, in its own words.
Status DeviceRefusal(Status refused)
{
    // Matches substrings of the server's message in this order; a message matching none keeps the
    // failure it came with.
    const std::string& message = refused.detail;
    if (message.find("unauthorized") != std::string::npos) refused.failure = Failure::DeviceUnauthorized;
    else if (message.find("offline") != std::string::npos) refused.failure = Failure::DeviceOffline;
    else if (message.find("not found") != std::string::npos) refused.failure = Failure::NoDevice;
    return refused;
}

}  // namespace

AdbClient::AdbClient(ClientOptions options) : options_(std::move(options)) {}

Result<std::unique_ptr<Stream>> AdbClient::Open()
{
    using R = Result<std::unique_ptr<Stream>>;
    auto connected = ConnectLoopback(options_.port, options_.connectTimeout);
    // Only NotListening leads to starting a server; success and every other failure are returned
    // as they are.
    if (connected.status.failure != Failure::NotListening) return connected;

    const std::string where = "no ADB server answers on port " + std::to_string(options_.port);
    if (!options_.startServer) return R::Fail(Status::Fail(Failure::NoServer, where));
    const auto adb = FindAdb(options_.adbProgram, options_.searchPath);
    if (adb.empty()) return R::Fail(Status::Fail(Failure::NoServer, where + " and adb is not installed"));
    if (Status started = StartServer(adb, options_.port, options_.serverStartTimeout); !started.ok())
        return R::Fail(std::move(started));

    // After start-server one more attempt is made, and a second NotListening becomes
    // ServerDidNotStart.
    connected = ConnectLoopback(options_.port, options_.connectTimeout);
    if (connected.status.failure == Failure::NotListening)
        return R::Fail(Status::Fail(Failure::ServerDidNotStart, where + " after adb start-server"));
    return connected;
}

Status AdbClient::Request(Stream& stream, std::string_view request)
{
    const std::string framed = FrameRequest(request);
    // FrameRequest is empty only when the request is over 0xffff bytes.
    if (framed.empty()) return Status::Fail(Failure::InvalidArgument, "request too long");
    if (Status sent = stream.WriteAll(framed, options_.ioTimeout); !sent.ok()) return sent;

    // The server answers with a four-byte word; after FAIL a framed message gives the reason.
    std::array<char, 4> word{};
    if (Status read = ReadExact(stream, word, options_.ioTimeout); !read.ok()) return read;
    const std::string_view answer(word.data(), word.size());
    if (answer == "OKAY") return {};
    if (answer != "FAIL")
        return Status::Fail(Failure::ProtocolError, "unknown status word " + Printable(answer));
    auto message = ReadFramed(stream);
    if (!message.ok()) return message.status;
    // The server's message is cut to 400 bytes of printable text.
    return Status::Fail(Failure::ServerRefused, Printable(message.value, 400));
}

Result<std::string> AdbClient::ReadFramed(Stream& stream)
{
    using R = Result<std::string>;
    std::array<char, 4> length{};
    if (Status read = ReadExact(stream, length, options_.ioTimeout); !read.ok()) return R::Fail(read);
    const auto size = ParseLength(std::string_view(length.data(), length.size()));
    if (!size)
        return R::Fail(Status::Fail(Failure::ProtocolError,
                                    "bad length " + Printable(std::string_view(length.data(), 4))));
    // The length is at most 0xffff, so the body is at most 65535 bytes.
    std::string body(*size, '\0');
    if (Status read = ReadExact(stream, body, options_.ioTimeout); !read.ok()) return R::Fail(read);
    return R::Of(std::move(body));
}

Result<std::string> AdbClient::ReadToEnd(Stream& stream, std::size_t limit, Milliseconds timeout)
{
    std::string text;
    std::array<char, 1024> buffer{};
    // One deadline for the whole answer: a peer that trickles a byte now and then does not
    // stretch it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (text.size() < limit) {
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
        std::size_t got = 0;
        // Once the deadline has passed, left is negative and is clamped to zero before it reaches
        // ReadSome.
        if (Status read = stream.ReadSome(buffer, got, std::max(left, Milliseconds(0))); !read.ok()) {
            // A stream that broke after it answered still answered.
            if (read.failure == Failure::ConnectionLost && !text.empty()) break;
            return Result<std::string>::Fail(read);
        }
        // Zero bytes means the peer ended the stream.
        if (got == 0) break;
        // Bytes past limit are dropped, and the loop then ends: with limit 4096, 4000 bytes held
        // and 1024 read, only 96 are kept.
        text.append(buffer.data(), std::min(got, limit - text.size()));
    }
    return Result<std::string>::Of(std::move(text));
}

Result<unsigned> AdbClient::ServerVersion()
{
    using R = Result<unsigned>;
    auto stream = Open();
    if (!stream.ok()) return R::Fail(stream.status);
    if (Status asked = Request(*stream.value, "host:version"); !asked.ok()) return R::Fail(asked);
    auto text = ReadFramed(*stream.value);
    if (!text.ok()) return R::Fail(text.status);
    const auto version = ParseServerVersion(text.value);
    if (!version) return R::Fail(Status::Fail(Failure::ProtocolError, "bad version " + Printable(text.value)));
    return R::Of(*version);
}

Result<std::vector<DeviceEntry>> AdbClient::Devices()
{
    using R = Result<std::vector<DeviceEntry>>;
    auto stream = Open();
    if (!stream.ok()) return R::Fail(stream.status);
    if (Status asked = Request(*stream.value, "host:devices-l"); !asked.ok()) return R::Fail(asked);
    auto text = ReadFramed(*stream.value);
    if (!text.ok()) return R::Fail(text.status);
    // host:devices-l gives one line per device with "key:value" words after the state.
    return R::Of(ParseDeviceList(text.value));
}

Result<std::unique_ptr<Stream>> AdbClient::OpenToDevice(const std::string& serial)
{
    using R = Result<std::unique_ptr<Stream>>;
    // The serial is checked before it becomes part of the host:transport request.
    if (!IsSafeSerial(serial)) return R::Fail(Status::Fail(Failure::InvalidArgument, "unusable serial"));
    auto stream = Open();
    if (!stream.ok()) return stream;
    if (Status switched = Request(*stream.value, "host:transport:" + serial); !switched.ok())
        return R::Fail(switched.failure == Failure::ServerRefused ? DeviceRefusal(std::move(switched)) : switched);
    return stream;
}

Result<std::string> AdbClient::Model(const std::string& serial)
{
    using R = Result<std::string>;
    auto stream = OpenToDevice(serial);
    if (!stream.ok()) return R::Fail(stream.status);
    if (Status asked = Request(*stream.value, "shell:getprop ro.product.model"); !asked.ok()) return R::Fail(asked);
    // A shell reply is not framed, so it is read until the phone closes the stream, up to
    // kAnswerLimit bytes.
    auto text = ReadToEnd(*stream.value, kAnswerLimit, options_.ioTimeout);
    if (!text.ok()) return text;
    return R::Of(Printable(text.value));
}

Status AdbClient::Install(const std::string& serial, const std::filesystem::path& package,
                          const InstallProgress& progress)
{
    std::error_code error;
    // The size is measured before the file is opened, and -S tells the package manager exactly how
    // many bytes to expect, so the loop must send exactly that many.
    const std::uint64_t size = std::filesystem::file_size(package, error);
    if (error) return Status::Fail(Failure::FileUnreadable, package.string() + ": " + error.message());
    std::ifstream file(package, std::ios::binary);
    if (!file) return Status::Fail(Failure::FileUnreadable, package.string() + ": cannot open");

    auto stream = OpenToDevice(serial);
    if (!stream.ok()) return stream.status;
    // The command holds nothing but the size this program measured itself.
    if (Status asked = Request(*stream.value, "exec:cmd package install -S " + std::to_string(size)); !asked.ok())
        return asked;

    std::vector<char> chunk(kChunk);
    std::uint64_t sent = 0;
    while (sent < size) {
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(kChunk, size - sent));
        file.read(chunk.data(), want);
        // A file shorter than its measured size fails here instead of sending fewer bytes than -S
        // promised.
        if (file.gcount() != want)
            return Status::Fail(Failure::FileUnreadable, package.string() + ": shorter than its size");
        if (Status written = stream.value->WriteAll(std::span(chunk.data(), static_cast<std::size_t>(want)),
                                                   options_.ioTimeout);
            !written.ok()) {
            // A phone that refuses early (no room) answers and closes before taking it all.
            auto early = ReadToEnd(*stream.value, kAnswerLimit, Milliseconds(500));
            // Only an answer the package manager gave as a refusal replaces the write error; an
            // empty, unreadable or other answer leaves the write error with the byte count.
            if (early.ok() && !early.value.empty()) {
                Status answer = ParseInstallAnswer(early.value);
                if (answer.failure == Failure::InstallRefused) return answer;
            }
            written.detail += " after " + std::to_string(sent) + " of " + std::to_string(size) + " bytes";
            return written;
        }
        sent += static_cast<std::uint64_t>(want);
        // progress is called after each chunk; a 150000-byte file reports 65536, 131072 and
        // 150000, and a false return cancels the install.
        if (progress && !progress(sent, size))
            return Status::Fail(Failure::Cancelled, "stopped after " + std::to_string(sent) + " bytes");
    }

    // The verdict is awaited with installAnswerTimeout rather than ioTimeout, and read up to
    // kAnswerLimit bytes.
    auto answer = ReadToEnd(*stream.value, kAnswerLimit, options_.installAnswerTimeout);
    if (!answer.ok()) return answer.status;
    return ParseInstallAnswer(answer.value);
}

}  // namespace qf::phone
