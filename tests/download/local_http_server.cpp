#include "download/local_http_server.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace qf::test {
namespace {

QByteArray ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 307:
            return "Temporary Redirect";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

QByteArray Head(const Response& response) {
    const qint64 length =
        response.contentLength >= 0 ? response.contentLength : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      ReasonPhrase(response.status) + "\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!response.location.isEmpty()) head += "Location: " + response.location + "\r\n";
    if (!response.encoding.isEmpty()) head += "Content-Encoding: " + response.encoding + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

bool Flushed(QTcpSocket* socket) {
    const auto* tls = qobject_cast<QSslSocket*>(socket);
    return socket->bytesToWrite() == 0 && (!tls || tls->encryptedBytesToWrite() == 0);
}

// Resets the connection once everything written so far has left. The reset waits for the
// event loop: a TLS socket must not be aborted from inside its own write notification.
void ResetWhenFlushed(QTcpSocket* socket) {
    const auto abortWhenFlushed = [socket] {
        if (!Flushed(socket)) return;
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, abortWhenFlushed);
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, socket, abortWhenFlushed);
    }
    abortWhenFlushed();
}

}  // namespace

std::optional<TlsIdentity> MakeSelfSignedIdentity() {
    QTemporaryDir dir;
    if (!dir.isValid()) return std::nullopt;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return std::nullopt;
    QFile keyFile(key);
    QFile certFile(cert);
    if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    TlsIdentity identity{QSslCertificate(certFile.readAll(), QSsl::Pem),
                         QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem)};
    if (identity.certificate.isNull() || identity.key.isNull()) return std::nullopt;
    return identity;
}

LocalHttpServer::LocalHttpServer(std::optional<TlsIdentity> tls, quint16 port,
                                 const QHostAddress& address) {
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(tls->certificate);
        config.setPrivateKey(tls->key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(config);
        server_ = std::move(server);
        tls_ = true;
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::Accept);
    server_->listen(address, port);
}

LocalHttpServer::~LocalHttpServer() {
    for (Held& held : held_) {
        if (held.socket) held.socket->abort();
    }
}

QString LocalHttpServer::Url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(Port())
        .arg(path);
}

void LocalHttpServer::Route(const QString& path, Response response) {
    routes_.insert(path, std::move(response));
}

void LocalHttpServer::Release() {
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held) {
        if (!h.socket) continue;
        h.socket->write(h.rest);
        h.socket->disconnectFromHost();
    }
}

void LocalHttpServer::Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        Serve(socket);
    }
}

void LocalHttpServer::Serve(QTcpSocket* socket) {
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        if (request->endsWith("\r\n\r\n")) return;  // answered already
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n")) return;
        const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
        request->append("\r\n\r\n");
        Answer(socket, line.size() >= 2 ? QString::fromLatin1(line[1]) : QString());
    });
}

void LocalHttpServer::Answer(QTcpSocket* socket, const QString& path) {
    requests_[path] += 1;
    std::optional<Response> routed = router_ ? router_(path) : std::nullopt;
    const auto route = routes_.constFind(path);
    const Response response = routed                        ? *routed
                              : route != routes_.constEnd() ? *route
                                                            : Response{.status = 404, .body = "no such file"};
    const QByteArray head = Head(response);
    switch (response.fault) {
        case Response::Fault::None:
            socket->write(head);
            socket->write(response.body);
            socket->disconnectFromHost();
            break;
        case Response::Fault::HoldHeaders:
            held_.push_back({socket, head + response.body});
            break;
        case Response::Fault::StallBody:
            socket->write(head);
            socket->write(response.body.left(response.faultAt));
            held_.push_back({socket, response.body.mid(response.faultAt)});
            break;
        case Response::Fault::DropBody:
            socket->write(head);
            socket->write(response.body.left(response.faultAt));
            ResetWhenFlushed(socket);
            break;
        case Response::Fault::Trickle:
            socket->write(head);
            Trickle(socket, response.body, std::max<qint64>(response.faultAt, 1));
            break;
    }
}

void LocalHttpServer::Trickle(QTcpSocket* socket, QByteArray rest, qint64 step) {
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(rest.left(step));
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(100, this, [this, guard, rest = rest.mid(step), step] {
        if (guard && guard->state() == QAbstractSocket::ConnectedState) Trickle(guard, rest, step);
    });
}

}  // namespace qf::test
