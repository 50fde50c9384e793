// The transfer on Qt's network access: the Linux side of internet_transfer.h.
#include "platform/internet_transfer.h"

#include <QByteArray>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "platform/answer_head.h"
#include "platform/network_session.h"
#include "platform/transfer_failure.h"

namespace qf {
namespace {

// Why a request got no answer, as the end of "Download failed: <reason>.".
// |certificateRefused|: the TLS peer's certificate did not pass verification.
QString NoAnswerReason(QNetworkReply::NetworkError error, bool certificateRefused) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("the server refused the connection");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("the server could not be found");
        case QNetworkReply::SslHandshakeFailedError:
            return certificateRefused
                       ? QStringLiteral("the server's certificate is not trusted")
                       : QStringLiteral("a secure connection to the server could not be made");
        case QNetworkReply::InsecureRedirectError:
            return QStringLiteral("the server redirected the request to an insecure address");
        case QNetworkReply::TooManyRedirectsError:
            return QStringLiteral("the server redirected the request too many times");
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("the server closed the connection without answering");
        case QNetworkReply::TimeoutError:
            return QString::fromLatin1(kNoAnswerInTime);
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
            return QStringLiteral("the proxy server could not be used");
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            return QStringLiteral("the network is not available");
        default:
            return QStringLiteral("the server could not be reached");
    }
}

constexpr int kMaximumRedirects = 10;
constexpr qint64 kReadBufferBytes = 4 * 1024 * 1024;

bool IsRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 ||
           status == 308;
}

// The head of the reply's answer, as the server sent it.
AnswerHead HeadOf(const QNetworkReply& reply, int status) {
    AnswerHead head;
    head.status = status;
    head.hasContentLength = reply.hasRawHeader("Content-Length");
    head.contentLength = reply.rawHeader("Content-Length").toStdString();
    head.contentRange = reply.rawHeader("Content-Range").toStdString();
    head.etag = reply.rawHeader("ETag").toStdString();
    head.lastModified = reply.rawHeader("Last-Modified").toStdString();
    return head;
}

}  // namespace

class NetworkSession::Impl {
public:
    QNetworkAccessManager manager;
};

NetworkSession::NetworkSession() : impl_(std::make_unique<Impl>()) {}
NetworkSession::~NetworkSession() = default;

std::unique_ptr<NetworkSession> CreateNetworkSession() { return std::make_unique<NetworkSession>(); }

class InternetTransfer::Impl : public QObject {
    Q_OBJECT
public:
    Impl();
    ~Impl() override;

    bool Execute(const QString& url, const QString& operation);
    std::string GetChunk(std::size_t size);
    void Cancel();
    std::unique_ptr<PartialBody> TakeBody();
    void Deliver(int state) {
        // A copy: the handler may destroy this object, and with it the stored one.
        const std::function<void(int)> handler = handler_;
        if (handler) handler(state);
    }

    QPointer<QNetworkAccessManager> network_;
    std::function<void(int)> handler_;
    std::chrono::milliseconds timeout_ = kDefaultRequestTimeout;
    std::string urlText_;
    std::filesystem::path target_;
    std::unique_ptr<PartialBody> body_;
    int status_ = 0;
    QString reason_;
    bool failed_ = false;
    QString failureText_;
    qint64 contentLength_ = -1;
    qint64 resumedFrom_ = 0;
    // Owned and released with deleteLater; but the network access deletes its replies when
    // it goes itself, and the guard tells.
    QPointer<QNetworkReply> reply_;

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
    KeptBytes Asked() const { return {rangeStart_, rangeTotal_, rangeValidator_.toStdString()}; }
    void AcceptBody(const BodyPlan& plan);
    void TakeAvailable();
    void OnTimeout();
    void FailWriting();
    void Fail(const QString& reason);
    void Release();

    QTimer inactivity_;
    std::uint64_t request_ = 0;  // tags posted state changes, so stale ones are dropped
    QString url_;
    QByteArray rangeValidator_;  // sent in If-Range; empty: no range asked for
    qint64 rangeStart_ = 0;
    qint64 rangeTotal_ = -1;  // the whole length announced with the kept bytes; -1: not known
    bool responseTaken_ = false;
    bool storing_ = false;  // the response's body goes to |body_|
    bool timedOut_ = false;
    bool certificateRefused_ = false;
    qint64 expected_ = -1;    // body bytes this response must bring; -1: until it ends
    qint64 arrived_ = 0;      // body bytes of this response
};

InternetTransfer::Impl::Impl() {
    inactivity_.setSingleShot(true);
    connect(&inactivity_, &QTimer::timeout, this, &Impl::OnTimeout);
}

InternetTransfer::Impl::~Impl() {
    Release();
}

bool InternetTransfer::Impl::Execute(const QString& url, const QString& operation) {
    if (reply_ || !network_) return false;
    if (operation.compare(QLatin1String("GET"), Qt::CaseInsensitive) != 0) return false;
    const QUrl target(url, QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return false;
    }

    ++request_;
    url_ = url;
    status_ = 0;
    reason_.clear();
    responseTaken_ = false;
    storing_ = false;
    timedOut_ = false;
    certificateRefused_ = false;
    failed_ = false;
    failureText_.clear();
    contentLength_ = -1;
    expected_ = -1;
    arrived_ = 0;
    resumedFrom_ = 0;
    body_ = std::make_unique<PartialBody>(target_);
    urlText_ = url.toStdString();
    Send(true);
    Post(icRequesting);
    return true;
}

