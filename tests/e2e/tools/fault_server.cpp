// The web servers of the end-to-end tests' private network, in one process: plain HTTP on
// 127.0.0.1:80, HTTPS with a certificate of the tests' authority on 127.0.0.1:443, and HTTPS
// with a certificate nobody vouches for on 127.0.0.2:443. Every request is answered by the
// first rule of the control file whose text occurs in the request's path; the file is read
// again for each request, so a test changes the answers while the program runs.
//
// Control file, one rule a line ('#' starts a comment):
//     <text in the path, or *>  <answer>  [<body file>]  [<bytes per 100 ms>]
// Answers: ok (200 with the body), slow (200, the body trickling), drop (half the body, then
// the connection is closed), 404, 500, gzip-cut (a gzip body announced whole, half of it sent,
// then the connection is closed). Without a matching rule: ok with a short text body.
// Each request is logged as "<path> <answer>" in the log file.
//
// usage: fault_server --control F --log F --cert F --key F --untrusted-cert F --untrusted-key F
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSslKey>
#include <QTextStream>
#include <cstdio>

#include "download/local_http_server.h"

namespace {

using qf::test::LocalHttpServer;
using qf::test::Response;
using qf::test::TlsIdentity;

std::optional<TlsIdentity> ReadIdentity(const QString& certPath, const QString& keyPath) {
    QFile cert(certPath);
    QFile key(keyPath);
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) return std::nullopt;
    TlsIdentity identity{QSslCertificate(cert.readAll(), QSsl::Pem),
                         QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem)};
    if (identity.certificate.isNull() || identity.key.isNull()) return std::nullopt;
    return identity;
}

QByteArray ReadBody(const QString& folder, const QString& name) {
    if (name.isEmpty()) return "A body from the test server.\n";
    QFile file(QFileInfo(name).isAbsolute() ? name : folder + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Response Answer(const QString& mode, const QByteArray& body, qint64 step) {
    if (mode == u"slow") {
        return {.body = body, .fault = Response::Fault::Trickle, .faultAt = step > 0 ? step : 2048};
    }
    if (mode == u"drop") {
        // Half the body, then the server closes the connection.
        return {.body = body.left(body.size() / 2), .contentLength = body.size()};
    }
    if (mode == u"404") return {.status = 404, .body = "<html>Not Found</html>"};
    if (mode == u"500") return {.status = 500, .body = "<html>Internal Server Error</html>"};
    if (mode == u"gzip-cut") {
        // Announced whole, sent half, then the server closes the connection.
        return {.body = body.left(body.size() / 2), .contentLength = body.size(),
                .contentEncoding = "gzip"};
    }
    return Response::Ok(body);
}

class Router {
public:
    Router(QString controlPath, QString logPath)
        : control_(std::move(controlPath)), log_(std::move(logPath)) {}

    Response operator()(const QString& path) const {
        QString mode = QStringLiteral("ok");
        QString bodyName;
        qint64 step = 0;
        QFile control(control_);
        if (control.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream lines(&control);
            while (!lines.atEnd()) {
                const QString line = lines.readLine().section(u'#', 0, 0).trimmed();
                const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
                if (fields.size() < 2) continue;
                if (fields[0] != u"*" && !path.contains(fields[0])) continue;
                mode = fields[1];
                bodyName = fields.value(2);
                step = fields.value(3).toLongLong();
                break;
            }
        }
        QFile log(log_);
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            log.write((path + u' ' + mode + u'\n').toUtf8());
        }
        return Answer(mode, ReadBody(QFileInfo(control_).absolutePath(), bodyName), step);
    }

private:
    QString control_;
    QString log_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    for (const char* name : {"control", "log", "cert", "key", "untrusted-cert", "untrusted-key"}) {
        parser.addOption({QString::fromLatin1(name), QString::fromLatin1(name), QStringLiteral("file")});
    }
    parser.process(app);
    const auto trusted = ReadIdentity(parser.value("cert"), parser.value("key"));
    const auto untrusted = ReadIdentity(parser.value("untrusted-cert"), parser.value("untrusted-key"));
    if (!trusted || !untrusted) {
        std::fprintf(stderr, "fault_server: cannot read the certificates or keys\n");
        return 2;
    }
    const Router router(parser.value("control"), parser.value("log"));
    LocalHttpServer plain(std::nullopt, 80, QHostAddress(QStringLiteral("127.0.0.1")));
    LocalHttpServer secure(trusted, 443, QHostAddress(QStringLiteral("127.0.0.1")));
    LocalHttpServer rogue(untrusted, 443, QHostAddress(QStringLiteral("127.0.0.2")));
    for (LocalHttpServer* server : {&plain, &secure, &rogue}) {
        if (!server->Listening()) {
            std::fprintf(stderr, "fault_server: cannot listen on ports 80 and 443\n");
            return 2;
        }
        server->SetRouter(router);
        // A client that fails before its request leaves no line in the request log; its
        // reason goes to the server's output, which the scenarios keep.
        server->OnTlsFailure([](const QString& what) {
            std::fprintf(stderr, "fault_server: TLS connection failed: %s\n", qPrintable(what));
            std::fflush(stderr);
        });
    }
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}
