// A byte stream to a TCP port on this machine. The ADB client speaks through this interface
// only, so the POSIX socket behind it can have a Winsock sibling without touching the client.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "phone/result.h"

namespace qf::phone {

using Milliseconds = std::chrono::milliseconds;

class Stream {
public:
    virtual ~Stream() = default;
    // Writes every byte or fails (TimedOut when the other side stops taking bytes for
    // `timeout`, ConnectionLost when it is gone).
    virtual Status WriteAll(std::span<const char> bytes, Milliseconds timeout) = 0;
    // Reads at least one byte and at most bytes.size() into `bytes`; `got` = 0 means the
    // other side closed the stream in order. Waits at most `timeout` for the first byte.
    virtual Status ReadSome(std::span<char> bytes, std::size_t& got, Milliseconds timeout) = 0;
};

// Connects to 127.0.0.1:`port`. A refused connection fails with NotListening.
Result<std::unique_ptr<Stream>> ConnectLoopback(std::uint16_t port, Milliseconds timeout);

}  // namespace qf::phone
