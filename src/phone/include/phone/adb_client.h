// A client of the ADB server that the Android platform tools run on this computer, speaking
// its host protocol: the server's version, the connected devices, a phone's model, and
// installing a package the way `adb install` streams it. Every call opens its own connection
// to the server, bounds every read and every wait, and reports through Result; nothing that
// a phone sends is ever put into a command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "phone/adb_answers.h"
#include "phone/result.h"
#include "phone/stream.h"

namespace qf::phone {

struct ClientOptions {
    // The server's port on 127.0.0.1 (adb's own default; tests run a server of their own).
    std::uint16_t port = 5037;
    Milliseconds connectTimeout{3000};
    // Every read of an answer, and every write that the other side does not take.
    Milliseconds ioTimeout{10000};
    // After the last byte of a package, the package manager checks and installs it before
    // it answers; large games take a while on slow phones.
    Milliseconds installAnswerTimeout{180000};
    // Start the server with `adb start-server` when none answers and adb is found.
    bool startServer = true;
    // The adb program to start; empty: "adb" looked up in `searchPath`.
    std::filesystem::path adbProgram;
    // Folders to look for adb in, separated as in PATH; empty: the PATH of this process.
    std::string searchPath;
    // How long `adb start-server` may take to bring the server up.
    Milliseconds serverStartTimeout{15000};
};

// Called while a package is streamed: bytes sent so far and the package's size. Returning
// false stops the transfer (Cancelled).
using InstallProgress = std::function<bool(std::uint64_t sent, std::uint64_t total)>;

class AdbClient {
public:
    explicit AdbClient(ClientOptions options = {});

    // The server's protocol version (host:version). Starts the server when allowed.
    Result<unsigned> ServerVersion();
    // Every device the server knows, in every state (host:devices-l).
    Result<std::vector<DeviceEntry>> Devices();
    // The phone's model as it names itself (getprop ro.product.model), made printable.
    Result<std::string> Model(const std::string& serial);
    // Streams the package to the phone and installs it (cmd package install -S <size>).
    Status Install(const std::string& serial, const std::filesystem::path& package,
                   const InstallProgress& progress = {});

    const ClientOptions& options() const { return options_; }

private:
    Result<std::unique_ptr<Stream>> Open();
    Result<std::unique_ptr<Stream>> OpenToDevice(const std::string& serial);
    Status Request(Stream& stream, std::string_view request);
    Result<std::string> ReadFramed(Stream& stream);
    Result<std::string> ReadToEnd(Stream& stream, std::size_t limit, Milliseconds timeout);

    ClientOptions options_;
};

// Where adb would be started from: `program` if it names an executable file, otherwise the
// first executable "adb" in the folders of `searchPath` (PATH when empty). Empty if none.
// On Windows: adb.exe, beside this program first, then in the folders of `searchPath`.
std::filesystem::path FindAdb(const std::filesystem::path& program, const std::string& searchPath);

// Runs `adb -P <port> start-server` as a program with its arguments (no shell), with no
// input and its output discarded, and waits at most `timeout` for it to end.
Status StartServer(const std::filesystem::path& adb, std::uint16_t port, Milliseconds timeout);

}  // namespace qf::phone
