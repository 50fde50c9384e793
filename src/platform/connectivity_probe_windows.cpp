// The connectivity probe on Windows, through WinINet: the system's own proxy settings and its
// own time-outs, and a request that neither reads nor fills the cache.
#include "platform/connectivity_probe.h"

#include <windows.h>
#include <wininet.h>

#include <utility>

namespace qf {
namespace {

// The handles WinINet gives, closed on every way out.
struct InternetHandle {
    HINTERNET handle = nullptr;
    ~InternetHandle() {
        if (handle) ::InternetCloseHandle(handle);
    }
};

bool HasHost(const std::string& address) {
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    if (!::InternetCrackUrlA(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) return false;
    return (parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS) &&
           parts.dwHostNameLength > 0;
}

}  // namespace

HttpConnectivityProbe::HttpConnectivityProbe(std::string userAgent, std::chrono::milliseconds timeout)
    : userAgent_(std::move(userAgent)), timeout_(timeout) {}

bool HttpConnectivityProbe::Reachable(const std::string& address) {
    if (!HasHost(address)) return false;
    InternetHandle session{::InternetOpenA(userAgent_.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
    if (!session.handle) return false;
    DWORD timeout = static_cast<DWORD>(timeout_.count());
    for (const DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionA(session.handle, option, &timeout, sizeof timeout);
    // Fresh from the network and kept nowhere; a redirect is an answer too (following it would
    // only ask a second host), as on Linux.
    constexpr DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                             INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    InternetHandle request{::InternetOpenUrlA(session.handle, address.c_str(), nullptr, 0, kFlags, 0)};
    // The URL opened: an HTTP answer came, whatever its status.
    return request.handle != nullptr;
}

}  // namespace qf