void InternetTransfer::Impl::Send(bool continueKept) {
    const PartialBody::Kept kept = continueKept ? body_->Resumable() : PartialBody::Kept{};
    rangeStart_ = kept.size;
    rangeValidator_ = QByteArray::fromStdString(kept.validator);
    rangeTotal_ = kept.total;

    QNetworkRequest request{QUrl(url_, QUrl::StrictMode)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A package is the raw body: asking for identity also keeps the network from unpacking
    // whatever encoding a server sends anyway.
    request.setRawHeader("Accept-Encoding", "identity");
    if (rangeStart_ > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(rangeStart_) + '-');
        request.setRawHeader("If-Range", rangeValidator_);
    }

    reply_ = network_->get(request);
    // A bounded buffer makes the network wait for the disk instead of piling the body up in
    // memory when the disk is the slower of the two.
    reply_->setReadBufferSize(kReadBufferBytes);
    // Connections by signature, which hold no function object of ours: Qt's network thread
    // tidies the reply's connections when its own side of the request goes, and frees there
    // what a disconnect has left to free.
    connect(reply_, SIGNAL(metaDataChanged()), this, SLOT(OnMetaData()));
    connect(reply_, SIGNAL(readyRead()), this, SLOT(OnReadyRead()));
    connect(reply_, SIGNAL(redirected(QUrl)), this, SLOT(Restart()));
    connect(reply_, SIGNAL(encrypted()), this, SLOT(Restart()));
    connect(reply_, SIGNAL(sslErrors(QList<QSslError>)), this, SLOT(OnSslErrors()));
    connect(reply_, SIGNAL(finished()), this, SLOT(OnFinished()));
    connect(reply_, SIGNAL(destroyed()), this, SLOT(OnReplyLost()));
    Restart();
}

std::string InternetTransfer::Impl::GetChunk(std::size_t size) {
    if (size == 0 || !storing_ || !body_) return {};
    return body_->Read(static_cast<std::int64_t>(size));
}

void InternetTransfer::Impl::Cancel() {
    ++request_;  // state changes already posted for this request are dropped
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
    const std::uint64_t request = request_;
    QMetaObject::invokeMethod(
        this,
        [this, request, state] {
            if (request == request_) Deliver(state);
        },
        Qt::QueuedConnection);
}

void InternetTransfer::Impl::OnMetaData() {
    Restart();
    TakeResponse();
}

void InternetTransfer::Impl::OnReadyRead() {
    Restart();
    if (TakeResponse()) TakeAvailable();
}

void InternetTransfer::Impl::OnSslErrors() { certificateRefused_ = true; }

void InternetTransfer::Impl::Restart() {
    inactivity_.start(std::max<std::chrono::milliseconds>(timeout_, std::chrono::milliseconds(1)));
}

// Takes the response's head once it is the final answer. False when the reply was replaced
// by a new request (the answer to a range cannot continue the kept bytes); the caller must
// then leave the old reply alone.
bool InternetTransfer::Impl::TakeResponse() {
    if (responseTaken_ || !reply_) return true;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return true;
    // A redirect that is being followed is not the response; the answer at its end is.
    if (IsRedirectStatus(status.toInt()) && reply_->hasRawHeader("Location")) return true;
    const AnswerHead head = HeadOf(*reply_, status.toInt());
    const HeadVerdict verdict = Judge(head, Asked());
    if (verdict == HeadVerdict::StartOver) {
        // That request asks for no range, so a part is not answered with another request again.
        Release();
        body_->Discard();
        Send(false);
        return false;
    }
    responseTaken_ = true;
    status_ = status.toInt();
    reason_ = reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (verdict == HeadVerdict::OnlyAPart || verdict == HeadVerdict::Malformed) {
        Fail(QString::fromLatin1(verdict == HeadVerdict::OnlyAPart ? kOnlyAPart : kMalformedAnswer));
        return false;
    }
    Post(icReceivingResponse);
    Post(icResponseReceived);
    // An error answer's body is not the package; kept bytes stay as they were.
    if (verdict == HeadVerdict::Body) AcceptBody(PlanBody(head, Asked()));
    return true;
}

void InternetTransfer::Impl::AcceptBody(const BodyPlan& plan) {
    resumedFrom_ = plan.resumedFrom;
    contentLength_ = plan.contentLength;
    expected_ = plan.expected;
    storing_ = true;
    if (!body_->Begin(resumedFrom_, plan.validator, contentLength_)) FailWriting();
}

void InternetTransfer::Impl::TakeAvailable() {
    while (reply_ && reply_->bytesAvailable() > 0) {
        const QByteArray block = reply_->readAll();
        if (block.isEmpty()) break;
        arrived_ += block.size();
        if (expected_ >= 0 && arrived_ > expected_) {
            // Nothing of an answer that runs past its own length is trusted, kept bytes
            // included.
            body_->Discard();
            Fail(QString::fromLatin1(kMoreThanAnnounced));
            return;
        }
        if (storing_ && !body_->Append(block.constData(), block.size())) {
            FailWriting();
            return;
        }
    }
}

