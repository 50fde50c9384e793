// The fault server inside the test process: it serves whenever the cases yield to the event
// loop, as the download windows' own tests do.
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include "download/transfer_case_routes.h"
#include "download/transfer_case_sites.h"

namespace qf::test {

const CaseSites* TheCaseSites(std::string& why) {
    static QTemporaryDir folder;
    static TransferCaseServers servers(folder.path());
    static const CaseSites sites = [] {
        if (!servers.Listening()) return CaseSites{};
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(servers.AuthorityFile());
        QSslConfiguration::setDefaultConfiguration(config);
        return CaseSites{servers.PlainPort(), servers.TrustedPort(), servers.UntrustedPort(),
                         servers.LogFile().toStdString()};
    }();
    if (sites.plainPort == 0) {
        why = "the fault servers could not be set up (openssl, or listening on 127.0.0.1)";
        return nullptr;
    }
    return &sites;
}

}  // namespace qf::test
