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
    head += "Connection: close\r\n\r\n";
    return head;
}

// Resets the connection once everything written so far has left. The reset waits for the
// event loop: Qt's OpenSSL backend goes on using a TLS session that abort() freed when abort()
// is called from inside the socket's own bytesWritten (TlsAbortInsideBytesWritten shows it).
void ResetWhenFlushed(QTcpSocket* socket) {
    if (socket->bytesToWrite() == 0) {
        socket->abort();
        return;
    }
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() != 0) return;
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
    });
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

LocalHttpServer::LocalHttpServer(std::optional<TlsIdentity> tls, quint16 port) {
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
    server_->listen(QHostAddress::LocalHost, port);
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
    ++total_;
    const auto route = routes_.constFind(path);
    const Response response =
        route != routes_.constEnd() ? *route : Response{.status = 404, .body = "no such file"};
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
        case Response::Fault::SlowBody:
            socket->write(head);
            Trickle(socket, response.body, std::max<qint64>(response.faultAt, 1));
            break;
    }
}

void LocalHttpServer::Trickle(QTcpSocket* socket, QByteArray body, qint64 piece) {
    // The timer is the socket's child: a connection the client drops takes it along.
    auto* step = new QTimer(socket);
    step->setInterval(Response::kSlowStep);
    connect(step, &QTimer::timeout, socket, [socket, step, body = std::move(body), piece,
                                            sent = qint64{0}]() mutable {
        // A client that reads slower than the line runs is not flooded.
        if (socket->bytesToWrite() > 4 * piece) return;
        socket->write(body.mid(sent, piece));
        sent += piece;
        if (sent < body.size()) return;
        step->stop();
        socket->disconnectFromHost();
    });
    step->start();
}

}  // namespace qf::test
