// Serves one body of the given size in MiB at /body.bin on 127.0.0.1 until it is stopped, and
// prints its port: the same server for curl and for the download dialog. The body is one
// random mebibyte sent over and over, so gigabytes cost the server no more memory than that.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

#include "download/local_http_server.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 mebibytes = argc > 1 ? std::atoll(argv[1]) : 50;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(2024);
    random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);

    qf::test::LocalHttpServer server;
    if (!server.Listening()) return 1;
    server.Route(QStringLiteral("/body.bin"),
                 qf::test::Response{.body = block, .repeat = mebibytes});
    std::printf("%u\n", server.Port());
    std::fflush(stdout);
    return app.exec();
}
