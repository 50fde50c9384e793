// The packages that apksigner signed for this test run (tests/package/fixtures/
// make_signed_fixtures.sh, run by CTest before the package tests) and apksigner's verdict on
// each of them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qf::test {

inline std::string SignedFixture(const std::string& name) {
    return std::string(QUILLFERN_PACKAGE_FIXTURES) + "/" + name;
}

// Fingerprint of a test key's certificate, as openssl computed it when the key was made.
inline std::string KeyFingerprint(const std::string& key) {
    std::ifstream in(SignedFixture("keys/" + key + ".sha256"));
    std::string line;
    std::getline(in, line);
    return line;
}

// A fixture's name as a test case's name (no hyphens there).
inline std::string CaseName(std::string name) {
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
}

struct OracleVerdict {
    bool found = false;
    bool verifies = false;
    std::vector<std::string> signers;
};

inline OracleVerdict ReadOracle(const std::string& fixture) {
    OracleVerdict verdict;
    std::ifstream in(SignedFixture(fixture + ".oracle"));
    const std::string signerPrefix = "Signer #";
    const std::string digestMarker = " certificate SHA-256 digest: ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("exit ", 0) == 0) {
            verdict.found = true;
            verdict.verifies = line == "exit 0";
        }
        const auto marker = line.find(digestMarker);
        if (line.rfind(signerPrefix, 0) == 0 && marker != std::string::npos) {
            verdict.signers.push_back(line.substr(marker + digestMarker.size()));
        }
    }
    return verdict;
}

// Stops a test whose fixtures were not made (the test executable run by hand, outside CTest).
#define QF_REQUIRE_SIGNED_FIXTURES()                                                          \
    do {                                                                                      \
        if (!std::ifstream(::qf::test::SignedFixture("unsigned.oracle"))) {                   \
            GTEST_FAIL() << "no signed fixtures in " QUILLFERN_PACKAGE_FIXTURES               \
                            ": run through ctest, whose package_signed_fixtures makes them";  \
        }                                                                                     \
    } while (0)

}  // namespace qf::test
