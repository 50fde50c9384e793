#pragma once
// Where the transfer cases find the fault server's three sites: in the test process itself on
// Linux (transfer_case_sites_local.cpp), in a Linux process beside Wine, reached on loopback,
// for the Windows build (windows/transfer_case_sites_remote.cpp). Either way the test
// authority is trusted by the client's own store first.
#include <filesystem>
#include <string>
#include <string_view>

#include "download/transfer_cases.h"

namespace qf::test {

struct CaseSites {
    int plainPort = 0;
    int trustedPort = 0;
    int untrustedPort = 0;
    std::filesystem::path log;  // see TransferCaseServers::LogFile

    std::string Url(Site site, std::string_view path) const {
        const bool tls = site != Site::Plain;
        const int port = site == Site::Plain ? plainPort : site == Site::Trusted ? trustedPort : untrustedPort;
        // TLS peers by name: Wine's certificate check matches DNS names only, not addresses.
        return std::string(tls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port) +
               std::string(path);
    }
};

// The sites of this run, set up on first use; a fatal test failure when they cannot be had.
const CaseSites* TheCaseSites(std::string& why);

}  // namespace qf::test
