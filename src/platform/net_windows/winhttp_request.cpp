#include "platform/net_windows/winhttp_request.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/ui_win32/win32_backend.h"

namespace qf::winhttp {

struct Request::Shared {
    std::shared_ptr<SessionHandle> session;
    Options options;
    Callbacks callbacks;
    std::mutex mutex;
    std::condition_variable changed;  // body bytes taken, progress, a stop or the end
    bool stopped = false;
    bool ended = false;            // the end was handed over; nothing follows it
    bool waitingForOwner = false;  // the owner has the turn: no time-out meanwhile
    bool headHanded = false;
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
    std::int64_t pending = 0;
    std::atomic<unsigned long> secureFailure{0};  // WINHTTP_CALLBACK_STATUS_FLAG_... of the handshake
    HINTERNET connection = nullptr;  // the handles in use, closed by whoever stops first
    HINTERNET request = nullptr;

    bool inCall = false;  // the request's thread is inside a call that may block

    // Runs |call|, which may block on the handles, unless the request is over; false when it
    // is over before or after. While it runs, a stop or the time-out closes the handles to end
    // it; otherwise the handles are this thread's alone, so a value that WinHTTP may hand out
    // again once closed is never used after another thread closed it.
    template <typename Call>
    bool Blocking(Call call) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (stopped || ended) return false;
            inCall = true;
        }
        call();
        const std::lock_guard<std::mutex> lock(mutex);
        inCall = false;
        return !stopped && !ended;
    }
    // From another thread: ends a blocked call by closing the handles, which the request's
    // thread closes itself otherwise.
    void CloseIfBlocked() { Close(true); }
    // Closes the handles on the request's own thread.
    void CloseHandles() { Close(false); }
    void Close(bool onlyIfBlocked) {
        HINTERNET request_ = nullptr;
        HINTERNET connection_ = nullptr;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (onlyIfBlocked && !inCall) return;
            request_ = request;
            connection_ = connection;
            request = nullptr;
            connection = nullptr;
        }
        if (request_) ::WinHttpCloseHandle(request_);
        if (connection_) ::WinHttpCloseHandle(connection_);
    }
    bool Over() {
        const std::lock_guard<std::mutex> lock(mutex);
        return stopped || ended;
    }
    void Progress() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            lastProgress = std::chrono::steady_clock::now();
        }
        changed.notify_all();
    }
    // Hands the head or a block over unless the request is over.
    template <typename Call>
    bool Hand(Call call) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (stopped || ended) return false;
        call();
        return true;
    }
    void HandEnd(End end) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (stopped || ended) return;
            ended = true;
            end.afterHead = headHanded;
            callbacks.end(std::move(end));
        }
        changed.notify_all();
    }
    void Run();
    void Watch();
};

namespace {

// Header values are ASCII; anything else is kept byte for byte as Latin-1, as Qt keeps them.
std::string Narrowed(const std::wstring& text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t c : text) narrow.push_back(static_cast<char>(c & 0xFF));
    return narrow;
}

// A header of the answer, or nothing when it is absent.
bool QueryHeader(HINTERNET request, DWORD query, std::wstring& value) {
    DWORD bytes = 0;
    ::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &bytes,
                          WINHTTP_NO_HEADER_INDEX);
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    if (!::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, buffer.data(), &bytes,
                               WINHTTP_NO_HEADER_INDEX)) {
        return false;
    }
    value.assign(buffer.data(), bytes / sizeof(wchar_t));
    return true;
}

std::string Header(HINTERNET request, DWORD query) {
    std::wstring value;
    return QueryHeader(request, query, value) ? Narrowed(value) : std::string();
}

bool IsRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 ||
           status == 308;
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

bool HasScheme(const std::wstring& url) {
    const std::wstring lower = Lower(url.substr(0, 8));
    return lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0;
}

// Where a Location header points, read against the address it was answered for.
std::wstring Resolve(const std::wstring& base, const std::wstring& location) {
    if (HasScheme(location)) return location;
    const std::size_t schemeEnd = base.find(L"://");
    if (schemeEnd == std::wstring::npos) return location;
    if (location.rfind(L"//", 0) == 0) return base.substr(0, schemeEnd + 1) + location;
    const std::size_t pathStart = base.find(L'/', schemeEnd + 3);
    const std::wstring origin = pathStart == std::wstring::npos ? base : base.substr(0, pathStart);
    if (!location.empty() && location.front() == L'/') return origin + location;
    std::wstring path = pathStart == std::wstring::npos ? L"/" : base.substr(pathStart);
    path = path.substr(0, path.find_first_of(L"?#"));
    return origin + path.substr(0, path.rfind(L'/') + 1) + location;
}

