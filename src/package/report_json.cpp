/*
 * Turns a PackageReport into JSON text by plain string building, one key per line in a fixed
 * order. The caller's leading pairs come first. The app's identity fields appear only when the
 * Android manifest was read.
 */
#include "package/report_json.h"

#include <cstdio>

namespace qf::package {
namespace {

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

// An absent number is written as JSON null, not 0.
std::string Number(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "null";
}

}  // namespace

std::string ReportJson(const PackageReport& report,
                       const std::vector<std::pair<std::string, std::string>>& leading) {
    const PackageIdentity& id = report.identity;
    std::string out = "{\n";
    // Each leading pair ends with a comma, since "verified" always follows it.
    for (const auto& [key, value] : leading) out += "  " + JsonString(key) + ": " + JsonString(value) + ",\n";
    out += "  \"verified\": " + std::string(report.verdict.ok() ? "true" : "false") + ",\n";
    out += "  \"reason\": " + JsonString(Token(report.verdict.reason)) + ",\n";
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
    // The last key, so it has no trailing comma.
    out += "  \"lineage\": " + JsonList(report.lineage) + "\n";
    return out + "}\n";
}

}  // namespace qf::package
