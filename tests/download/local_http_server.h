#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the download tests and the benchmark: fixed
// answers per path, served plain or over TLS, with faults on demand (an answer held back, a
// body that trickles, stalls or breaks off, a body shorter than announced, an encoding that
// was not asked for), validators and byte ranges as real servers give them, and as broken or
// hostile ones do (parts nobody asked for, parts that end early, Content-Range headers of any
// text). It runs on the
// thread that creates it, so its work happens whenever that thread's event loop runs, the
// nested loops of the download windows included.
#include <QByteArray>
#include <QHostAddress>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qf::test {

struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

// A fresh self-signed certificate for 127.0.0.1, made with the openssl command; nullopt when
// that fails.
std::optional<TlsIdentity> MakeSelfSignedIdentity();

// How an answer treats a request for a byte range ("Range: bytes=<first>-").
enum class Ranges {
    None,             // always the whole body, 200
    Honoured,         // 206 with the rest, or 416 past the end; the whole body when If-Range
                      // names another version
    IgnoringIfRange,  // the range whatever If-Range says
    PartEndsEarly,    // as Honoured, but the part is only the first half of the rest, and its
                      // Content-Range says so: its last byte is not the body's last
};

struct Response {
    enum class Fault {
        None,
        HoldHeaders,  // answer nothing until Release()
        StallBody,    // send the headers and |faultAt| body bytes, the rest on Release()
        DropBody,     // send the headers and |faultAt| body bytes, then reset the connection
        Trickle,      // send the headers, then |faultAt| body bytes every 100 ms
        SlowBody,     // send the headers, then |faultAt| body bytes every kSlowStep (a slow line)
        EndBody,      // send the headers and |faultAt| body bytes, then close the connection
                      // cleanly, as if that were the whole body
    };
    static constexpr std::chrono::milliseconds kSlowStep{10};

    int status = 200;
    QByteArray body{};
    QByteArray location{};      // a Location header, for redirects
    static constexpr qint64 kUnannounced = -2;
    qint64 contentLength = -1;  // the announced length; -1: the size of the body sent; or
                                // kUnannounced: no length, the end of the connection ends it
    Fault fault = Fault::None;
    qint64 faultAt = 0;            // in the bytes sent, a range's first byte being 0
    QByteArray contentEncoding{};  // a Content-Encoding header, sent whatever was asked
    QByteArray etag{};             // validators, sent when set
    QByteArray lastModified{};
    Ranges ranges = Ranges::None;
    // A Content-Range header sent as it is: in place of the true one on the parts when
    // |ranges| serves them, else on every answer.
    QByteArray contentRange{};
    // A Content-Length header sent as it is, in place of the true one (a broken server's).
    QByteArray contentLengthText{};
    // The body is sent this many times over: a body of gigabytes from a block in memory.
    // Ranges are answered for bodies sent once only.
    qint64 repeat = 1;

    static Response Ok(QByteArray body) { return Response{.body = std::move(body)}; }
    static Response Redirect(int status, QByteArray location) {
        return Response{.status = status, .location = std::move(location)};
    }
};

class LocalHttpServer : public QObject {
public:
    explicit LocalHttpServer(std::optional<TlsIdentity> tls = std::nullopt, quint16 port = 0,
                             const QHostAddress& address = QHostAddress::LocalHost);
    ~LocalHttpServer() override;

    bool Listening() const { return server_ && server_->isListening(); }
    quint16 Port() const { return server_->serverPort(); }
    QString Url(const QString& path) const;

    void Route(const QString& path, Response response);
    // Answers every request for which it returns a response, before the fixed routes.
    using Router = std::function<std::optional<Response>(const QString& path)>;
    void SetRouter(Router router) { router_ = std::move(router); }
    // Requests received for |path| so far.
    int Requests(const QString& path) const { return requests_.value(path); }
    int TotalRequests() const { return total_; }
    // A header of the latest request for |path| (name in lower case); empty when absent.
    QByteArray LastHeader(const QString& path, const QByteArray& name) const {
        return lastHeaders_.value(path).value(name);
    }
    // Answers that were held back or stalled go on to their end.
    void Release();
    // Told of every TLS connection that failed before its request (a handshake refused, cut
    // or not finished in time), with Qt's words for it: such a client never reaches a route.
    void OnTlsFailure(std::function<void(const QString& what)> report);

private:
    void Accept();
    void Serve(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const QString& path,
                const QHash<QByteArray, QByteArray>& headers);
    static void Trickle(QTcpSocket* socket, QByteArray body, qint64 piece,
                        std::chrono::milliseconds step);

    struct Held {
        QPointer<QTcpSocket> socket;
        QByteArray rest;
    };

    std::unique_ptr<QTcpServer> server_;
    bool tls_ = false;
    QHash<QString, Response> routes_;
    Router router_;
    QHash<QString, int> requests_;
    int total_ = 0;
    QHash<QString, QHash<QByteArray, QByteArray>> lastHeaders_;
    std::vector<Held> held_;
};

}  // namespace qf::test
