#pragma once
// The transfer's cases that both implementations run, the Qt one on Linux and the WinHTTP one
// under Wine, against the same answers of the local fault server: what the client holds
// before (an earlier file, bytes kept from an interrupted request), where it asks, and what
// must come of it. The answers themselves are set up on the server by the path
// (transfer_case_routes.cpp); nothing here needs Qt.
#include <cstdint>
#include <string>
#include <vector>

namespace qf::test {

// The body every case is about: bytes that no decoder leaves as they are.
constexpr std::int64_t kCaseBodySize = 300000;
inline std::string CaseBody(std::int64_t size = kCaseBodySize) {
    std::string body(static_cast<std::size_t>(size), '\0');
    std::uint32_t state = 2463534242u;
    for (char& byte : body) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xFF);
    }
    return body;
}
constexpr std::int64_t kCaseKept = 100000;  // bytes kept by an earlier request
inline constexpr const char* kCaseEtag = "\"v1\"";
// /case/large: a block of CaseBody(kLargeBlock) sent kLargeRepeat times over.
constexpr std::int64_t kLargeBlock = 1024 * 1024;
constexpr std::int64_t kLargeRepeat = 24;

// Which of the fault server's sites a case asks.
enum class Site { Plain, Trusted, Untrusted };

// What is on disk beside the target before the request.
enum class Kept {
    Nothing,
    Part,           // the first kCaseKept bytes, under kCaseEtag and the whole length
    PartNoTotal,    // the same, the whole length not recorded
    PastTheEnd,     // kCaseBodySize + 10 bytes under kCaseEtag, the whole length not recorded
};

// What the target holds afterwards.
enum class Saved {
    Body,       // the server's body, byte for byte
    Earlier,    // the earlier file, untouched
};

struct TransferCase {
    const char* name;
    Site site;
    const char* path;  // also the name the fault server sets the answer up under
    Kept kept = Kept::Nothing;
    int timeoutMilliseconds = 10000;
    // Expected:
    bool failed = false;
    const char* failure = "";  // FailureText() when failed
    // FailureText() under Wine, where it knowingly departs from Windows; null: |failure|.
    const char* failureUnderWine = nullptr;
    int status = 200;
    Saved saved = Saved::Body;
    std::int64_t resumedFrom = 0;
    std::int64_t contentLength = kCaseBodySize;  // ContentLength(); -2: not checked
    int requests = 1;  // requests the server got for |path|; 0: not checked
    // Bytes that may be continued stay beside the target, hidden.
    bool keepsPart = false;
};

inline constexpr std::int64_t kUnchecked = -2;

// The hops of the redirect chains: /hop/<n>/... is sent on to /hop/<n-1>/..., and /hop/0/...
// is the body.
std::vector<TransferCase> TransferCases();

}  // namespace qf::test
