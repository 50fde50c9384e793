/*
 * Serves fixed answers to the download tests, each on its own connection. Accept takes each
 * connection. Serve gathers bytes until the blank line that ends the headers, then hands the path
 * and lower-cased headers to Answer. Answer counts the request and picks a response: the router
 * first, then the fixed routes, else a 404. It builds the answer through Compose (status,
 * validators, ranges) and Head (status line and framing headers), then sends it as its fault says.
 * Unfaulted bodies drain through Stream, held and stalled answers wait in held_ for Release or the
 * destructor, and Trickle and ResetWhenFlushed drive the slow and broken ones from timers and
 * write signals.
 */
#include "download/local_http_server.h"

#include <QFile>
#include <QMetaEnum>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace qf::test {
namespace {

// Only the text after the number; an unlisted code such as 503 still goes out with its own number
// and the word "Status".
QByteArray ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 307:
            return "Temporary Redirect";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 407:
            return "Proxy Authentication Required";
        case 416:
            return "Range Not Satisfiable";
        case 418:
            return "I'm a teapot";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// What is sent for one request: the status, the extra headers and the body bytes.
struct Outgoing {
    // Starts as the response's status; Compose turns it into 206 for a served part or 416 for a
    // range past the end.
    int status;
    // Only ETag, Last-Modified, Accept-Ranges and Content-Range lines; Head adds the framing
    // headers around them.
    QByteArray headers;
    QByteArray body;
    // The 416 answer built in Compose keeps the default of 1, since it has no body to repeat.
    qint64 repeat = 1;
};

// The first byte of "Range: bytes=<first>-", or -1 for no (usable) range.
qint64 RangeStart(const QByteArray& range) {
    // "bytes=100-" gives mid(6, 3) = "100", so 100; "bytes=100-200" fails the trailing '-' test
    // and "bytes=-" leaves an empty number that does not parse, so both give -1.
    if (!range.startsWith("bytes=") || !range.endsWith('-')) return -1;
    bool ok = false;
    const qint64 first = range.mid(6, range.size() - 7).toLongLong(&ok);
    return ok && first >= 0 ? first : -1;
}

Outgoing Compose(const Response& response, const QHash<QByteArray, QByteArray>& request) {
    Outgoing answer{response.status, {}, response.body, response.repeat};
    if (!response.etag.isEmpty()) answer.headers += "ETag: " + response.etag + "\r\n";
    if (!response.lastModified.isEmpty()) {
        answer.headers += "Last-Modified: " + response.lastModified + "\r\n";
    }
    // Ranges are only worked out for a 200 whose body goes once; any other answer is the whole
    // body, and a preset Content-Range rides along only when ranges are off.
    if (response.ranges == Ranges::None || response.status != 200 || response.repeat != 1) {
        if (!response.contentRange.isEmpty() && response.ranges == Ranges::None) {
            answer.headers += "Content-Range: " + response.contentRange + "\r\n";
        }
        return answer;
    }
    answer.headers += "Accept-Ranges: bytes\r\n";
    const qint64 first = RangeStart(request.value("range"));
    const QByteArray ifRange = request.value("if-range");
    // An absent If-Range counts as the same version; otherwise it has to equal the ETag or the
    // Last-Modified text exactly.
    const bool sameVersion = ifRange.isEmpty() || ifRange == response.etag ||
                             ifRange == response.lastModified;
    // No usable range, or with Honoured an If-Range that names another version, gives the whole
    // body with 200 (and Accept-Ranges).
    if (first < 0 || (response.ranges == Ranges::Honoured && !sameVersion)) return answer;
    const QByteArray total = QByteArray::number(response.body.size());
    if (first >= response.body.size()) {
        return {416, answer.headers + "Content-Range: bytes */" + total + "\r\n", {}};
    }
    answer.status = 206;
    qint64 last = response.body.size() - 1;
    // For a 1000-byte body from byte 400: the rest is 600 bytes, half is 300, so last = 400 + 300
    // - 1 = 699 and the header says bytes 400-699/1000.
    if (response.ranges == Ranges::PartEndsEarly) last = first + (last - first + 1) / 2 - 1;
    answer.headers += "Content-Range: " +
                      (response.contentRange.isEmpty()
                           ? "bytes " + QByteArray::number(first) + '-' +
                                 QByteArray::number(last) + '/' + total
                           : response.contentRange) +
                      "\r\n";
    // A preset Content-Range only replaces the header text; the bytes sent are still first..last.
    answer.body = response.body.mid(first, last - first + 1);
    return answer;
}

QByteArray Head(const Response& response, const Outgoing& answer) {
    // With the default -1 the length is what goes out: a 1 MiB body with repeat 4096 announces 4
    // GiB.
    const qint64 length =
        response.contentLength >= 0 ? response.contentLength : answer.body.size() * answer.repeat;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                      ReasonPhrase(answer.status) + "\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    // The raw text wins over any number, and kUnannounced leaves the header out, so only the
    // connection's close marks the end.
    if (!response.contentLengthText.isEmpty()) {
        head += "Content-Length: " + response.contentLengthText + "\r\n";
    } else if (response.contentLength != Response::kUnannounced) {
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    if (!response.location.isEmpty()) head += "Location: " + response.location + "\r\n";
    if (!response.contentEncoding.isEmpty()) {
        head += "Content-Encoding: " + response.contentEncoding + "\r\n";
    }
    head += answer.headers;
    // Every answer closes its connection, so one connection carries exactly one request.
    head += "Connection: close\r\n\r\n";
    return head;
}

bool Flushed(QTcpSocket* socket) {
    const auto* tls = qobject_cast<QSslSocket*>(socket);
    // For TLS the plain buffer can be empty while encrypted bytes still wait, so both have to be
    // empty.
    return socket->bytesToWrite() == 0 && (!tls || tls->encryptedBytesToWrite() == 0);
}

// Resets the connection once everything written so far has left. The reset waits for the
// event loop: Qt's OpenSSL backend goes on using a TLS session that abort() freed when abort()
// is called from inside the socket's own bytesWritten (TlsAbortInsideBytesWritten shows it).
void ResetWhenFlushed(QTcpSocket* socket) {
    const auto abortWhenFlushed = [socket] {
        if (!Flushed(socket)) return;
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
    };
    // The last bytes may leave through either signal, so both run the same check.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, abortWhenFlushed);
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, socket, abortWhenFlushed);
    }
    // Covers a socket that has nothing left to send, where no further write signal would come.
    abortWhenFlushed();
}

