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
// Ownership and lifetime: the object owns at most one network reply at a time and releases
// it with deleteLater, disconnected first, so no signal of a released reply reaches it. Cancel
// and the destructor may be called at any time, also from inside a handler of StateChanged
// and more than once. A reply's end is handled exactly once; state changes posted for a
// request that was cancelled or replaced are dropped.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/partial_body.h"

namespace qf {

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

class InternetTransfer : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDefaultRequestTimeout{60};

    explicit InternetTransfer(QObject* parent = nullptr);
    ~InternetTransfer() override;

    // The network access the next Execute uses.
    void SetNetwork(QNetworkAccessManager* network) { network_ = network; }
    // Where the next Execute's body is to be saved: it arrives in a hidden partial file beside
    // |target|, and a body kept there by an earlier request is continued. Empty (the default):
    // a private temporary file, removed with the body.
    void SetBodyFile(const QString& target) { target_ = target; }

    // How long the request may go without any sign of progress before it is given up.
    void SetRequestTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds RequestTimeout() const { return timeout_; }

    // Starts a GET of |url| (http or https) and returns at once. Refused (false) while a
    // request is still executing, for any other operation or scheme, or without a network.
    bool Execute(const QString& url, const QString& operation = QStringLiteral("GET"));
    bool StillExecuting() const { return reply_ != nullptr; }
    // The next part of the body from its first byte on (a continued body's kept bytes
    // included), at most |size| bytes; empty once everything received so far has been read.
    QByteArray GetChunk(qsizetype size);
    // Ends the current request and drops its body; bytes that a later request may continue
    // stay on disk. A cancel is not a failure.
    void Cancel();
    // Hands over the body of the last request, to be saved; the transfer keeps nothing of it.
    std::unique_ptr<PartialBody> TakeBody();

    const QString& URL() const { return url_; }
    // The status of the final response (after redirects); 0 before any response.
    int HttpStatus() const { return status_; }
    QString HttpReason() const { return reason_; }
    // True when the last request ended without delivering its whole response: no answer,
    // refused certificate or redirect, lost connection, body shorter or longer than announced,
    // time-out, a body that could not be written. An answer with an error status (4xx, 5xx)
    // is not a failed transfer: the status tells what went wrong.
    bool Failed() const { return failed_; }
    // Why, in words a player understands.
    QString FailureText() const { return failureText_; }
    // Bytes of the body held so far (kept ones included), and the whole body's length as the
    // response announced it (-1: not announced).
    qint64 BytesReceived() const { return body_ ? body_->Size() : 0; }
    // The length of the body's file on disk; -1 when there is none or it cannot be told.
    qint64 BodySizeOnDisk() const { return body_ ? body_->SizeOnDisk() : -1; }
    qint64 ContentLength() const { return contentLength_; }
    // Bytes of the body kept from an earlier request that this response continues.
    qint64 ResumedFrom() const { return resumedFrom_; }

signals:
    void StateChanged(int state);

private Q_SLOTS:
    void OnMetaData();
    void OnReadyRead();
    void Restart();
    void OnSslErrors();
    void OnFinished();
    void OnReplyLost();

private:
    void Send(bool continueKept);
    void Post(int state);
    bool TakeResponse();
    bool PartContinuesKept() const;
    bool AnswerIsWhole() const;
    void AcceptBody();
    void TakeAvailable();
    void OnTimeout();
    void FailWriting();
    void Fail(const QString& reason);
    void Release();

    QPointer<QNetworkAccessManager> network_;
    // Owned and released with deleteLater; but the network access deletes its replies when
    // it goes itself, and the guard tells.
    QPointer<QNetworkReply> reply_;
    QTimer inactivity_;
    std::chrono::milliseconds timeout_ = kDefaultRequestTimeout;
    std::uint64_t request_ = 0;  // tags posted state changes, so stale ones are dropped
    QString url_;
    QString target_;
    std::unique_ptr<PartialBody> body_;
    QByteArray rangeValidator_;  // sent in If-Range; empty: no range asked for
    qint64 rangeStart_ = 0;
    qint64 rangeTotal_ = -1;  // the whole length announced with the kept bytes; -1: not known
    int status_ = 0;
    QString reason_;
    bool responseTaken_ = false;
    bool storing_ = false;  // the response's body goes to |body_|
    bool timedOut_ = false;
    bool certificateRefused_ = false;
    bool failed_ = false;
    QString failureText_;
    qint64 contentLength_ = -1;
    qint64 partLength_ = -1;  // Content-Length of this response
    qint64 expected_ = -1;    // body bytes this response must bring; -1: until it ends
    qint64 arrived_ = 0;      // body bytes of this response
    qint64 resumedFrom_ = 0;
};

}  // namespace qf
