#pragma once
// What the program's transfers share: connections kept open between requests, TLS sessions,
// the proxy settings. One session serves the whole run; a transfer that outlives its session
// fails instead of touching it.
#include <memory>

namespace qf {

class NetworkSession {
public:
    virtual ~NetworkSession() = default;

protected:
    NetworkSession() = default;
};

// A session of the network backend the program links (Qt's network access on Linux).
std::unique_ptr<NetworkSession> CreateNetworkSession();

}  // namespace qf
