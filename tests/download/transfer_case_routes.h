#pragma once
// The fault server's side of the shared transfer cases (transfer_cases.h): three servers on
// 127.0.0.1 (plain HTTP, HTTPS under a test authority, HTTPS under a certificate nobody vouches
// for) answering each case's path, and a log of the requests they got, which the cases read
// back from a file whichever process they run in.
#include <QString>
#include <memory>

#include "download/local_http_server.h"

namespace qf::test {

class TransferCaseServers {
public:
    // |folder|: where the certificates and the log are written. Listening() tells whether all
    // three servers could be set up.
    explicit TransferCaseServers(const QString& folder);
    bool Listening() const;

    quint16 PlainPort() const { return plain_->Port(); }
    quint16 TrustedPort() const { return trusted_->Port(); }
    quint16 UntrustedPort() const { return untrusted_->Port(); }
    // The test authority's certificate (PEM), which a client must trust for the trusted site.
    QString AuthorityFile() const { return folder_ + QStringLiteral("/ca.pem"); }
    // One line a request: "<path>\t<Range>\t<If-Range>\t<Accept-Encoding>".
    QString LogFile() const { return folder_ + QStringLiteral("/requests.log"); }

private:
    void Install(LocalHttpServer& server);

    QString folder_;
    std::unique_ptr<LocalHttpServer> plain_;
    std::unique_ptr<LocalHttpServer> trusted_;
    std::unique_ptr<LocalHttpServer> untrusted_;
};

}  // namespace qf::test
