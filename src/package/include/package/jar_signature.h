// APK signing as JAR signing (v1): META-INF/MANIFEST.MF digests every entry, each
// META-INF/<name>.SF digests the manifest and is signed by META-INF/<name>.RSA, .EC or .DSA
// (PKCS#7 SignedData, detached).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "package/byte_source.h"
#include "package/status.h"
#include "package/zip_archive.h"

namespace qf::package {

struct JarSignatureResult {
    bool present = false;
    std::vector<std::string> fingerprints;  // one per signer, lower-case hex SHA-256
    // The schemes the signer says it also applied ("X-Android-APK-Signed: 2, 3").
    std::vector<int> alsoSignedWith;
};

// Whether an entry is one of the signature files themselves, which the manifest never lists.
bool IsJarSignatureFile(std::string_view name);

Status VerifyJarSignature(ByteSource& source, const ZipLayout& layout, JarSignatureResult& result);

}  // namespace qf::package
