/*
 * Keeps a map from package name to a pinned signer fingerprint, read from and written to lines of
 * "name fingerprint". Check compares a report's signers and rotation lineage with the pin. Record
 * pins a first-seen or rotated package, but never replaces a pin whose signer changed.
 */
#include "package/signer_pins.h"

#include <algorithm>

namespace qf::package {
namespace {

// 64 lower-case hex digits, the length of a SHA-256 in hex. Upper-case hex is rejected.
bool IsFingerprint(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool IsPackageName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_';
    });
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Lines that do not have the right form are dropped without an error. A later line for the same
// package replaces an earlier one. For example, "com.app a b" is dropped, because "a b" is not a
// fingerprint.
SignerPins SignerPins::Parse(std::string_view text) {
    SignerPins pins;
    while (!text.empty()) {
        // The last line may lack a newline; npos is clamped to the text length, and the removal
        // below is clamped in the same way.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, space);
        const std::string_view fingerprint = line.substr(space + 1);
        if (IsPackageName(name) && IsFingerprint(fingerprint)) {
            pins.pins_[std::string(name)] = std::string(fingerprint);
        }
    }
    return pins;
}

std::string SignerPins::Serialize() const {
    std::string out;
    for (const auto& [name, fingerprint] : pins_) out += name + " " + fingerprint + "\n";
    return out;
}

const std::string* SignerPins::pinned(std::string_view packageName) const {
    auto found = pins_.find(packageName);
    return found == pins_.end() ? nullptr : &found->second;
}

// Same is tested before Rotated, so a pin that appears both as a signer and in the lineage counts
// as Same.
PinCheck SignerPins::Check(const PackageReport& report) const {
    const std::string* pin = pinned(report.identity.packageName);
    if (!pin) return PinCheck::FirstSeen;
    if (Contains(report.signers, *pin)) return PinCheck::Same;
    if (Contains(report.lineage, *pin)) return PinCheck::Rotated;
    return PinCheck::Changed;
}

void SignerPins::Record(const PackageReport& report) {
    // Pins only a verified report with a readable identity and exactly one signer. A package with
    // several signers is never pinned.
    if (!report.verdict.ok() || !report.identityRead || report.signers.size() != 1 ||
        !IsPackageName(report.identity.packageName)) {
        return;
    }
    const PinCheck check = Check(report);
    // A Changed signer keeps its old pin, so a later check of the same package still reports the
    // change.
    if (check == PinCheck::Changed || check == PinCheck::Same) return;
    pins_[report.identity.packageName] = report.signers.front();
}

}  // namespace qf::package