bool IsHttps(const std::wstring& url) { return Lower(url.substr(0, 8)) == L"https://"; }

// WinHTTP tells why a handshake failed only here; the call itself fails with
// ERROR_WINHTTP_SECURE_FAILURE for a refused certificate and a failed handshake alike.
void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information, DWORD length) {
    if (status != WINHTTP_CALLBACK_STATUS_SECURE_FAILURE || context == 0 || length < sizeof(DWORD)) return;
    auto* failure = reinterpret_cast<std::atomic<unsigned long>*>(context);
    *failure = *static_cast<const DWORD*>(information);
}

constexpr unsigned long kCertificateFlags =
    WINHTTP_CALLBACK_STATUS_FLAG_CERT_REV_FAILED | WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CERT |
    WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED | WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA |
    WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID | WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID |
    WINHTTP_CALLBACK_STATUS_FLAG_CERT_WRONG_USAGE;

bool IsCertificateError(unsigned long error) {
    return error == ERROR_WINHTTP_SECURE_INVALID_CA || error == ERROR_WINHTTP_SECURE_CERT_CN_INVALID ||
           error == ERROR_WINHTTP_SECURE_CERT_DATE_INVALID || error == ERROR_WINHTTP_SECURE_INVALID_CERT ||
           error == ERROR_WINHTTP_SECURE_CERT_REVOKED || error == ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE ||
           error == ERROR_WINHTTP_SECURE_CERT_REV_FAILED;
}

}  // namespace

SessionHandle::SessionHandle() {
    handle_ = ::WinHttpOpen(L"QuillfernGames", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, 0);
    if (handle_) {
        // TLS 1.2 and 1.3; a system that knows no 1.3 keeps 1.2.
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | 0x00002000 /* TLS 1.3 */;
        if (!::WinHttpSetOption(handle_, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
            protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
            ::WinHttpSetOption(handle_, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
        }
    }
}

SessionHandle::~SessionHandle() {
    if (handle_) ::WinHttpCloseHandle(handle_);
}

void Request::Shared::Run() {
    std::wstring url = options.url;
    End end;
    int redirects = 0;
    for (;;) {
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = static_cast<DWORD>(-1);
        parts.dwUrlPathLength = static_cast<DWORD>(-1);
        parts.dwExtraInfoLength = static_cast<DWORD>(-1);
        parts.dwSchemeLength = static_cast<DWORD>(-1);
        if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) ||
            (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
            end.error = ERROR_WINHTTP_INVALID_URL;
            break;
        }
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
        // The fragment is the client's own.
        const std::wstring extra(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        object += extra.substr(0, extra.find(L'#'));
        if (object.empty()) object = L"/";

        HINTERNET connection = ::WinHttpConnect(session->Get(), host.c_str(), parts.nPort, 0);
        HINTERNET request =
            connection ? ::WinHttpOpenRequest(connection, L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                              WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)
                       : nullptr;
        const DWORD openError = ::GetLastError();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (stopped || ended) {
                if (request) ::WinHttpCloseHandle(request);
                if (connection) ::WinHttpCloseHandle(connection);
                return;
            }
            this->connection = connection;
            this->request = request;
        }
        if (!request) {
            end.error = openError;
            break;
        }
        const DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&secureFailure);
        ::WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, const_cast<DWORD_PTR*>(&context), sizeof context);
        ::WinHttpSetStatusCallback(request, OnStatus, WINHTTP_CALLBACK_FLAG_SECURE_FAILURE, 0);
        // Redirects are followed here, where their number and their schemes are checked.
        DWORD disable = WINHTTP_DISABLE_REDIRECTS;
        ::WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &disable, sizeof disable);
        // The time-out is the watch thread's; WinHTTP's own, later, only backs it up. Equal,
        // they raced, and Wine fails a receive that times out as a lost connection.
        const int backstop = options.timeoutMilliseconds > std::numeric_limits<int>::max() / 2 - 1000
                                 ? std::numeric_limits<int>::max()
                                 : options.timeoutMilliseconds * 2 + 1000;
        ::WinHttpSetTimeouts(request, backstop, backstop, backstop, backstop);
        // A package is the raw body: identity is asked for, and WinHTTP decodes nothing unless
        // told to.
        std::wstring headers = L"Accept-Encoding: identity\r\n";
        if (options.rangeStart > 0) {
            headers += L"Range: bytes=" + std::to_wstring(options.rangeStart) + L"-\r\n";
            headers += L"If-Range: " + win32ui::Wide(options.rangeValidator) + L"\r\n";
        }
        Progress();
        bool answered = false;
        DWORD error = 0;
        if (!Blocking([&] {
                answered = ::WinHttpSendRequest(request, headers.c_str(), static_cast<DWORD>(headers.size()),
                                                WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
                           ::WinHttpReceiveResponse(request, nullptr);
                error = answered ? 0 : ::GetLastError();
            })) {
            break;
        }
        if (!answered) {
            end.error = error;
            end.certificateRefused = IsCertificateError(end.error) ||
                                     (end.error == ERROR_WINHTTP_SECURE_FAILURE &&
                                      (secureFailure.load() & kCertificateFlags) != 0);
            break;
        }
        Progress();
        DWORD status = 0;
        DWORD statusBytes = sizeof status;
        ::WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                              WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusBytes, WINHTTP_NO_HEADER_INDEX);
        std::wstring location;
        if (IsRedirectStatus(static_cast<int>(status)) && QueryHeader(request, WINHTTP_QUERY_LOCATION, location)) {
            const std::wstring next = Resolve(url, location);
            CloseHandles();
            if (++redirects > kMaximumRedirects) {
                end.reason = "the server redirected the request too many times";
                break;
            }
            if (IsHttps(url) && !IsHttps(next)) {
                end.reason = "the server redirected the request to an insecure address";
                break;
            }
            url = next;
            continue;
        }

        Head head;
        head.status = static_cast<int>(status);
        head.reason = Header(request, WINHTTP_QUERY_STATUS_TEXT);
        std::wstring length;
        head.hasContentLength = QueryHeader(request, WINHTTP_QUERY_CONTENT_LENGTH, length);
        head.contentLength = Narrowed(length);
        head.contentRange = Header(request, WINHTTP_QUERY_CONTENT_RANGE);
        head.etag = Header(request, WINHTTP_QUERY_ETAG);
        head.lastModified = Header(request, WINHTTP_QUERY_LAST_MODIFIED);
        if (!Hand([&] {
                callbacks.head(std::move(head));
                headHanded = true;
            })) {
            break;
        }

        std::string block(256 * 1024, '\0');
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                waitingForOwner = true;
                changed.wait(lock, [this] { return stopped || ended || pending < kPendingLimit; });
                waitingForOwner = false;
                lastProgress = std::chrono::steady_clock::now();
                if (stopped || ended) break;
            }
            changed.notify_all();
            // What has arrived, whatever the block's size: a read of a whole block would wait
            // for all of it, and bytes that came before a stall would never be handed over.
            DWORD available = 0;
            DWORD read = 0;
            DWORD error = 0;
            if (!Blocking([&] {
                    if (!::WinHttpQueryDataAvailable(request, &available)) {
                        error = ::GetLastError();
                    } else if (available > 0 &&
                               !::WinHttpReadData(request, block.data(),
                                                  std::min<DWORD>(available, static_cast<DWORD>(block.size())),
                                                  &read)) {
                        error = ::GetLastError();
                    }
                })) {
                break;
            }
            if (error != 0) {
                end.error = error;
                break;
            }
            Progress();
            if (available == 0) break;
            if (read == 0) break;
            if (!Hand([&] {
                    pending += read;
                    callbacks.body(block.substr(0, read));
                })) {
                break;
            }
        }
        break;
    }
    CloseHandles();
    HandEnd(std::move(end));
}

