// Trusts the tests' authority in this Wine prefix, or stops trusting it:
//   test_authority add <certificate.pem> | remove <certificate.pem>
// The certificate goes into the machine's Root store, in the prefix's registry. It must be
// there before a test starts: the system's chain engine reads the store once per process, at
// its first use, which comes before main().
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: test_authority add|remove <certificate.pem>\n");
        return 2;
    }
    const std::wstring action = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DWORD size = 0;
    if (text.empty() || !CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()),
                                              CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
        std::fprintf(stderr, "test_authority: the certificate cannot be read\n");
        return 1;
    }
    std::string der(size, '\0');
    CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64HEADER,
                         reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr);
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!store) {
        std::fprintf(stderr, "test_authority: no Root store (error %lu)\n", GetLastError());
        return 1;
    }
    PCCERT_CONTEXT certificate = nullptr;
    bool done = false;
    if (action == L"add") {
        done = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                size, CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    } else if (action == L"remove") {
        PCCERT_CONTEXT wanted =
            CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), size);
        certificate = wanted ? CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted,
                                                          nullptr)
                             : nullptr;
        if (certificate) CertDeleteCertificateFromStore(certificate);  // frees it
        // Wine deletes from the store in memory only: the registry key, named by the
        // certificate's SHA-1 hash, goes too.
        BYTE hash[20];
        DWORD hashSize = sizeof hash;
        if (wanted && CertGetCertificateContextProperty(wanted, CERT_SHA1_HASH_PROP_ID, hash, &hashSize)) {
            std::wstring key = L"Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\";
            for (DWORD i = 0; i < hashSize; ++i) {
                wchar_t digits[3];
                swprintf(digits, 3, L"%02X", hash[i]);
                key += digits;
            }
            const LSTATUS status = RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
            done = status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
        }
        if (wanted) CertFreeCertificateContext(wanted);
    }
    if (!done) std::fprintf(stderr, "test_authority: %ls failed (error %lu)\n", action.c_str(), GetLastError());
    CertCloseStore(store, 0);
    return done ? 0 : 1;
}
