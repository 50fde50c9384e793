// The transfer on WinHTTP: the Windows side of internet_transfer.h. A request runs on a thread
// of its own (winhttp_request.h); what it hands over is posted to the GUI thread, where the
// answer is judged, the body written and the state changes delivered, as on Linux.
#include "platform/internet_transfer.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "platform/answer_head.h"
#include "platform/net_windows/winhttp_request.h"
#include "platform/network_session.h"
#include "platform/transfer_failure.h"
#include "platform/yield.h"

namespace qf {
namespace {

// Why a request got no answer, as the end of "Download failed: <reason>.", in the words the
// Linux transfer uses for the same failures.
std::string NoAnswerReason(unsigned long error) {
    switch (error) {
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "the server refused the connection";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "the server could not be found";
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
        case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
            return "the server's certificate is not trusted";
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
            return "a secure connection to the server could not be made";
        case ERROR_WINHTTP_CONNECTION_ERROR:
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
            return "the server closed the connection without answering";
        case ERROR_WINHTTP_TIMEOUT:
            return kNoAnswerInTime;
        default:
            break;
    }
    if (error == ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR || error == ERROR_WINHTTP_AUTODETECTION_FAILED ||
        error == ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT || error == ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT) {
        return "the proxy server could not be used";
    }
    return "the server could not be reached";
}

std::wstring Widened(std::string_view text) {
    if (text.empty()) return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          wide.data(), length);
    return wide;
}

// An absolute http or https address that WinHTTP can read.
bool IsWebAddress(const std::wstring& url) {
    if (url.empty()) return false;
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return false;
    return (parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS) &&
           parts.dwHostNameLength > 0;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// The session's WinHTTP handle, and the transfers that use it: they fail when it goes.
class NetworkSession::Impl {
public:
    ~Impl() {
        // A copy: each one lets go of the session while it is told.
        const std::vector<InternetTransfer::Impl*> users = users_;
        for (InternetTransfer::Impl* user : users) SessionGone(user);
    }
    static void SessionGone(InternetTransfer::Impl* user);

    std::shared_ptr<winhttp::SessionHandle> handle = std::make_shared<winhttp::SessionHandle>();
    std::vector<InternetTransfer::Impl*> users_;
};

NetworkSession::NetworkSession() : impl_(std::make_unique<Impl>()) {}
NetworkSession::~NetworkSession() = default;

std::unique_ptr<NetworkSession> CreateNetworkSession() { return std::make_unique<NetworkSession>(); }

class InternetTransfer::Impl {
public:
    Impl() : link_(std::make_shared<Link>(Link{this})) {}
    ~Impl() {
        link_->owner = nullptr;
        Release();
        SetSession(nullptr);
    }

    void SetSession(NetworkSession::Impl* session) {
        if (session_) std::erase(session_->users_, this);
        session_ = session;
        if (session_) session_->users_.push_back(this);
    }
    void OnSessionGone() {
        session_ = nullptr;
        if (!request_) return;
        Release();
        failed_ = true;
        failureText_ = kConnectionLost;
        if (storing_ && body_) body_->EndWriting();
        Post(icError);
    }

    bool Execute(std::string_view url, std::string_view operation);
    std::string GetChunk(std::size_t size);
    void Cancel();
    std::unique_ptr<PartialBody> TakeBody();
    void Deliver(int state) {
        // A copy: the handler may destroy this object, and with it the stored one.
        const std::function<void(int)> handler = handler_;
        if (handler) handler(state);
    }

    NetworkSession::Impl* session_ = nullptr;
    std::function<void(int)> handler_;
    std::chrono::milliseconds timeout_ = kDefaultRequestTimeout;
    std::string urlText_;
    std::filesystem::path target_;
    std::unique_ptr<PartialBody> body_;
    int status_ = 0;
    std::string reason_;
    bool failed_ = false;
    std::string failureText_;
    std::int64_t contentLength_ = -1;
    std::int64_t resumedFrom_ = 0;
    std::unique_ptr<winhttp::Request> request_;

private:
    // What posted calls reach this object through: cleared when it goes.
    struct Link {
        Impl* owner;
    };

    void Send(bool continueKept);
    void Post(int state);
    template <typename Call>
    static void PostFromRequest(const std::weak_ptr<Link>& link, std::uint64_t attempt, Call call);
    void OnHead(winhttp::Head head);
    void OnBody(const std::string& block);
    void OnEnd(const winhttp::End& end);
    KeptBytes Asked() const { return {rangeStart_, rangeTotal_, rangeValidator_}; }
    void AcceptBody(const BodyPlan& plan);
    void FailWriting();
    void Fail(const std::string& reason);
    void Release();

    std::shared_ptr<Link> link_;
    std::uint64_t requestTag_ = 0;  // tags posted state changes, so stale ones are dropped
    std::uint64_t attempt_ = 0;     // tags what a request hands over, so a replaced one's is dropped
    std::wstring url_;
    std::string rangeValidator_;  // sent in If-Range; empty: no range asked for
    std::int64_t rangeStart_ = 0;
    std::int64_t rangeTotal_ = -1;  // the whole length announced with the kept bytes; -1: not known
    bool responseTaken_ = false;
    bool storing_ = false;  // the response's body goes to |body_|
    std::int64_t expected_ = -1;    // body bytes this response must bring; -1: until it ends
    std::int64_t arrived_ = 0;      // body bytes of this response
};

void NetworkSession::Impl::SessionGone(InternetTransfer::Impl* user) { user->OnSessionGone(); }

bool InternetTransfer::Impl::Execute(std::string_view url, std::string_view operation) {
    if (request_ || !session_ || !session_->handle->Get()) return false;
    if (!EqualsIgnoringCase(operation, "GET")) return false;
    const std::wstring wide = Widened(url);
    if (!IsWebAddress(wide)) return false;

    ++requestTag_;
    url_ = wide;
    status_ = 0;
    reason_.clear();
    responseTaken_ = false;
    storing_ = false;
    failed_ = false;
    failureText_.clear();
    contentLength_ = -1;
    expected_ = -1;
    arrived_ = 0;
    resumedFrom_ = 0;
    body_ = std::make_unique<PartialBody>(target_);
    urlText_ = std::string(url);
    // Posted before the request's thread posts anything: the first post names the GUI thread.
    Post(icRequesting);
    Send(true);
    return true;
}

// Called on the request's thread: it reaches this object only through |link|, on the GUI thread.
template <typename Call>
void InternetTransfer::Impl::PostFromRequest(const std::weak_ptr<Link>& link, std::uint64_t attempt,
                                             Call call) {
    PostToEventLoop([link, attempt, call = std::move(call)]() mutable {
        const std::shared_ptr<Link> alive = link.lock();
        if (alive && alive->owner && alive->owner->request_ && alive->owner->attempt_ == attempt) {
            call(*alive->owner);
        }
    });
}

void InternetTransfer::Impl::Send(bool continueKept) {
    const PartialBody::Kept kept = continueKept ? body_->Resumable() : PartialBody::Kept{};
    rangeStart_ = kept.size;
    rangeValidator_ = kept.validator;
    rangeTotal_ = kept.total;

    winhttp::Options options;
    options.url = url_;
    options.rangeStart = rangeStart_;
    options.rangeValidator = rangeValidator_;
    options.timeoutMilliseconds = static_cast<int>(
        std::clamp<std::int64_t>(timeout_.count(), 1, std::numeric_limits<int>::max()));

    const std::uint64_t attempt = ++attempt_;
    winhttp::Callbacks callbacks;
    const std::weak_ptr<Link> link = link_;
    callbacks.head = [link, attempt](winhttp::Head head) {
        PostFromRequest(link, attempt, [head = std::move(head)](Impl& self) mutable { self.OnHead(std::move(head)); });
    };
    callbacks.body = [link, attempt](std::string block) {
        PostFromRequest(link, attempt, [block = std::move(block)](Impl& self) { self.OnBody(block); });
    };
    callbacks.end = [link, attempt](winhttp::End end) {
        PostFromRequest(link, attempt, [end = std::move(end)](Impl& self) { self.OnEnd(end); });
    };
    request_ = std::make_unique<winhttp::Request>(session_->handle, std::move(options), std::move(callbacks));
}

std::string InternetTransfer::Impl::GetChunk(std::size_t size) {
    if (size == 0 || !storing_ || !body_) return {};
    return body_->Read(static_cast<std::int64_t>(size));
}

void InternetTransfer::Impl::Cancel() {
    ++requestTag_;  // state changes already posted for this request are dropped
    Release();
    storing_ = false;
    body_.reset();  // what may be continued stays on disk
}

std::unique_ptr<PartialBody> InternetTransfer::Impl::TakeBody() {
    if (!storing_) return nullptr;
    storing_ = false;
    return std::move(body_);
}

void InternetTransfer::Impl::Post(int state) {
    const std::weak_ptr<Link> link = link_;
    const std::uint64_t tag = requestTag_;
    PostToEventLoop([link, tag, state] {
        const std::shared_ptr<Link> alive = link.lock();
        if (alive && alive->owner && alive->owner->requestTag_ == tag) alive->owner->Deliver(state);
    });
}

// Takes the response's head: the final answer, redirects having been followed.
void InternetTransfer::Impl::OnHead(winhttp::Head head) {
    const HeadVerdict verdict = Judge(head, Asked());
    if (verdict == HeadVerdict::StartOver) {
        // That request asks for no range, so a part is not answered with another request again.
        Release();
        body_->Discard();
        Send(false);
        return;
    }
    responseTaken_ = true;
    status_ = head.status;
    reason_ = head.reason;
    if (verdict == HeadVerdict::OnlyAPart || verdict == HeadVerdict::Malformed) {
        Fail(verdict == HeadVerdict::OnlyAPart ? kOnlyAPart : kMalformedAnswer);
        return;
    }
    Post(icReceivingResponse);
    Post(icResponseReceived);
    // An error answer's body is not the package; kept bytes stay as they were.
    if (verdict == HeadVerdict::Body) AcceptBody(PlanBody(head, Asked()));
}

void InternetTransfer::Impl::AcceptBody(const BodyPlan& plan) {
    resumedFrom_ = plan.resumedFrom;
    contentLength_ = plan.contentLength;
    expected_ = plan.expected;
    storing_ = true;
    if (!body_->Begin(resumedFrom_, plan.validator, contentLength_)) FailWriting();
}

void InternetTransfer::Impl::OnBody(const std::string& block) {
    if (request_) request_->Consumed(static_cast<std::int64_t>(block.size()));
    if (!responseTaken_ || block.empty()) return;
    arrived_ += static_cast<std::int64_t>(block.size());
    if (expected_ >= 0 && arrived_ > expected_) {
        // Nothing of an answer that runs past its own length is trusted, kept bytes included.
        body_->Discard();
        Fail(kMoreThanAnnounced);
        return;
    }
    if (storing_ && !body_->Append(block.data(), static_cast<std::int64_t>(block.size()))) FailWriting();
}

void InternetTransfer::Impl::OnEnd(const winhttp::End& end) {
    if (!responseTaken_) {
        failed_ = true;
        failureText_ = !end.reason.empty()        ? end.reason
                       : end.certificateRefused ? std::string("the server's certificate is not trusted")
                                                : NoAnswerReason(end.error);
    } else if (status_ >= 400) {
        // The status tells what went wrong, whatever error the network files it under.
    } else if (end.error == ERROR_WINHTTP_TIMEOUT) {
        failed_ = true;
        failureText_ = kStoppedAnswering;
    } else if (end.error != 0 || (expected_ >= 0 && expected_ != arrived_)) {
        // A connection closed early can look like a clean end; the announced length (or a
        // part's range) tells, whatever encoding the body claims to have.
        failed_ = true;
        failureText_ = kConnectionLost;
    }
    if (storing_) body_->EndWriting();
    Release();
    Post(failed_ ? icError : icResponseCompleted);
}

// The body cannot be written (a full disk): the request ends here as a failure, and what was
// written goes, kept bytes and their record included, so a full disk gets its space back.
void InternetTransfer::Impl::FailWriting() {
    const std::string reason = body_->ErrorString();
    body_->Discard();
    Fail("the file could not be written to disk (" + reason + ")");
}

// Ends the request here as a failure told in |reason|.
void InternetTransfer::Impl::Fail(const std::string& reason) {
    failed_ = true;
    failureText_ = reason;
    if (body_) body_->EndWriting();
    Release();
    Post(icError);
}

void InternetTransfer::Impl::Release() {
    ++attempt_;  // what the released request still hands over is dropped
    if (request_) request_->Stop();
    request_.reset();
}

InternetTransfer::InternetTransfer() : impl_(std::make_unique<Impl>()) {}

InternetTransfer::~InternetTransfer() = default;

void InternetTransfer::SetNetwork(NetworkSession* network) {
    impl_->SetSession(network ? &network->Backend() : nullptr);
}
void InternetTransfer::SetBodyFile(const std::filesystem::path& target) { impl_->target_ = target; }
void InternetTransfer::SetRequestTimeout(std::chrono::milliseconds timeout) { impl_->timeout_ = timeout; }
std::chrono::milliseconds InternetTransfer::RequestTimeout() const { return impl_->timeout_; }
void InternetTransfer::OnStateChanged(std::function<void(int state)> handler) {
    impl_->handler_ = std::move(handler);
}
void InternetTransfer::Announce(int state) { impl_->Deliver(state); }

bool InternetTransfer::Execute(std::string_view url, std::string_view operation) {
    return impl_->Execute(url, operation);
}
bool InternetTransfer::StillExecuting() const { return impl_->request_ != nullptr; }
std::string InternetTransfer::GetChunk(std::size_t size) { return impl_->GetChunk(size); }
void InternetTransfer::Cancel() { impl_->Cancel(); }
std::unique_ptr<PartialBody> InternetTransfer::TakeBody() { return impl_->TakeBody(); }

const std::string& InternetTransfer::URL() const { return impl_->urlText_; }
int InternetTransfer::HttpStatus() const { return impl_->status_; }
std::string InternetTransfer::HttpReason() const { return impl_->reason_; }
bool InternetTransfer::Failed() const { return impl_->failed_; }
std::string InternetTransfer::FailureText() const { return impl_->failureText_; }
std::int64_t InternetTransfer::BytesReceived() const { return impl_->body_ ? impl_->body_->Size() : 0; }
std::int64_t InternetTransfer::BodySizeOnDisk() const {
    return impl_->body_ ? impl_->body_->SizeOnDisk() : -1;
}
std::int64_t InternetTransfer::ContentLength() const { return impl_->contentLength_; }
std::int64_t InternetTransfer::ResumedFrom() const { return impl_->resumedFrom_; }

}  // namespace qf
