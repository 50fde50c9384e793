// The real adb server of the Android platform tools, run for one test on a port of its own
// (adb -P) with a home folder of its own, so no test touches a server on 5037 or the
// developer's keys, and tests run side by side. The server is killed when the object goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "phone/adb_client.h"

namespace qf::test {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs a program with its arguments (no shell) and waits for it, collecting what it prints.
ProgramRun RunProgram(const std::vector<std::string>& arguments);

// A loopback port that nothing listens on at the moment of asking.
std::uint16_t FreeLoopbackPort();

class PrivateAdbServer {
public:
    // Empty when adb is not installed: the caller skips.
    static std::filesystem::path Adb();

    PrivateAdbServer();
    ~PrivateAdbServer();
    PrivateAdbServer(const PrivateAdbServer&) = delete;
    PrivateAdbServer& operator=(const PrivateAdbServer&) = delete;

    std::uint16_t port() const { return port_; }
    phone::ClientOptions clientOptions() const;
    // adb -P <port> connect 127.0.0.1:<device port>
    ProgramRun Connect(std::uint16_t devicePort) const;
    // Waits until the server lists `serial` in `state`; false after the time allowed, with
    // the last list in `seen`.
    bool WaitForState(const std::string& serial, phone::DeviceState state, std::string& seen) const;

private:
    std::filesystem::path adb_;
    std::filesystem::path home_;
    std::uint16_t port_ = 0;
};

}  // namespace qf::test
