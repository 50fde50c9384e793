#include "platform/internet_transfer.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>

namespace qf {
namespace {

constexpr int kMaximumRedirects = 10;

bool IsRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 ||
           status == 308;
}

// Qt files HTTP error statuses under content (2xx codes) and server (4xx codes) errors: the
// exchange itself completed and the status says the rest.
bool IsHttpStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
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
    responseSignalled_ = false;
    timedOut_ = false;
    failed_ = false;
    failureText_.clear();
    blocks_.clear();
    frontOffset_ = 0;
    unread_ = 0;
    received_ = 0;

    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    reply_ = network_->get(request);
    reply_->setReadBufferSize(0);
    // Connections by signature, which hold no function object of ours: Qt's network thread
    // tidies the reply's connections when its own side of the request goes, and frees there
    // what a disconnect has left to free.
    connect(reply_, SIGNAL(metaDataChanged()), this, SLOT(OnMetaData()));
    connect(reply_, SIGNAL(readyRead()), this, SLOT(OnReadyRead()));
    connect(reply_, SIGNAL(redirected(QUrl)), this, SLOT(Restart()));
    connect(reply_, SIGNAL(encrypted()), this, SLOT(Restart()));
    connect(reply_, SIGNAL(finished()), this, SLOT(OnFinished()));
    connect(reply_, SIGNAL(destroyed()), this, SLOT(OnReplyLost()));
    Restart();
    Post(icRequesting);
    return true;
}

QByteArray InternetTransfer::GetChunk(qsizetype size) {
    if (size <= 0 || blocks_.empty()) return {};
    QByteArray& front = blocks_.front();
    // A whole block that makes a full chunk, or the last block, is handed out as it is; a
    // short chunk must only ever mean that nothing more has arrived.
    const bool whole = front.size() == size || (blocks_.size() == 1 && front.size() < size);
    if (frontOffset_ == 0 && whole) {
        QByteArray chunk = std::move(front);
        blocks_.pop_front();
        unread_ -= chunk.size();
        return chunk;
    }
    QByteArray chunk;
    chunk.reserve(std::min<qint64>(size, unread_));
    while (chunk.size() < size && !blocks_.empty()) {
        QByteArray& block = blocks_.front();
        const qsizetype take = std::min(size - chunk.size(), block.size() - frontOffset_);
        chunk.append(block.constData() + frontOffset_, take);
        frontOffset_ += take;
        if (frontOffset_ == block.size()) {
            blocks_.pop_front();
            frontOffset_ = 0;
        }
    }
    unread_ -= chunk.size();
    return chunk;
}

void InternetTransfer::Cancel() {
    ++request_;  // state changes already posted for this request are dropped
    Release();
    blocks_.clear();
    frontOffset_ = 0;
    unread_ = 0;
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
    SignalResponseOnce();
}

void InternetTransfer::OnReadyRead() {
    Restart();
    SignalResponseOnce();
    TakeAvailable();
}

void InternetTransfer::Restart() {
    inactivity_.start(std::max<std::chrono::milliseconds>(timeout_, std::chrono::milliseconds(1)));
}

void InternetTransfer::TakeAvailable() {
    if (!reply_) return;
    while (reply_->bytesAvailable() > 0) {
        QByteArray block = reply_->readAll();
        if (block.isEmpty()) break;
        unread_ += block.size();
        received_ += block.size();
        blocks_.push_back(std::move(block));
    }
}

void InternetTransfer::SignalResponseOnce() {
    if (responseSignalled_ || !reply_) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    // A redirect that is being followed is not the response; the answer at its end is.
    if (IsRedirectStatus(status.toInt()) && reply_->hasRawHeader("Location")) return;
    responseSignalled_ = true;
    status_ = status.toInt();
    reason_ = reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    Post(icReceivingResponse);
    Post(icResponseReceived);
}

void InternetTransfer::OnFinished() {
    if (!reply_) return;
    inactivity_.stop();
    SignalResponseOnce();
    TakeAvailable();
    const QNetworkReply::NetworkError error = reply_->error();
    if (timedOut_) {
        failed_ = true;
        failureText_ = QStringLiteral("the server stopped answering");
    } else if (!responseSignalled_) {
        failed_ = true;
        failureText_ =
            error == QNetworkReply::InsecureRedirectError
                ? QStringLiteral("the server redirected the request to an insecure address")
                : reply_->errorString();
    } else if (error != QNetworkReply::NoError && !IsHttpStatusError(error)) {
        failed_ = true;
        failureText_ = QStringLiteral("the connection was lost before the whole file arrived");
    } else {
        // A connection closed early can look like a clean end; the announced length tells.
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
        const bool raw = encoding.isEmpty() || encoding == "identity";
        if (raw && length.isValid() && length.toLongLong() != received_) {
            failed_ = true;
            failureText_ = QStringLiteral("the connection was lost before the whole file arrived");
        }
    }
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
    failureText_ = QStringLiteral("the network access was closed");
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
