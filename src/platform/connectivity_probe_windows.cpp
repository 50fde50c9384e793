// The connectivity probe on Windows, through WinINet: the system's own proxy settings and its
// own time-outs, and a request that neither reads nor fills the cache.
#include "platform/connectivity_probe.h"

#include <windows.h>
#include <wininet.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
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
    const HINTERNET session = ::InternetOpenA(userAgent_.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session) return false;
    DWORD timeout = static_cast<DWORD>(timeout_.count());
    for (const DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionA(session, option, &timeout, sizeof timeout);

    // The request runs on a thread of its own and is waited for no longer than the time-out:
    // WinINet does not always keep its own (Wine's waits for a silent server for ever). Past
    // it, closing the session ends the request, and the thread finishes on its own.
    struct Exchange {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool answered = false;
    };
    const auto exchange = std::make_shared<Exchange>();
    std::thread worker([exchange, session, address] {
        // Fresh from the network and kept nowhere; a redirect is an answer too (following it
        // would only ask a second host), as on Linux.
        constexpr DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                                 INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
        InternetHandle request{::InternetOpenUrlA(session, address.c_str(), nullptr, 0, kFlags, 0)};
        // The URL opened with a status line: an HTTP answer came, whatever its status. (A
        // connection closed without a word opens too, as an answer of HTTP/0.9 without one.)
        DWORD status = 0;
        DWORD size = sizeof status;
        const bool answered =
            request.handle &&
            ::HttpQueryInfoA(request.handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                             nullptr) &&
            status >= 100;
        const std::lock_guard lock(exchange->mutex);
        exchange->answered = answered;
        exchange->finished = true;
        exchange->done.notify_all();
    });
    bool finished = false;
    bool answered = false;
    {
        std::unique_lock lock(exchange->mutex);
        finished = exchange->done.wait_for(lock, timeout_ + std::chrono::milliseconds(500),
                                           [&] { return exchange->finished; });
        answered = finished && exchange->answered;
    }
    if (finished) {
        // The request's handle is closed by now: the session goes after it, never beside it.
        worker.join();
        ::InternetCloseHandle(session);
    } else {
        ::InternetCloseHandle(session);
        worker.detach();
    }
    return answered;
}

}  // namespace qf
