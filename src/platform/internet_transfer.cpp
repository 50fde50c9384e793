#include "platform/internet_transfer.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>

#include "platform/transfer_failure.h"

namespace qf {
namespace {

constexpr int kMaximumRedirects = 10;
constexpr qint64 kReadBufferBytes = 4 * 1024 * 1024;

bool IsRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 ||
           status == 308;
}

// The validator a later request may name in If-Range: a strong ETag, else Last-Modified.
QByteArray ValidatorOf(const QNetworkReply& reply) {
    const QByteArray etag = reply.rawHeader("ETag").trimmed();
    if (!etag.isEmpty() && !etag.startsWith("W/")) return etag;
    return reply.rawHeader("Last-Modified").trimmed();
}

struct ContentRange {
    qint64 first = -1;
    qint64 total = -1;  // -1: "*" or unreadable
};

// "bytes <first>-<last>/<total>"
ContentRange ParseContentRange(const QByteArray& header) {
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes ")) return {};
    const qsizetype dash = value.indexOf('-');
    const qsizetype slash = value.indexOf('/');
    if (dash < 0 || slash < dash) return {};
    bool firstOk = false;
    bool totalOk = false;
    const qint64 first = value.mid(6, dash - 6).trimmed().toLongLong(&firstOk);
    const qint64 total = value.mid(slash + 1).trimmed().toLongLong(&totalOk);
    return {firstOk ? first : -1, totalOk ? total : -1};
}

}  // namespace

InternetTransfer::InternetTransfer(QObject* parent) : QObject(parent) {
    inactivity_.setSingleShot(true);
    connect(&inactivity_, &QTimer::timeout, this, &InternetTransfer::OnTimeout);
}

InternetTransfer::~InternetTransfer() {
    Release();
}

bool InternetTransfer::Execute(const QString& url, const QString& operation) {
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
    partLength_ = -1;
    arrived_ = 0;
    resumedFrom_ = 0;
    body_ = std::make_unique<PartialBody>(target_);
    Send(true);
    Post(icRequesting);
    return true;
}

void InternetTransfer::Send(bool continueKept) {
    const PartialBody::Kept kept = continueKept ? body_->Resumable() : PartialBody::Kept{};
    rangeStart_ = kept.size;
    rangeValidator_ = kept.validator;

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

QByteArray InternetTransfer::GetChunk(qsizetype size) {
    if (size <= 0 || !storing_ || !body_) return {};
    return body_->Read(size);
}

void InternetTransfer::Cancel() {
    ++request_;  // state changes already posted for this request are dropped
    Release();
    storing_ = false;
    body_.reset();  // what may be continued stays on disk
}

std::unique_ptr<PartialBody> InternetTransfer::TakeBody() {
    if (!storing_) return nullptr;
    storing_ = false;
    return std::move(body_);
}

void InternetTransfer::Post(int state) {
    const std::uint64_t request = request_;
    QMetaObject::invokeMethod(
        this,
        [this, request, state] {
            if (request == request_) emit StateChanged(state);
        },
        Qt::QueuedConnection);
}

void InternetTransfer::OnMetaData() {
    Restart();
    TakeResponse();
}

void InternetTransfer::OnReadyRead() {
    Restart();
    if (TakeResponse()) TakeAvailable();
}

void InternetTransfer::OnSslErrors() { certificateRefused_ = true; }

void InternetTransfer::Restart() {
    inactivity_.start(std::max<std::chrono::milliseconds>(timeout_, std::chrono::milliseconds(1)));
}

// Takes the response's head once it is the final answer. False when the reply was replaced
// by a new request (the answer to a range cannot continue the kept bytes); the caller must
// then leave the old reply alone.
bool InternetTransfer::TakeResponse() {
    if (responseTaken_ || !reply_) return true;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return true;
    // A redirect that is being followed is not the response; the answer at its end is.
    if (IsRedirectStatus(status.toInt()) && reply_->hasRawHeader("Location")) return true;
    if (rangeStart_ > 0 &&
        (status.toInt() == 416 || (status.toInt() == 206 && !PartContinuesKept()))) {
        // The kept bytes are of no use: the whole body again, without a range.
        Release();
        body_->Discard();
        Send(false);
        return false;
    }
    responseTaken_ = true;
    status_ = status.toInt();
    reason_ = reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    partLength_ = length.isValid() ? length.toLongLong() : -1;
    Post(icReceivingResponse);
    Post(icResponseReceived);
    // An error answer's body is not the package; kept bytes stay as they were.
    if (status_ < 400) AcceptBody();
    return true;
}

bool InternetTransfer::PartContinuesKept() const {
    if (ParseContentRange(reply_->rawHeader("Content-Range")).first != rangeStart_) return false;
    // A server that ignores If-Range may send a part of another version; its validator tells.
    const bool etag = rangeValidator_.startsWith('"');
    const QByteArray current =
        reply_->rawHeader(etag ? "ETag" : "Last-Modified").trimmed();
    return current.isEmpty() || current == rangeValidator_;
}

void InternetTransfer::AcceptBody() {
    const bool continues = status_ == 206 && rangeStart_ > 0;
    resumedFrom_ = continues ? rangeStart_ : 0;
    contentLength_ = partLength_ >= 0 ? resumedFrom_ + partLength_ : -1;
    if (continues) {
        const ContentRange range = ParseContentRange(reply_->rawHeader("Content-Range"));
        if (range.total >= 0) contentLength_ = range.total;
    }
    QByteArray validator = ValidatorOf(*reply_);
    if (continues && validator.isEmpty()) validator = rangeValidator_;
    storing_ = true;
    if (!body_->Begin(resumedFrom_, validator)) FailWriting();
}

void InternetTransfer::TakeAvailable() {
    while (reply_ && reply_->bytesAvailable() > 0) {
        const QByteArray block = reply_->readAll();
        if (block.isEmpty()) break;
        arrived_ += block.size();
        if (storing_ && !body_->Append(block.constData(), block.size())) FailWriting();
    }
}

void InternetTransfer::OnFinished() {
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
    } else if (error != QNetworkReply::NoError || (partLength_ >= 0 && partLength_ != arrived_)) {
        // A connection closed early can look like a clean end; the announced length tells,
        // whatever encoding the body claims to have.
        failed_ = true;
        failureText_ = QString::fromLatin1(kConnectionLost);
    }
    if (storing_) body_->EndWriting();
    Release();
    Post(failed_ ? icError : icResponseCompleted);
}

void InternetTransfer::OnTimeout() {
    if (!reply_) return;
    timedOut_ = true;
    reply_->abort();  // finishes the reply, which reports the failure
    if (reply_) OnFinished();
}

void InternetTransfer::OnReplyLost() {
    // Only a reply still in use ends here: Release disconnects before it lets one go.
    inactivity_.stop();
    reply_ = nullptr;
    failed_ = true;
    failureText_ = QString::fromLatin1(kConnectionLost);
    if (storing_) body_->EndWriting();
    Post(icError);
}

// The body cannot be written (a full disk): the request ends here as a failure.
void InternetTransfer::FailWriting() {
    failed_ = true;
    failureText_ =
        QStringLiteral("the file could not be written to disk (%1)").arg(body_->ErrorString());
    body_->EndWriting();
    Release();
    Post(icError);
}

void InternetTransfer::Release() {
    inactivity_.stop();
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    if (reply->isRunning()) reply->abort();
    reply->deleteLater();
}

}  // namespace qf
