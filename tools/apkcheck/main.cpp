// apkcheck FILE [--json]
//
// Checks a package as the program does after a download and prints its identity, the
// signature schemes found, the signer fingerprints and the verdict. Exit codes: 0 verified,
// 1 the file cannot be read, 2 not a valid archive (ZIP structure, names, manifest),
// 3 the signature fails, 64 wrong arguments.
#include <cstdio>
#include <string>
#include <string_view>

#include "package/package_check.h"
#include "report_text.h"

namespace {

constexpr int kVerified = 0;
constexpr int kUnreadable = 1;
constexpr int kNotAnArchive = 2;
constexpr int kSignatureFails = 3;
constexpr int kUsage = 64;

int ExitCode(qf::package::Category category) {
    switch (category) {
    case qf::package::Category::Ok: return kVerified;
    case qf::package::Category::Unreadable: return kUnreadable;
    case qf::package::Category::Archive: return kNotAnArchive;
    case qf::package::Category::Signature: return kSignatureFails;
    }
    return kSignatureFails;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--json" && !json) {
            json = true;
        } else if (!argument.starts_with("--") && file.empty()) {
            file = argument;
        } else {
            file.clear();
            break;
        }
    }
    if (file.empty()) {
        std::fputs("usage: apkcheck FILE [--json]\n", stderr);
        return kUsage;
    }
    const qf::package::PackageReport report = qf::package::CheckPackageFile(file);
    const std::string text =
        json ? qf::apkcheck::AsJson(file, report) : qf::apkcheck::AsText(file, report);
    std::fputs(text.c_str(), stdout);
    return ExitCode(qf::package::CategoryOf(report.verdict.reason));
}
