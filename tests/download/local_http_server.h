#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the download tests and the benchmark: fixed
// answers per path, served plain or over TLS, with faults on demand (an answer held back, a
// body that trickles, stalls or breaks off, a body shorter than announced). It runs on the thread that
// creates it, so its work happens whenever that thread's event loop runs, the nested loops of
// the download windows included.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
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

struct Response {
    enum class Fault {
        None,
        HoldHeaders,  // answer nothing until Release()
        StallBody,    // send the headers and |faultAt| body bytes, the rest on Release()
        DropBody,     // send the headers and |faultAt| body bytes, then reset the connection
        SlowBody,     // send the headers, then |faultAt| body bytes every kSlowStep (a slow line)
    };
    static constexpr std::chrono::milliseconds kSlowStep{10};

    int status = 200;
    QByteArray body{};
    QByteArray location{};      // a Location header, for redirects
    qint64 contentLength = -1;  // the announced length; -1: the body's size
    Fault fault = Fault::None;
    qint64 faultAt = 0;

    static Response Ok(QByteArray body) { return Response{.body = std::move(body)}; }
    static Response Redirect(int status, QByteArray location) {
        return Response{.status = status, .location = std::move(location)};
    }
};

class LocalHttpServer : public QObject {
public:
    explicit LocalHttpServer(std::optional<TlsIdentity> tls = std::nullopt, quint16 port = 0);
    ~LocalHttpServer() override;

    bool Listening() const { return server_ && server_->isListening(); }
    quint16 Port() const { return server_->serverPort(); }
    QString Url(const QString& path) const;

    void Route(const QString& path, Response response);
    // Requests received for |path| so far.
    int Requests(const QString& path) const { return requests_.value(path); }
    int TotalRequests() const { return total_; }
    // Answers that were held back or stalled go on to their end.
    void Release();

private:
    void Accept();
    void Serve(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const QString& path);
    static void Trickle(QTcpSocket* socket, QByteArray body, qint64 piece);

    struct Held {
        QPointer<QTcpSocket> socket;
        QByteArray rest;
    };

    std::unique_ptr<QTcpServer> server_;
    bool tls_ = false;
    QHash<QString, Response> routes_;
    QHash<QString, int> requests_;
    int total_ = 0;
    std::vector<Held> held_;
};

}  // namespace qf::test
