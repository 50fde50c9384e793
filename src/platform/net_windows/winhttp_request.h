#pragma once
// One GET on WinHTTP's synchronous calls, run on a thread of its own: redirects are followed
// here (never from HTTPS to HTTP, at most kMaximumRedirects), and the final answer's head, its
// body in blocks and its end are handed to the owner's callbacks, in that order, on that
// thread. A second thread watches for the time-out: a stretch without progress, while the
// network has the turn, ends the request with ERROR_WINHTTP_TIMEOUT whatever WinHTTP's own
// time-outs do with a connection that stays open and silent. The owner passes them on to the GUI thread; a bounded number of body bytes may wait
// there unread, so a slow disk holds the network back instead of filling the memory.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/answer_head.h"

namespace qf::winhttp {

constexpr int kMaximumRedirects = 10;

// The final answer's status line and the headers the transfer reads, as the server sent them.
struct Head : AnswerHead {
    std::string reason;
};

// How the request ended: |error| 0 for a body read to its end, else WinHTTP's error, or one of
// the reasons below that WinHTTP has no number for.
struct End {
    unsigned long error = 0;
    bool afterHead = false;  // the head had been handed over when it ended
    bool certificateRefused = false;  // the TLS peer's certificate did not pass verification
    std::string reason;      // when WinHTTP's error is not what tells (redirects)
};

struct Callbacks {
    std::function<void(Head)> head;
    std::function<void(std::string)> body;
    std::function<void(End)> end;
};

struct Options {
    std::wstring url;
    std::string rangeValidator;  // empty: the whole body
    std::int64_t rangeStart = 0;
    int timeoutMilliseconds = 60000;
};

// The WinHTTP session the requests are opened on, shared by every request of one
// NetworkSession and closed when the last of them lets it go.
class SessionHandle {
public:
    SessionHandle();
    ~SessionHandle();
    SessionHandle(const SessionHandle&) = delete;
    SessionHandle& operator=(const SessionHandle&) = delete;
    void* Get() const { return handle_; }

private:
    void* handle_ = nullptr;
};

// A running request. Stop() may be called from any thread, any number of times; a callback
// already under way when it is called still finishes, so the owner drops what it hands over
// for a request it no longer waits for.
class Request {
public:
    Request(std::shared_ptr<SessionHandle> session, Options options, Callbacks callbacks);
    ~Request();  // stops the request and lets its thread end on its own
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    void Stop();
    // The owner has taken |bytes| of the body handed over.
    void Consumed(std::int64_t bytes);

    // Body bytes that may wait unread at the owner.
    static constexpr std::int64_t kPendingLimit = 4 * 1024 * 1024;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace qf::winhttp
