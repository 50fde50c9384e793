#pragma once
// What the program's transfers share: connections kept open between requests, TLS sessions,
// the proxy settings. One session serves the whole run; a transfer that outlives its session
// fails instead of touching it.
#include <memory>

namespace qf {

class NetworkSession {
public:
    NetworkSession();
    ~NetworkSession();
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    // The network backend's side of the session (Qt's network access on Linux).
    class Impl;
    Impl& Backend() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// A session on the heap, for owners that end it at a moment of their choosing.
std::unique_ptr<NetworkSession> CreateNetworkSession();

}  // namespace qf
