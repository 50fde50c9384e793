// The files kept beside a verified package: sha256sum -c accepts the .sha256 one in the
// package's folder, and the .json one carries the report, the digest and the check time.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "package/apk_writer.h"
#include "package/byte_source.h"
#include "package/package_check.h"
#include "package/sidecar.h"
#include "package/signed_fixtures.h"

namespace qf {
namespace {

// Copies a signed fixture into a temporary folder and hashes the copy with FileSha256. It writes
// the text sidecar beside the copy and runs the system sha256sum -c on it from that folder. That
// check must pass, and must fail once one byte of the copy changes. It then builds the JSON
// sidecar from a check of the same fixture and parses it back with Qt to read each field.
// QF_REQUIRE_SIGNED_FIXTURES fails the test first when the fixtures were not made.
TEST(Sidecar, Sha256sumAcceptsItAndTheJsonHoldsTheReport) {
    QF_REQUIRE_SIGNED_FIXTURES();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The sidecar names the file without its folder, and the name holds parentheses, so sha256sum
    // has to read the name back exactly as Sha256SidecarText wrote it.
    const std::string name = "1_rise_and_destroy(KTZ).apk";
    const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
    ASSERT_TRUE(test::WriteFileBytes(path, test::ReadFileBytes(test::SignedFixture("v3-rotated.apk"))));

    auto source = package::FileSource::Open(path);
    ASSERT_NE(source, nullptr);
    std::string hex;
    ASSERT_TRUE(package::FileSha256(*source, hex).ok());
    ASSERT_TRUE(test::WriteFileBytes(path + ".sha256",
                                     [&] {
                                         const std::string text = package::Sha256SidecarText(hex, name);
                                         return test::Bytes(text.begin(), text.end());
                                     }()));
    QProcess sha256sum;
    // The sidecar line carries only the bare name, so sha256sum -c resolves it against this
    // working directory.
    sha256sum.setWorkingDirectory(folder.path());
    sha256sum.start("sha256sum", {"-c", QString::fromStdString(name + ".sha256")});
    // Waits up to 60000 ms, one minute; a false return, from a timeout or from sha256sum failing
    // to start, stops the test.
    ASSERT_TRUE(sha256sum.waitForFinished(60000));
    EXPECT_EQ(sha256sum.exitCode(), 0) << sha256sum.readAllStandardError().toStdString();

    // One byte changed: the digest no longer matches what sha256sum computes.
    test::Bytes changed = test::ReadFileBytes(path);
    // XOR with 1 flips the lowest bit of the middle byte, while the sidecar still holds the digest
    // of the unchanged copy.
    changed[changed.size() / 2] ^= 1;
    ASSERT_TRUE(test::WriteFileBytes(path, changed));
    // The same QProcess is started again; the first run has already finished.
    sha256sum.start("sha256sum", {"-c", QString::fromStdString(name + ".sha256")});
    ASSERT_TRUE(sha256sum.waitForFinished(60000));
    EXPECT_NE(sha256sum.exitCode(), 0);

    // The report comes from the unchanged fixture, whose bytes match the digest in hex, taken
    // before the copy was altered.
    const package::PackageReport report =
        package::CheckPackageFile(test::SignedFixture("v3-rotated.apk"));
    // A fixed check time is passed in, so the "checked" field can be compared exactly.
    const std::string json = package::JsonSidecarText(report, name, hex, "2026-12-13T10:41:08Z");
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error).object();
    // An unparsable text gives an empty object, so the parse error is asserted first and the JSON
    // is printed with it.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
    EXPECT_EQ(object["file"].toString().toStdString(), name);
    EXPECT_EQ(object["sha256"].toString().toStdString(), hex);
    EXPECT_EQ(object["checked"].toString(), "2026-12-13T10:41:08Z");
    EXPECT_EQ(object["package"].toString(), "com.quillfern.sample");
    EXPECT_EQ(object["versionCode"].toInt(), 7);
    EXPECT_TRUE(object["verified"].toBool());
    EXPECT_EQ(object["schemesFound"].toArray().size(), 3);
    // The first signer listed is the key the fixture rotated to, read from keys/rsa-next.sha256.
    EXPECT_EQ(object["signers"].toArray().first().toString().toStdString(),
              test::KeyFingerprint("rsa-next"));
}

}  // namespace
}  // namespace qf
