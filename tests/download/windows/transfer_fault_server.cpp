// The transfer cases' fault server as a Linux process of its own, for the Windows build's
// tests: Wine's programs share the machine's network, so they reach it on loopback.
//
// usage: transfer_fault_server <folder>
// Writes the certificates and the request log into <folder>, then <folder>/server.txt, one
// "<name> <value>" a line: plain, trusted and untrusted (ports), ca (the test authority's
// PEM file), log (the request log). Serves until it is killed.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "download/transfer_case_routes.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: transfer_fault_server <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    qf::test::TransferCaseServers servers(folder);
    if (!servers.Listening()) {
        std::fprintf(stderr, "transfer_fault_server: the servers could not be set up\n");
        return 1;
    }
    // Written beside and renamed: whoever waits for the file reads it whole.
    QFile state(folder + QStringLiteral("/server.txt.new"));
    if (!state.open(QIODevice::WriteOnly)) return 1;
    state.write("plain " + QByteArray::number(servers.PlainPort()) + "\ntrusted " +
                QByteArray::number(servers.TrustedPort()) + "\nuntrusted " +
                QByteArray::number(servers.UntrustedPort()) + "\nca " +
                servers.AuthorityFile().toUtf8() + "\nlog " + servers.LogFile().toUtf8() + "\n");
    state.close();
    if (!QFile::rename(state.fileName(), folder + QStringLiteral("/server.txt"))) return 1;
    return application.exec();
}