// Writes |body| |repeat| times over, a block at a time as the socket drains, then closes: the
// server holds little more than the body itself, whatever the size it sends.
void Stream(QTcpSocket* socket, const QByteArray& body, qint64 repeat) {
    // Written in blocks of at most 256 KiB, with no more than 1 MiB queued in the socket at a
    // time.
    constexpr qint64 kBlock = 256 * 1024;
    constexpr qint64 kQueued = 1024 * 1024;
    struct Progress {
        qint64 sent = 0;
        bool closed = false;
    };
    const qint64 total = body.size() * repeat;
    // The lambda is copied into the connection and also called here, so the counters live in
    // shared state that both copies see.
    auto progress = std::make_shared<Progress>();
    const auto pump = [socket, body, total, progress] {
        while (progress->sent < total && socket->bytesToWrite() < kQueued) {
            // A 100 KiB body repeated 3 times: the first take is min(256 KiB, 100 KiB - 0, 300
            // KiB) = 100 KiB, so each block ends at the body's end and the next starts again at
            // offset 0.
            const qint64 offset = progress->sent % body.size();
            const qint64 take = std::min({kBlock, body.size() - offset, total - progress->sent});
            socket->write(body.constData() + offset, take);
            progress->sent += take;
        }
        // An empty body makes total 0, so the loop never reaches the modulo and the connection
        // closes at once; |closed| keeps later bytesWritten calls from closing it again.
        if (progress->sent == total && !progress->closed) {
            progress->closed = true;
            socket->disconnectFromHost();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

}  // namespace

// The temporary directory is removed on return, after both files have been read; a missing
// openssl, a run over 30 s, a non-zero exit or unreadable PEM each give nullopt.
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

// Port 0 lets the system pick a free port, which Port() and Url() then report.
LocalHttpServer::LocalHttpServer(std::optional<TlsIdentity> tls, quint16 port,
                                 const QHostAddress& address) {
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(tls->certificate);
        config.setPrivateKey(tls->key);
        // The server asks for no client certificate.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(config);
        // Qt gives a client 5 s from its connection to the end of the handshake. A Windows
        // program under Wine on a busy machine can take longer over its first one (its TLS
        // library loads then), and a 5 s limit gives exactly the failure one such run met.
        // Web servers allow about a minute (nginx's header time-out).
        server->setHandshakeTimeout(60000);
        server_ = std::move(server);
        tls_ = true;
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    // A QSslServer offers a connection only once its handshake has finished; a failed handshake
    // never reaches Accept.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::Accept);
    // Listening() tells whether this succeeded.
    server_->listen(address, port);
}

// A plain server has no TLS to fail, so the call does nothing there.
void LocalHttpServer::OnTlsFailure(std::function<void(const QString& what)> report) {
    auto* server = qobject_cast<QSslServer*>(server_.get());
    if (!server) return;
    connect(server, &QSslServer::errorOccurred, this,
            [report](QSslSocket* socket, QAbstractSocket::SocketError error) {
                // valueToKey gives null for a number outside the enum, hence the "unknown"
                // fallback.
                const char* name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error);
                report(QStringLiteral("%1 (%2)")
                           .arg(QLatin1StringView(name ? name : "unknown"), socket->errorString()));
            });
    connect(server, &QSslServer::handshakeInterruptedOnError, this,
            [report](QSslSocket*, const QSslError& error) {
                report(QStringLiteral("handshake interrupted (%1)").arg(error.errorString()));
            });
}

// Held connections are reset so their clients see an end rather than wait on a server that is
// gone; QPointer is null for those already deleted.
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
    // A later Route for the same path replaces the earlier response.
    routes_.insert(path, std::move(response));
}

