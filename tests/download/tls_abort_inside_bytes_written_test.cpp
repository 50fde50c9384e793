// Qt's OpenSSL backend (Qt 6.4) goes on using a TLS session after abort() has freed it when
// abort() is called from inside the socket's own bytesWritten: the process crashes. The local
// test server therefore resets its TLS connections from the event loop instead. The first
// case keeps the fault in view (it fails once Qt no longer crashes, and the detour can go);
// the second shows that the detour is safe.
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "download/local_http_server.h"

namespace qf::test {
namespace {

enum class ResetFrom { InsideBytesWritten, EventLoop };

// TLS exchanges in which the server writes 200 KB and resets the connection once they have
// left its buffer; true when the client saw every connection end.
bool ServeAndReset(ResetFrom from, int exchanges) {
    static const std::optional<TlsIdentity> identity = MakeSelfSignedIdentity();
    if (!identity) return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(identity->certificate);
    config.setPrivateKey(identity->key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    QSslServer server;
    server.setSslConfiguration(config);
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, from] {
                socket->readAll();
                socket->write(QByteArray(200000, 'x'));
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, from] {
                    if (socket->bytesToWrite() != 0) return;
                    if (from == ResetFrom::InsideBytesWritten) {
                        socket->abort();
                    } else {
                        QMetaObject::invokeMethod(socket, &QTcpSocket::abort,
                                                  Qt::QueuedConnection);
                    }
                });
            });
        }
    });
    if (!server.listen(QHostAddress::LocalHost)) return false;

    for (int i = 0; i < exchanges; ++i) {
        QSslSocket client;
        client.setPeerVerifyMode(QSslSocket::VerifyNone);
        bool ended = false;
        QObject::connect(&client, &QSslSocket::encrypted, &client,
                         [&] { client.write("GET / HTTP/1.1\r\n\r\n"); });
        QObject::connect(&client, &QSslSocket::readyRead, &client, [&] { client.readAll(); });
        QObject::connect(&client, &QSslSocket::disconnected, &client, [&] { ended = true; });
        QObject::connect(&client, &QSslSocket::errorOccurred, &client, [&] { ended = true; });
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort());
        if (!QTest::qWaitFor([&] { return ended; }, 10000)) return false;
    }
    return true;
}

TEST(TlsAbortInsideBytesWritten, CrashesQtsOpenSslBackend) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ServeAndReset(ResetFrom::InsideBytesWritten, 20), "");
}

TEST(TlsAbortInsideBytesWritten, IsSafeWhenTheResetWaitsForTheEventLoop) {
    EXPECT_TRUE(ServeAndReset(ResetFrom::EventLoop, 20));
}

}  // namespace
}  // namespace qf::test
