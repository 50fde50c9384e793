#include "download/checked_package.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <string>

#include "package/byte_source.h"
#include "package/package_check.h"
#include "package/sidecar.h"
#include "package/signer_pins.h"

namespace qf {
namespace {

namespace pkg = qf::package;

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

Checked Check(const QString& file, const std::function<void()>& yield) {
    Checked checked;
    const std::unique_ptr<pkg::FileSource> source =
        pkg::FileSource::Open(QFile::encodeName(file).toStdString());
    if (!source) {
        checked.report.verdict = pkg::Status::Fail(pkg::Reason::CannotRead, file.toStdString());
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
QString AfterColon(std::string_view words) {
    QString text = QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

QString NotVerifiedText(const QString& path, const pkg::PackageReport& report,
                        const QString& keptAs) {
    return QStringLiteral(
               "The package %1 could not be verified: %2. It was kept as %3, not under its own "
               "name.")
        .arg(QDir::toNativeSeparators(path), AfterColon(pkg::PlainWords(report.verdict.reason)),
             keptAs);
}

QString ChangedSignerText(const QString& path, const pkg::PackageReport& report,
                          const QString& keptAs) {
    return QStringLiteral(
               "The package %1 (%2) is signed by another certificate than the one pinned when it "
               "was first downloaded, and no rotation links them. A phone would refuse this "
               "update. It was kept as %3, not under its own name.")
        .arg(QDir::toNativeSeparators(path), QString::fromStdString(report.identity.packageName),
             keptAs);
}

pkg::SignerPins LoadPins(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A real pin file holds a line per package downloaded; anything far larger is not one.
    const QByteArray text = file.read(std::int64_t{4} << 20);
    return pkg::SignerPins::Parse(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

// Whole or not at all. A stale sidecar must not describe another file: it goes when its
// replacement cannot be written.
QString WriteWhole(const QString& path, const std::string& text, bool removeOnFailure) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) ==
            static_cast<qint64>(text.size()) &&
        file.commit()) {
        return {};
    }
    const QString error = file.errorString();
    file.cancelWriting();
    if (removeOnFailure) QFile::remove(path);
    return error.isEmpty() ? QStringLiteral("the file cannot be written") : error;
}

}  // namespace

QString SignerPinsPath(const QString& writeFolder) {
    return QDir(writeFolder).filePath(QStringLiteral("signer-pins.txt"));
}

SaveResult SaveCheckedPackage(PartialBody& body, qint64 length, const QString& path,
                              const QString& pinsPath, const std::function<void()>& yield) {
    SaveResult failure;
    if (!MakeFolderFor(body, path, failure)) return failure;

    const Checked checked = Check(body.FilePath(), yield);
    const pkg::PackageReport& report = checked.report;
    // From here on nothing yields: another dialog's save, run during a yield, cannot slip
    // between the reading and the writing of the pins.
    pkg::SignerPins pins = LoadPins(pinsPath);
    const bool signerChanged = report.verdict.ok() && pins.Check(report) == pkg::PinCheck::Changed;
    const bool verified = report.verdict.ok() && !signerChanged;

    const QString target = verified ? path : path + QLatin1String(kUnverifiedSuffix);
    const QString error = body.MoveIntoPlace(length, target);
    if (!error.isEmpty()) return {false, error, target, {}};
    if (!verified) {
        const QString keptAs = QFileInfo(target).fileName();
        return {true,
                {},
                {},
                signerChanged ? ChangedSignerText(path, report, keptAs)
                              : NotVerifiedText(path, report, keptAs)};
    }

    const std::string fileName = QFileInfo(path).fileName().toStdString();
    const std::string checkedAt =
        QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    const std::pair<QString, std::string> sidecars[] = {
        {path + QStringLiteral(".sha256"), pkg::Sha256SidecarText(checked.sha256, fileName)},
        {path + QStringLiteral(".json"),
         pkg::JsonSidecarText(report, fileName, checked.sha256, checkedAt)},
    };
    SaveResult result{true, {}, {}, {}, true};
    for (const auto& [sidecar, text] : sidecars) {
        const QString sidecarError = WriteWhole(sidecar, text, true);
        if (!sidecarError.isEmpty() && result.saved) result = {false, sidecarError, sidecar, {}};
    }
    const std::string before = pins.Serialize();
    pins.Record(report);
    if (pins.Serialize() != before) {
        const QString pinError = WriteWhole(pinsPath, pins.Serialize(), false);
        if (!pinError.isEmpty() && result.saved) result = {false, pinError, pinsPath, {}};
    }
    return result;
}

}  // namespace qf
