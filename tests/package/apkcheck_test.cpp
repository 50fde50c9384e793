// apkcheck run as its user runs it: the exit code for every kind of outcome, and the facts
// it prints.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "package/signed_fixtures.h"

namespace qf {
namespace {

struct ToolRun {
    int exitCode;
    QString out;
};

// Runs the tool with a 60-second limit and captures standard output only; a run that does not
// finish, or never starts, reports -1 with empty output.
ToolRun RunApkcheck(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(APKCHECK_PATH), arguments);
    if (!process.waitForFinished(60000)) return {-1, {}};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

QString Fixture(const char* name) {
    return QString::fromStdString(test::SignedFixture(name));
}

TEST(Apkcheck, ExitCodesTellTheOutcome) {
    QF_REQUIRE_SIGNED_FIXTURES();
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // Expected codes: 0 for a verified package, 1 for a missing file, 2 for the cut-short and
    // dot-dot-name packages, 3 for tampered data or no signature, and 64 for no argument, two
    // packages, or the --verbose option.
    const Case cases[] = {
        {{Fixture("v1v2v3-rsa.apk")}, 0},
        {{Fixture("no-such-file.apk")}, 1},
        {{Fixture("tamper-truncated-half.apk")}, 2},
        {{Fixture("tamper-name-dotdot.apk")}, 2},
        {{Fixture("tamper-entry-data.apk")}, 3},
        {{Fixture("unsigned.apk")}, 3},
        {{}, 64},
        {{Fixture("v3-rsa.apk"), Fixture("v2-rsa.apk")}, 64},
        {{Fixture("v3-rsa.apk"), "--verbose"}, 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunApkcheck(c.arguments).exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
    }
}

TEST(Apkcheck, PrintsIdentitySchemesSignerAndVerdict) {
    QF_REQUIRE_SIGNED_FIXTURES();
    // The rotated fixture is signed by the next key, with the first key as the lineage's first
    // certificate.
    const QString fingerprint = QString::fromStdString(test::KeyFingerprint("rsa-next"));
    const QString old = QString::fromStdString(test::KeyFingerprint("rsa"));

    const ToolRun text = RunApkcheck({Fixture("v3-rotated.apk")});
    ASSERT_EQ(text.exitCode, 0);
    for (const QString& line : {QStringLiteral("Package: com.quillfern.sample"),
                                QStringLiteral("Version code: 7"), QStringLiteral("Minimum SDK: 24"),
                                QStringLiteral("Schemes found: v3, v2, v1"),
                                "Signer #1 certificate SHA-256: " + fingerprint,
                                "Lineage #1 certificate SHA-256: " + old,
                                QStringLiteral("Verdict: verified")}) {
        // The appended newline makes each expected text end a line, so "Version code: 70" would
        // not pass for 7.
        EXPECT_TRUE(text.out.contains(line + "\n")) << line.toStdString() << "\n" << text.out.toStdString();
    }

    // A damaged signing block gives exit code 3 and, in the JSON output, an empty signer list.
    const ToolRun json = RunApkcheck({Fixture("tamper-signing-block.apk"), "--json"});
    EXPECT_EQ(json.exitCode, 3);
    EXPECT_TRUE(json.out.contains("\"verified\": false")) << json.out.toStdString();
    EXPECT_TRUE(json.out.contains("\"reason\": \"bad-signature\"")) << json.out.toStdString();
    EXPECT_TRUE(json.out.contains("\"signers\": []")) << json.out.toStdString();
}

}  // namespace
}  // namespace qf