void InternetTransfer::Impl::OnFinished() {
    if (!reply_) return;
    inactivity_.stop();
    if (!TakeResponse() || !reply_) return;
    TakeAvailable();
    if (!reply_) return;
    const QNetworkReply::NetworkError error = reply_->error();
    if (!responseTaken_) {
        failed_ = true;
        failureText_ = timedOut_ ? QString::fromLatin1(kNoAnswerInTime)
                                 : NoAnswerReason(error, certificateRefused_);
    } else if (status_ >= 400) {
        // The status tells what went wrong, whatever error code the network files it under.
    } else if (timedOut_) {
        failed_ = true;
        failureText_ = QString::fromLatin1(kStoppedAnswering);
    } else if (error != QNetworkReply::NoError || (expected_ >= 0 && expected_ != arrived_)) {
        // A connection closed early can look like a clean end; the announced length (or a
        // part's range) tells, whatever encoding the body claims to have.
        failed_ = true;
        failureText_ = QString::fromLatin1(kConnectionLost);
    }
    if (storing_) body_->EndWriting();
    Release();
    Post(failed_ ? icError : icResponseCompleted);
}

void InternetTransfer::Impl::OnTimeout() {
    if (!reply_) return;
    timedOut_ = true;
    reply_->abort();  // finishes the reply, which reports the failure
    if (reply_) OnFinished();
}

void InternetTransfer::Impl::OnReplyLost() {
    // Only a reply still in use ends here: Release disconnects before it lets one go.
    inactivity_.stop();
    reply_ = nullptr;
    failed_ = true;
    failureText_ = QString::fromLatin1(kConnectionLost);
    if (storing_) body_->EndWriting();
    Post(icError);
}

// The body cannot be written (a full disk): the request ends here as a failure, and what was
// written goes, kept bytes and their record included, so a full disk gets its space back.
void InternetTransfer::Impl::FailWriting() {
    const QString reason = QString::fromStdString(body_->ErrorString());
    body_->Discard();
    Fail(QStringLiteral("the file could not be written to disk (%1)").arg(reason));
}

// Ends the request here as a failure told in |reason|.
void InternetTransfer::Impl::Fail(const QString& reason) {
    inactivity_.stop();
    failed_ = true;
    failureText_ = reason;
    if (body_) body_->EndWriting();
    Release();
    Post(icError);
}

void InternetTransfer::Impl::Release() {
    inactivity_.stop();
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    if (reply->isRunning()) reply->abort();
    reply->deleteLater();
}

InternetTransfer::InternetTransfer() : impl_(std::make_unique<Impl>()) {}

InternetTransfer::~InternetTransfer() = default;

void InternetTransfer::SetNetwork(NetworkSession* network) {
    impl_->network_ = network ? &network->Backend().manager : nullptr;
}
void InternetTransfer::SetBodyFile(const std::filesystem::path& target) { impl_->target_ = target; }
void InternetTransfer::SetRequestTimeout(std::chrono::milliseconds timeout) {
    impl_->timeout_ = timeout;
}
std::chrono::milliseconds InternetTransfer::RequestTimeout() const { return impl_->timeout_; }
void InternetTransfer::OnStateChanged(std::function<void(int state)> handler) {
    impl_->handler_ = std::move(handler);
}
void InternetTransfer::Announce(int state) { impl_->Deliver(state); }

bool InternetTransfer::Execute(std::string_view url, std::string_view operation) {
    return impl_->Execute(
        QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())),
        QString::fromUtf8(operation.data(), static_cast<qsizetype>(operation.size())));
}
bool InternetTransfer::StillExecuting() const { return impl_->reply_ != nullptr; }
std::string InternetTransfer::GetChunk(std::size_t size) { return impl_->GetChunk(size); }
void InternetTransfer::Cancel() { impl_->Cancel(); }
std::unique_ptr<PartialBody> InternetTransfer::TakeBody() { return impl_->TakeBody(); }

const std::string& InternetTransfer::URL() const { return impl_->urlText_; }
int InternetTransfer::HttpStatus() const { return impl_->status_; }
std::string InternetTransfer::HttpReason() const { return impl_->reason_.toStdString(); }
bool InternetTransfer::Failed() const { return impl_->failed_; }
std::string InternetTransfer::FailureText() const { return impl_->failureText_.toStdString(); }
std::int64_t InternetTransfer::BytesReceived() const {
    return impl_->body_ ? impl_->body_->Size() : 0;
}
std::int64_t InternetTransfer::BodySizeOnDisk() const {
    return impl_->body_ ? impl_->body_->SizeOnDisk() : -1;
}
std::int64_t InternetTransfer::ContentLength() const { return impl_->contentLength_; }
std::int64_t InternetTransfer::ResumedFrom() const { return impl_->resumedFrom_; }

}  // namespace qf

#include "internet_transfer.moc"
