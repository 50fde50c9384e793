#include "catalog/directx_version.h"

#include <array>
#include <cstddef>

#include "platform/services.h"

namespace qf {
namespace {

constexpr const char* kKey = "SOFTWARE\\Microsoft\\DirectX";
constexpr const char* kValue = "Version";

// The value is read into a buffer of this many bytes; a longer value does not fit and reads
// as nothing, and the text ends at the first zero byte.
constexpr std::size_t kReadBufferBytes = 1024;

struct Release {
    const char* version;
    const char* name;
};

// Searched from the top; the first equal version text wins.
constexpr std::array<Release, 21> kReleases{{
    {"4.02.0095", "1.0"},       {"4.03.00.1096", "2.0"},   {"4.04.0068", "3.0"},
    {"4.04.0069", "3.0"},       {"4.05.00.0155", "5.0"},   {"4.05.01.1721", "5.0"},
    {"4.05.01.1998", "5.0"},    {"4.06.02.0436", "6.0"},   {"4.07.00.0700", "7.0"},
    {"4.07.00.0716", "7.0a"},   {"4.08.00.0400", "8.0"},   {"4.08.01.0881", "8.1"},
    {"4.08.01.0810", "8.1"},    {"4.09.0000.0900", "9.0"}, {"4.09.00.0900", "9.0"},
    {"4.09.0000.0901", "9.0a"}, {"4.09.00.0901", "9.0a"},  {"4.09.0000.0902", "9.0b"},
    {"4.09.00.0902", "9.0b"},   {"4.09.00.0904", "9.0c"},  {"4.09.0000.0904", "9.0c"},
}};

}  // namespace

std::string DirectXReleaseName(std::string_view versionText) {
    for (const Release& release : kReleases) {
        if (versionText == release.version) return release.name;
    }
    return {};
}

std::string GetDirectXVersion(const Registry& registry) {
    // The buffer is measured in the bytes the registry service hands over (UTF-8, the local
    // 8-bit encoding the value was always measured in on Linux).
    const std::string value = registry.ReadMachineString(kKey, kValue);
    std::string_view bytes = value;
    // The buffer also holds the value's terminating zero.
    if (bytes.size() >= kReadBufferBytes) return {};
    bytes = bytes.substr(0, bytes.find('\0'));
    return DirectXReleaseName(bytes);
}

}  // namespace qf
