// A phone for the tests: a small ADB daemon on a loopback TCP port, speaking the device side
// of the ADB transport (CNXN, AUTH, OPEN, OKAY, WRTE, CLSE), which the real adb server reaches
// with `adb -P <port> connect 127.0.0.1:<device port>`. It answers getprop with its model,
// records the bytes of `cmd package install` and answers with the outcome a case needs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qf::test {

struct FakeDeviceOptions {
    std::string model = "Quillfern Test Phone";
    // false: the phone asks for authentication and never accepts a key, as one does until
    // its owner allows USB debugging.
    bool authorized = true;
    // What the package manager prints once it has every byte.
    std::string installAnswer = "Success\n";
    // Answers and closes the stream after this many bytes, without waiting for the rest, as
    // a package manager that gives up early does.
    std::optional<std::size_t> answerAfterBytes = std::nullopt;
    // Unplugged after this many bytes of a package: the connection and the port close.
    std::optional<std::size_t> goneAfterBytes = std::nullopt;
};

class FakeAdbDevice {
public:
    explicit FakeAdbDevice(FakeDeviceOptions options = {});
    ~FakeAdbDevice();
    FakeAdbDevice(const FakeAdbDevice&) = delete;
    FakeAdbDevice& operator=(const FakeAdbDevice&) = delete;

    std::uint16_t port() const { return port_; }
    std::string serial() const { return "127.0.0.1:" + std::to_string(port_); }

    // Every service the server opened on the phone, in order ("shell:getprop ...").
    std::vector<std::string> services() const;
    // The bytes of the last package install, as far as they came.
    std::vector<char> installedBytes() const;
    // Whether the last install ran to its answer, and how many installs did.
    bool answeredInstall() const;
    int installsAnswered() const;

private:
    struct Stream;
    void Serve();
    void ServeConnection(int fd);

    FakeDeviceOptions options_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> services_;
    std::vector<char> installed_;
    bool answered_ = false;
    int installsAnswered_ = 0;
    std::thread thread_;
};

}  // namespace qf::test
