/*
 * Turns a package report into the inspector's two outputs. AsText writes one labelled line per
 * field for a person and skips the identity block when the identity was not read. AsJson hands the
 * report to the shared JSON writer with the file name added as an extra entry.
 */
#include "report_text.h"

#include "package/report_json.h"

namespace qf::apkcheck {
namespace {

using package::PackageReport;

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    // Puts the separator before every item except the first, so {"v2", "v3"} gives "v2, v3" and an
    // empty list gives an empty string.
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out;
}

}  // namespace

std::string AsText(const std::string& file, const PackageReport& report) {
    std::string out = "File: " + file + "\n";
    if (report.identityRead) {
        const auto& id = report.identity;
        out += "Package: " + id.packageName + "\n";
        // Absent optional values and an empty version name print as a dash instead of being
        // dropped, so the four identity lines always appear together.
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
    return package::ReportJson(report, {{"file", file}});
}

}  // namespace qf::apkcheck