void Request::Shared::Watch() {
    const auto timeout = std::chrono::milliseconds(options.timeoutMilliseconds);
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopped && !ended) {
        if (waitingForOwner) {
            changed.wait(lock);
            continue;
        }
        const auto due = lastProgress + timeout;
        if (std::chrono::steady_clock::now() < due) {
            changed.wait_until(lock, due);
            continue;
        }
        // The network has had its time: the request ends here, and the handles are closed so
        // the call it is blocked in returns.
        ended = true;
        End end;
        end.error = ERROR_WINHTTP_TIMEOUT;
        end.afterHead = headHanded;
        callbacks.end(std::move(end));
        lock.unlock();
        changed.notify_all();
        CloseIfBlocked();
        return;
    }
}

Request::Request(std::shared_ptr<SessionHandle> session, Options options, Callbacks callbacks)
    : shared_(std::make_shared<Shared>()) {
    shared_->session = std::move(session);
    shared_->options = std::move(options);
    shared_->callbacks = std::move(callbacks);
    // The threads hold what they use; they end on their own once stopped, whoever is gone by
    // then.
    std::thread([shared = shared_] { shared->Run(); }).detach();
    std::thread([shared = shared_] { shared->Watch(); }).detach();
}

Request::~Request() { Stop(); }

void Request::Stop() {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopped = true;
    }
    shared_->changed.notify_all();
    shared_->CloseIfBlocked();
}

void Request::Consumed(std::int64_t bytes) {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->pending -= bytes;
    }
    shared_->changed.notify_all();
}

}  // namespace qf::winhttp
