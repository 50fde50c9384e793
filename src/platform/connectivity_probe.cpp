#include "platform/connectivity_probe.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <memory>
#include <utility>

namespace qf {
namespace {

// The system's own proxy settings, as the platform's preconfigured access type uses them.
class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

bool HasResponse(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// Runs on the probe's own thread, inside that thread's event loop: the network objects live
// and die there, and the GUI thread's events stay queued until the answer is known.
bool Exchange(const QUrl& address, const QString& userAgent, std::chrono::milliseconds timeout) {
    QEventLoop loop;
    QNetworkAccessManager manager;
    manager.setProxyFactory(std::make_unique<SystemProxyFactory>().release());

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // A redirect is an answer too; following it would only ask a second host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);

    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // The headers are the answer: the body is never waited for. The loop is quit through
    // connections by signature, which hold no function object of ours: the manager's network
    // thread tidies the reply's connections when its own side of the request goes, and
    // frees what it finds there on that thread.
    QObject::connect(reply.get(), SIGNAL(metaDataChanged()), &loop, SLOT(quit()));
    QObject::connect(reply.get(), SIGNAL(finished()), &loop, SLOT(quit()));
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    const bool answered = HasResponse(*reply);
    reply->disconnect(&loop);
    reply->abort();
    return answered;
}

}  // namespace

HttpConnectivityProbe::HttpConnectivityProbe(std::string userAgent,
                                             std::chrono::milliseconds timeout)
    : userAgent_(std::move(userAgent)), timeout_(timeout) {}

bool HttpConnectivityProbe::Reachable(const std::string& text) {
    const QUrl address(QString::fromStdString(text));
    if (!address.isValid() || address.host().isEmpty()) return false;
    const QString userAgent = QString::fromStdString(userAgent_);
    // The answer crosses from the worker to this thread. wait() already orders the two, but
    // inside Qt, out of the thread sanitizer's sight; the atomic says it where it can see it.
    std::atomic<bool> answered = false;
    const std::unique_ptr<QThread> worker(
        QThread::create([&] { answered = Exchange(address, userAgent, timeout_); }));
    worker->start();
    worker->wait();
    return answered;
}

}  // namespace qf
