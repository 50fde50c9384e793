#include "report_text.h"

#include <cstdio>

namespace qf::apkcheck {
namespace {

using package::PackageReport;

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + JsonString(items[i]);
    return out + "]";
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out;
}

std::string Number(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "null";
}

}  // namespace

std::string AsText(const std::string& file, const PackageReport& report) {
    std::string out = "File: " + file + "\n";
    if (report.identityRead) {
        const auto& id = report.identity;
        out += "Package: " + id.packageName + "\n";
        out += "Version code: " + (id.versionCode ? std::to_string(*id.versionCode) : "-") + "\n";
        out += "Version name: " + (id.versionName.empty() ? "-" : id.versionName) + "\n";
        out += "Minimum SDK: " + (id.minSdk ? std::to_string(*id.minSdk) : "-") + "\n";
    }
    out += "Schemes found: " + (report.schemesFound.empty() ? "none" : Join(report.schemesFound)) + "\n";
    if (!report.schemeUsed.empty()) out += "Verified with: " + report.schemeUsed + "\n";
    for (std::size_t i = 0; i < report.signers.size(); ++i) {
        out += "Signer #" + std::to_string(i + 1) + " certificate SHA-256: " + report.signers[i] + "\n";
    }
    for (std::size_t i = 0; i < report.lineage.size(); ++i) {
        out += "Lineage #" + std::to_string(i + 1) + " certificate SHA-256: " + report.lineage[i] + "\n";
    }
    if (report.verdict.ok()) {
        out += "Verdict: verified\n";
    } else {
        out += "Verdict: not verified: " + std::string(package::PlainWords(report.verdict.reason)) +
               " (" + report.verdict.detail + ")\n";
    }
    return out;
}

std::string AsJson(const std::string& file, const PackageReport& report) {
    const auto& id = report.identity;
    std::string out = "{\n";
    out += "  \"file\": " + JsonString(file) + ",\n";
    out += "  \"verified\": " + std::string(report.verdict.ok() ? "true" : "false") + ",\n";
    out += "  \"reason\": " + JsonString(package::Token(report.verdict.reason)) + ",\n";
    out += "  \"detail\": " + JsonString(report.verdict.detail) + ",\n";
    if (report.identityRead) {
        out += "  \"package\": " + JsonString(id.packageName) + ",\n";
        out += "  \"versionCode\": " + Number(id.versionCode) + ",\n";
        out += "  \"versionName\": " + JsonString(id.versionName) + ",\n";
        out += "  \"minSdk\": " + Number(id.minSdk) + ",\n";
    }
    out += "  \"schemesFound\": " + JsonList(report.schemesFound) + ",\n";
    out += "  \"schemeUsed\": " + JsonString(report.schemeUsed) + ",\n";
    out += "  \"signers\": " + JsonList(report.signers) + ",\n";
    out += "  \"lineage\": " + JsonList(report.lineage) + "\n";
    return out + "}\n";
}

}  // namespace qf::apkcheck
