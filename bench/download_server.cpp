// Serves one body of the given size at /body.bin on 127.0.0.1 until it is stopped, and prints
// its port: the same server for curl and for the download dialog.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

#include "download/local_http_server.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qsizetype megabytes = argc > 1 ? std::atoi(argv[1]) : 50;
    QByteArray body(megabytes * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(2024);
    random.fillRange(reinterpret_cast<quint32*>(body.data()), body.size() / 4);

    qf::test::LocalHttpServer server;
    if (!server.Listening()) return 1;
    server.Route(QStringLiteral("/body.bin"), qf::test::Response::Ok(body));
    std::printf("%u\n", server.Port());
    std::fflush(stdout);
    return app.exec();
}
