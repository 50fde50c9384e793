#pragma once
// An asynchronous HTTP(S) GET with the state numbers and chunked reads of the Internet
// Transfer control that the download windows were designed around. State changes are
// delivered on the GUI thread through the event loop, never from inside a network callback,
// so a handler may yield to the event loop as long as it likes.
//
// Beyond the original control it tells the HTTP status and whether the transfer failed,
// verifies every TLS peer, follows redirects but never from HTTPS to HTTP, and gives up after
// a stretch of inactivity instead of a fixed total time. Bodies are raw: identity encoding is
// asked for and nothing is decoded, and a body that does not match its announced length has
// failed.
//
// The body goes to disk as it arrives (see PartialBody), so memory stays flat for any size.
// A body kept from an interrupted request for the same file is continued with a range
// request guarded by its validator: a 206 answer continues it when its part starts where the
// kept bytes end, runs to the end of the body and belongs to a body of the length first
// announced; a 200 answer starts from zero; any other part, or a 416 answer, drops the kept
// bytes and starts the request over once without a range. A part where no range was asked
// for fails the request.
//
// Ownership and lifetime: the object owns at most one network request at a time and lets
// it go, silenced first, so nothing of a released request reaches it. Cancel and the
// destructor may be called at any time, also from inside the state handler and more than
// once. A request's end is handled exactly once; state changes posted for a request that was
// cancelled or replaced are dropped.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/partial_body.h"

namespace qf {

class NetworkSession;

// The state numbers of the Internet Transfer control.
enum InetState : int {
    icNone = 0,
    icHostResolvingHost = 1,
    icHostResolved = 2,
    icConnecting = 3,
    icConnected = 4,
    icRequesting = 5,
    icRequestSent = 6,
    icReceivingResponse = 7,
    icResponseReceived = 8,
    icDisconnecting = 9,
    icDisconnected = 10,
    icError = 11,
    icResponseCompleted = 12,
};

class InternetTransfer {
public:
    static constexpr std::chrono::seconds kDefaultRequestTimeout{60};

    InternetTransfer();
    ~InternetTransfer();
    InternetTransfer(const InternetTransfer&) = delete;
    InternetTransfer& operator=(const InternetTransfer&) = delete;

    // The network session the next Execute uses. A session that goes away while it is set
    // refuses the next Execute and fails a request still running on it.
    void SetNetwork(NetworkSession* network);
    // Where the next Execute's body is to be saved: it arrives in a hidden partial file beside
    // |target|, and a body kept there by an earlier request is continued. Empty (the default):
    // a private temporary file, removed with the body.
    void SetBodyFile(const std::filesystem::path& target);

    // How long the request may go without any sign of progress before it is given up.
    void SetRequestTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds RequestTimeout() const;

    // The state changes of the requests, on the GUI thread through the event loop. The
    // handler may yield, cancel, or destroy this object.
    void OnStateChanged(std::function<void(int state)> handler);
    // Delivers |state| to the handler now, as the event loop would (tests).
    void Announce(int state);

    // Starts a GET of |url| (http or https) and returns at once. Refused (false) while a
    // request is still executing, for any other operation or scheme, or without a network.
    bool Execute(std::string_view url, std::string_view operation = "GET");
    bool StillExecuting() const;
    // The next part of the body from its first byte on (a continued body's kept bytes
    // included), at most |size| bytes; empty once everything received so far has been read.
    std::string GetChunk(std::size_t size);
    // Ends the current request and drops its body; bytes that a later request may continue
    // stay on disk. A cancel is not a failure.
    void Cancel();
    // Hands over the body of the last request, to be saved; the transfer keeps nothing of it.
    std::unique_ptr<PartialBody> TakeBody();

    const std::string& URL() const;
    // The status of the final response (after redirects); 0 before any response.
    int HttpStatus() const;
    std::string HttpReason() const;
    // True when the last request ended without delivering its whole response: no answer,
    // refused certificate or redirect, lost connection, body shorter or longer than announced,
    // time-out, a body that could not be written. An answer with an error status (4xx, 5xx)
    // is not a failed transfer: the status tells what went wrong.
    bool Failed() const;
    // Why, in words a player understands.
    std::string FailureText() const;
    // Bytes of the body held so far (kept ones included), and the whole body's length as the
    // response announced it (-1: not announced).
    std::int64_t BytesReceived() const;
    // The length of the body's file on disk; -1 when there is none or it cannot be told.
    std::int64_t BodySizeOnDisk() const;
    std::int64_t ContentLength() const;
    // Bytes of the body kept from an earlier request that this response continues.
    std::int64_t ResumedFrom() const;

    // The network backend's side of the object.
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qf
