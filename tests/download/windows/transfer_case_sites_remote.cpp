// The fault server as a Linux process beside Wine (transfer_fault_fixture.sh starts it and
// writes where it listens), and its test authority trusted the way Windows trusts one: a
// certificate in the machine's Root store, which the system's chain engine, and so WinHTTP,
// reads. Under Wine that store lives in the test prefix's registry, so nothing outside the
// prefix learns of the authority; the certificate is taken out again when the process ends.
#include <windows.h>
#include <wincrypt.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "download/transfer_case_sites.h"

namespace qf::test {
namespace {

// Wine shows the machine's root as drive Z:.
std::filesystem::path MachinePath(const std::string& path) { return std::filesystem::path("Z:" + path); }

class TrustedAuthority {
public:
    bool Add(const std::filesystem::path& pem, std::string& why) {
        std::ifstream in(pem, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DWORD size = 0;
        if (text.empty() || !CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()),
                                                  CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
            why = "the test authority's certificate cannot be read";
            return false;
        }
        std::string der(size, '\0');
        CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64HEADER,
                             reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr);
        store_ = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
        if (!store_ || !CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING,
                                                         reinterpret_cast<const BYTE*>(der.data()), size,
                                                         CERT_STORE_ADD_REPLACE_EXISTING, &added_)) {
            why = "the test authority cannot be added to the Root store (error " +
                  std::to_string(GetLastError()) + ")";
            return false;
        }
        return true;
    }
    ~TrustedAuthority() {
        if (added_) CertDeleteCertificateFromStore(added_);  // frees the context too
        if (store_) CertCloseStore(store_, 0);
    }

private:
    HCERTSTORE store_ = nullptr;
    PCCERT_CONTEXT added_ = nullptr;
};

}  // namespace

const CaseSites* TheCaseSites(std::string& why) {
    static std::string failure;
    static TrustedAuthority authority;
    static const CaseSites sites = [] {
        std::ifstream in(std::filesystem::path(QUILLFERN_TRANSFER_FAULT_SERVER));
        std::map<std::string, std::string> values;
        std::string name;
        std::string value;
        while (in >> name >> value) values[name] = value;
        CaseSites found;
        if (values.size() < 5) {
            failure = "the fault server's " QUILLFERN_TRANSFER_FAULT_SERVER " is missing";
            return found;
        }
        if (!authority.Add(MachinePath(values["ca"]), failure)) return found;
        found.plainPort = std::stoi(values["plain"]);
        found.trustedPort = std::stoi(values["trusted"]);
        found.untrustedPort = std::stoi(values["untrusted"]);
        found.log = MachinePath(values["log"]);
        return found;
    }();
    if (sites.plainPort == 0) {
        why = failure;
        return nullptr;
    }
    return &sites;
}

}  // namespace qf::test