void LocalHttpServer::Release() {
    // The vector is moved out and the member cleared, since a moved-from vector is not promised to
    // be empty.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held) {
        // Skips connections the client has already closed, whose sockets deleted themselves.
        if (!h.socket) continue;
        h.socket->write(h.rest);
        h.socket->disconnectFromHost();
    }
}

void LocalHttpServer::Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Parenting ties each socket's lifetime to the server, and deleteLater frees it as soon as
        // it disconnects.
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        Serve(socket);
    }
}

void LocalHttpServer::Serve(QTcpSocket* socket) {
    // The buffer and flag are shared because the lambda is stored by the connection and runs once
    // per readyRead.
    auto request = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, answered] {
        // Only one request is answered per connection; later bytes, a request body included, are
        // ignored.
        if (*answered) return;
        request->append(socket->readAll());
        const qsizetype end = request->indexOf("\r\n\r\n");
        if (end < 0) return;
        *answered = true;
        // Lines split on '\n' keep their '\r', which trimmed() removes.
        const QList<QByteArray> lines = request->left(end).split('\n');
        // "GET /f HTTP/1.1" gives "/f" as the path, query string and all.
        const QList<QByteArray> line = lines.front().trimmed().split(' ');
        QHash<QByteArray, QByteArray> headers;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Lines without a name before the colon are skipped; for a repeated header the last
            // one wins.
            if (colon > 0) {
                headers.insert(lines[i].left(colon).trimmed().toLower(),
                               lines[i].mid(colon + 1).trimmed());
            }
        }
        // A request line with no path gives an empty path, which matches no fixed route.
        Answer(socket, line.size() >= 2 ? QString::fromLatin1(line[1]) : QString(), headers);
    });
}

void LocalHttpServer::Answer(QTcpSocket* socket, const QString& path,
                             const QHash<QByteArray, QByteArray>& headers) {
    // Counted before the response is chosen, so 404s count too.
    requests_[path] += 1;
    ++total_;
    lastHeaders_[path] = headers;
    std::optional<Response> routed = router_ ? router_(path) : std::nullopt;
    const auto route = routes_.constFind(path);
    // The router may take any path; the fixed routes only serve what it declines.
    const Response response = routed                        ? *routed
                              : route != routes_.constEnd() ? *route
                                                            : Response{.status = 404, .body = "no such file"};
    const Outgoing answer = Compose(response, headers);
    const QByteArray head = Head(response, answer);
    switch (response.fault) {
        case Response::Fault::None:
            socket->write(head);
            Stream(socket, answer.body, answer.repeat);
            break;
        case Response::Fault::HoldHeaders:
            // Nothing goes out yet; Release sends the head and body together.
            held_.push_back({socket, head + answer.body});
            break;
        case Response::Fault::StallBody:
            socket->write(head);
            // |faultAt| counts bytes of the body sent, which for a 206 is the part, not the whole
            // file.
            socket->write(answer.body.left(response.faultAt));
            held_.push_back({socket, answer.body.mid(response.faultAt)});
            break;
        case Response::Fault::EndBody:
            socket->write(head);
            socket->write(answer.body.left(response.faultAt));
            // Pending bytes are still sent before the close, so the client sees a clean end
            // shorter than announced.
            socket->disconnectFromHost();
            break;
        case Response::Fault::DropBody:
            socket->write(head);
            socket->write(answer.body.left(response.faultAt));
            ResetWhenFlushed(socket);
            break;
        case Response::Fault::Trickle:
            socket->write(head);
            // At least one byte per step; a |faultAt| of 0 would otherwise send nothing forever.
            Trickle(socket, answer.body, std::max<qint64>(response.faultAt, 1),
                    std::chrono::milliseconds(100));
            break;
        case Response::Fault::SlowBody:
            socket->write(head);
            Trickle(socket, answer.body, std::max<qint64>(response.faultAt, 1), Response::kSlowStep);
            break;
    }
}

void LocalHttpServer::Trickle(QTcpSocket* socket, QByteArray body, qint64 piece,
                              std::chrono::milliseconds interval) {
    // The timer is the socket's child: a connection the client drops takes it along.
    auto* step = new QTimer(socket);
    step->setInterval(interval);
    // The body is moved into the lambda and |sent| is its own counter, kept across ticks.
    connect(step, &QTimer::timeout, socket, [socket, step, body = std::move(body), piece,
                                            sent = qint64{0}]() mutable {
        // A client that reads slower than the line runs is not flooded.
        if (socket->bytesToWrite() > 4 * piece) return;
        // A piece past the end comes out short: 250 bytes in pieces of 100 go as 100, 100, 50,
        // after which sent = 300 ends it.
        socket->write(body.mid(sent, piece));
        sent += piece;
        if (sent < body.size()) return;
        step->stop();
        socket->disconnectFromHost();
    });
    // The first piece leaves one interval after the headers.
    step->start();
}

}  // namespace qf::test
