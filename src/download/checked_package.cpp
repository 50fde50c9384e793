#include "download/checked_package.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "package/byte_source.h"
#include "package/package_check.h"
#include "package/sidecar.h"
#include "package/signer_pins.h"
#include "platform/paths.h"
#include "platform/win32/atomic_file.h"

namespace qf {
namespace {

namespace pkg = qf::package;
namespace fs = std::filesystem;

// Reads through to the file and yields to the event loop once per MiB read.
class YieldingSource final : public pkg::ByteSource {
public:
    YieldingSource(pkg::ByteSource& inner, const std::function<void()>& yield)
        : inner_(inner), yield_(yield) {}
    std::uint64_t size() const override { return inner_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        const bool ok = inner_.read(offset, out);
        sinceYield_ += out.size();
        if (sinceYield_ >= kYieldEvery && yield_) {
            sinceYield_ = 0;
            yield_();
        }
        return ok;
    }

private:
    static constexpr std::uint64_t kYieldEvery = std::uint64_t{1} << 20;
    pkg::ByteSource& inner_;
    const std::function<void()>& yield_;
    std::uint64_t sinceYield_ = 0;
};

struct Checked {
    pkg::PackageReport report;
    std::string sha256;  // of the whole file, lower-case hex; empty unless verified
};

Checked Check(const fs::path& file, const std::function<void()>& yield) {
    Checked checked;
    const std::unique_ptr<pkg::FileSource> source = pkg::FileSource::Open(file);
    if (!source) {
        checked.report.verdict = pkg::Status::Fail(pkg::Reason::CannotRead, ShownPath(file));
        return checked;
    }
    YieldingSource yielding(*source, yield);
    checked.report = pkg::CheckPackage(yielding);
    if (checked.report.verdict.ok()) {
        const pkg::Status digest = pkg::FileSha256(yielding, checked.sha256);
        if (!digest.ok()) checked.report.verdict = digest;
    }
    return checked;
}

// The library's plain words start a sentence; in the box they follow a colon.
std::string AfterColon(std::string_view words) {
    std::string text(words);
    // The library's words are ASCII; a first byte of a longer UTF-8 letter stays as it is.
    if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x80)
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string NotVerifiedText(const fs::path& path, const pkg::PackageReport& report,
                            const std::string& keptAs) {
    return "The package " + ShownPath(path) +
           " could not be verified: " + AfterColon(pkg::PlainWords(report.verdict.reason)) +
           ". It was kept as " + keptAs + ", not under its own name.";
}

std::string ChangedSignerText(const fs::path& path, const pkg::PackageReport& report,
                              const std::string& keptAs) {
    return "The package " + ShownPath(path) + " (" + report.identity.packageName +
           ") is signed by another certificate than the one pinned when it was first "
           "downloaded, and no rotation links them. A phone would refuse this update. It was "
           "kept as " +
           keptAs + ", not under its own name.";
}

pkg::SignerPins LoadPins(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    // A real pin file holds a line per package downloaded; anything far larger is not one.
    std::string text(std::size_t{4} << 20, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return pkg::SignerPins::Parse(text);
}

// Whole or not at all. A stale sidecar must not describe another file: it goes when its
// replacement cannot be written.
std::string WriteWhole(const fs::path& path, const std::string& text, bool removeOnFailure) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    if (win32::ReplaceFileAtomically(path, bytes)) return {};
    std::error_code ignored;
    // A file goes; a folder in the file's place stays, as the system's file removal leaves it.
    if (removeOnFailure && !fs::is_directory(fs::symlink_status(path, ignored)))
        fs::remove(path, ignored);
    return "the file cannot be written";
}

// The time of the check in UTC, as ISO 8601 writes it to the second: 2026-12-13T19:40:05Z.
std::string CheckedAtNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string FileNameOf(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

fs::path SignerPinsPath(const fs::path& writeFolder) { return writeFolder / "signer-pins.txt"; }

SaveResult SaveCheckedPackage(PartialBody& body, std::int64_t length, const fs::path& path,
                              const fs::path& pinsPath, const std::function<void()>& yield) {
    SaveResult failure;
    if (!MakeFolderFor(body, path, failure)) return failure;

    const Checked checked = Check(body.FilePath(), yield);
    const pkg::PackageReport& report = checked.report;
    // From here on nothing yields: another dialog's save, run during a yield, cannot slip
    // between the reading and the writing of the pins.
    pkg::SignerPins pins = LoadPins(pinsPath);
    const bool signerChanged = report.verdict.ok() && pins.Check(report) == pkg::PinCheck::Changed;
    const bool verified = report.verdict.ok() && !signerChanged;

    fs::path target = path;
    if (!verified) target += kUnverifiedSuffix;
    const std::string error = body.MoveIntoPlace(length, target);
    if (!error.empty()) return {false, error, target, {}};
    if (!verified) {
        const std::string keptAs = FileNameOf(target);
        return {true,
                {},
                {},
                signerChanged ? ChangedSignerText(path, report, keptAs)
                              : NotVerifiedText(path, report, keptAs)};
    }

    const std::string fileName = FileNameOf(path);
    const std::string checkedAt = CheckedAtNow();
    fs::path sha256Path = path;
    sha256Path += ".sha256";
    fs::path jsonPath = path;
    jsonPath += ".json";
    const std::pair<fs::path, std::string> sidecars[] = {
        {sha256Path, pkg::Sha256SidecarText(checked.sha256, fileName)},
        {jsonPath, pkg::JsonSidecarText(report, fileName, checked.sha256, checkedAt)},
    };
    SaveResult result{true, {}, {}, {}, true};
    for (const auto& [sidecar, text] : sidecars) {
        const std::string sidecarError = WriteWhole(sidecar, text, true);
        if (!sidecarError.empty() && result.saved) result = {false, sidecarError, sidecar, {}};
    }
    const std::string before = pins.Serialize();
    pins.Record(report);
    if (pins.Serialize() != before) {
        const std::string pinError = WriteWhole(pinsPath, pins.Serialize(), false);
        if (!pinError.empty() && result.saved) result = {false, pinError, pinsPath, {}};
    }
    return result;
}

}  // namespace qf
