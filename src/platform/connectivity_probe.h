#pragma once
// Whether the Internet can be reached, asked once at start-up: one fresh GET of a well-known
// address. The caller waits for the answer without running the GUI event loop, so no window
// timer and no other handler runs in the meantime.
#include <chrono>
#include <string>

namespace qf {

class ConnectivityProbe {
public:
    virtual ~ConnectivityProbe() = default;
    // True when the address answered with an HTTP response of any status; false for every
    // failure to get one (no network, unknown host, refused connection, time-out, an address
    // that is not a URL with a host). |address| is UTF-8.
    virtual bool Reachable(const std::string& address) = 0;
};

// The probe over HTTP. The request bypasses every cache, reading and writing, so the answer
// is about the network now and not about an earlier visit.
class HttpConnectivityProbe final : public ConnectivityProbe {
public:
    // Name resolution, connection and the first response together get this long.
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    explicit HttpConnectivityProbe(std::string userAgent,
                                   std::chrono::milliseconds timeout = kDefaultTimeout);

    bool Reachable(const std::string& address) override;

private:
    std::string userAgent_;
    std::chrono::milliseconds timeout_;
};

}  // namespace qf
