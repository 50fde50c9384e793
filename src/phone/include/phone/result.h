// How a talk with the ADB server or a phone ended. Every call of the library reports through
// these values; nothing throws across its boundary.
#pragma once

#include <string>
#include <utility>

namespace qf::phone {

enum class Failure {
    None,
    // No ADB server answers on the port and no adb program was found to start one.
    NoServer,
    // adb was found and run, but no server answered afterwards.
    ServerDidNotStart,
    // Nothing listens on the port (the connection was refused).
    NotListening,
    // Nothing came within the time allowed.
    TimedOut,
    // The server or the phone closed the connection before the talk was over (a phone
    // unplugged in the middle of a transfer ends here).
    ConnectionLost,
    // The other side broke the protocol (a bad length, an unknown status word).
    ProtocolError,
    // The server answered FAIL with a message of its own.
    ServerRefused,
    // The serial names no connected device.
    NoDevice,
    // Connected, but USB debugging has not been allowed on the phone.
    DeviceUnauthorized,
    DeviceOffline,
    // The package manager refused the package; `Status::code` holds its code.
    InstallRefused,
    // The package file on this computer could not be read whole.
    FileUnreadable,
    // The caller asked to stop (its progress callback said so).
    Cancelled,
    // An argument this library will not send (a serial with control characters...).
    InvalidArgument,
};

struct Status {
    Failure failure = Failure::None;
    // What exactly happened, for a developer or a log: the server's message, the system's
    // error text, the phone's answer.
    std::string detail;
    // The package manager's code (INSTALL_FAILED_...), when it gave one.
    std::string code;

    bool ok() const { return failure == Failure::None; }
    static Status Fail(Failure failure, std::string detail, std::string code = {})
    {
        return {failure, std::move(detail), std::move(code)};
    }
};

template <typename T>
struct Result {
    Status status;
    T value{};

    bool ok() const { return status.ok(); }
    static Result Of(T value) { return {Status{}, std::move(value)}; }
    static Result Fail(Status status) { return {std::move(status), T{}}; }
};

// A short stable token of a failure, for tests and logs.
const char* Token(Failure failure);

}  // namespace qf::phone
