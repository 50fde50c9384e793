#pragma once
// An asynchronous HTTP(S) GET with the state numbers and chunked reads of the Internet
// Transfer control that the download windows were designed around. State changes are
// delivered on the GUI thread through the event loop, never from inside a network callback,
// so a handler may yield to the event loop as long as it likes.
//
// Beyond the original control it tells the HTTP status and whether the transfer failed,
// verifies every TLS peer, follows redirects but never from HTTPS to HTTP, and gives up after
// a stretch of inactivity instead of a fixed total time.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>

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

    // How long the request may go without any sign of progress before it is given up.
    void SetRequestTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds RequestTimeout() const { return timeout_; }

    // Starts a GET of |url| (http or https) and returns at once. Refused (false) while a
    // request is still executing, for any other operation or scheme, or without a network.
    bool Execute(const QString& url, const QString& operation = QStringLiteral("GET"));
    bool StillExecuting() const { return reply_ != nullptr; }
    // The next part of the body, at most |size| bytes; empty once everything received so far
    // has been read.
    QByteArray GetChunk(qsizetype size);
    // Ends the current request and drops its body. A cancel is not a failure.
    void Cancel();

    const QString& URL() const { return url_; }
    // The status of the final response (after redirects); 0 before any response.
    int HttpStatus() const { return status_; }
    QString HttpReason() const { return reason_; }
    // True when the last request ended without delivering its whole response: no answer,
    // refused certificate or redirect, lost connection, body shorter than announced, time-out.
    bool Failed() const { return failed_; }
    QString FailureText() const { return failureText_; }
    // Body bytes received and not yet read with GetChunk.
    qint64 BytesUnread() const { return unread_; }

signals:
    void StateChanged(int state);

private Q_SLOTS:
    void OnMetaData();
    void OnReadyRead();
    void Restart();
    void OnFinished();
    void OnReplyLost();

private:
    void Post(int state);
    void TakeAvailable();
    void SignalResponseOnce();
    void OnTimeout();
    void Release();

    QPointer<QNetworkAccessManager> network_;
    // Owned and released with deleteLater; but the network access deletes its replies when
    // it goes itself, and the guard tells.
    QPointer<QNetworkReply> reply_;
    QTimer inactivity_;
    std::chrono::milliseconds timeout_ = kDefaultRequestTimeout;
    std::uint64_t request_ = 0;  // tags posted state changes, so stale ones are dropped
    QString url_;
    int status_ = 0;
    QString reason_;
    bool responseSignalled_ = false;
    bool timedOut_ = false;
    bool failed_ = false;
    QString failureText_;
    // The body as it arrived, block by block: reading hands out and frees the blocks in
    // order, so receiving and draining cost a copy of each byte at most once.
    std::deque<QByteArray> blocks_;
    qsizetype frontOffset_ = 0;
    qint64 unread_ = 0;
    qint64 received_ = 0;
};

}  // namespace qf
