// A download dialog checks the package it fetched before the package takes its name: signed
// packages are saved with their sidecars and pin their signer; damaged, unsigned and
// re-signed ones are kept as <name>.unverified with a warning box, and the earlier file of
// that name stays as it was. The updater's archive is not checked.
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <fstream>
#include <iterator>

#include "download/checked_package.h"
#include "download/download_fixture.h"
#include "package/signed_fixtures.h"

namespace qf::test {
namespace {

// Each case in the file drives this one dialog, so every path, box and pin checked below belongs
// to it.
constexpr const char* kDialog = "UpdateMotor";
// The package name each signed fixture carries; the pins line and the JSON sidecar are expected to
// name it.
constexpr const char* kPackageName = "com.quillfern.sample";

// Reads a signed fixture whole, in binary mode. If the file cannot be opened, the stream yields
// nothing and the result is an empty array, which the refused cases assert against.
QByteArray Fixture(const std::string& name) {
    std::ifstream in(SignedFixture(name + ".apk"), std::ios::binary);
    return QByteArray::fromStdString(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Turns the fingerprint of a named test key into a QString, so expected pins and signer lists
// compare directly with text read from files.
QString Fingerprint(const char* key) {
    return QString::fromStdString(KeyFingerprint(key));
}

class CheckedDownload : public DownloadFixture {
protected:
    CheckedDownload() : DownloadFixture(true) {}

    // Each case goes through QF_REQUIRE_SIGNED_FIXTURES before any fixture is read.
    void SetUp() override { QF_REQUIRE_SIGNED_FIXTURES(); }

    // Serves |body| to the dialog and downloads it, acknowledging every box.
    void Download(DownloadDialog& dialog, const QByteArray& body) {
        Serve(dialog, server, QStringLiteral("/motor.apk"), Response::Ok(body));
        dialog.Show();
        // Clearing the shown boxes before the transfer makes Prompts and Prompt(0) cover only this
        // download. The cases that download twice rely on this to count the second download's
        // boxes alone.
        services.fakeMessages.shown.clear();
        ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    }

    // Every file of the folder that holds the package, hidden ones included.
    QStringList FilesBeside(const QString& package) const {
        // Names come back sorted, so expected lists are written in name order: the package, then
        // name.json, then name.sha256 or name.unverified.
        return QDir(QFileInfo(package).absolutePath())
            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }
    // Builds the line of a sha256sum-style checksum file: the lowercase hex digest, two spaces,
    // the file name and a newline. The .sha256 sidecar must match it byte for byte.
    static QByteArray Sha256Line(const QByteArray& bytes, const QString& name) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " +
               name.toUtf8() + "\n";
    }
    // The pins file is found under the services' write folder, so it moves to dataFolder when one
    // is set.
    QString PinsPath() const { return ToQString(SignerPinsPath(services.WriteFolder())); }
    // A pin is one line: the package name, a space, the signer's fingerprint and a newline. Tests
    // compare the whole pins file with one such line, so exactly one pin is expected.
    QByteArray PinLine(const char* key) const {
        return QByteArray(kPackageName) + ' ' + Fingerprint(key).toLatin1() + '\n';
    }

    // Asserts a verified save of |body|: the package, its two sidecars and nothing else.
    void ExpectVerified(const QString& path, const QByteArray& body, const char* key) {
        const QString name = NameOf(path);
        // Exactly three files are allowed, so any .unverified copy or leftover partial file fails
        // the check.
        EXPECT_EQ(FilesBeside(path), (QStringList{name, name + ".json", name + ".sha256"}));
        EXPECT_TRUE(ReadFile(path) == body) << "the package's bytes differ";
        EXPECT_EQ(ReadFile(path + ".sha256"), Sha256Line(body, name));
        const QString json = QString::fromUtf8(ReadFile(path + ".json"));
        // The JSON is matched by substrings, so field order and extra fields do not matter. Each
        // pair must still be written with one space after the colon, and the signers array must
        // hold only this key.
        for (const QString& part :
             {QStringLiteral("\"file\": \"%1\"").arg(name), QStringLiteral("\"verified\": true"),
              QStringLiteral("\"package\": \"%1\"").arg(QLatin1String(kPackageName)),
              QStringLiteral("\"signers\": [\"%1\"]").arg(Fingerprint(key)),
              QStringLiteral("\"sha256\": \"%1\"")
                  .arg(QString::fromLatin1(
                      QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()))}) {
            EXPECT_TRUE(json.contains(part)) << part.toStdString() << " not in\n"
                                             << json.toStdString();
        }
        // The check time must be a UTC stamp to the second ending in Z. Only its form is tested,
        // since its value changes from run to run.
        EXPECT_TRUE(json.contains(QRegularExpression(
            QStringLiteral("\"checked\": \"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\""))))
            << json.toStdString();
    }
};

TEST_F(CheckedDownload, SavesASignedPackageWithItsSidecarsAndPinsItsSigner) {
    DownloadDialog& dialog = Dialog(kDialog);
    const QByteArray body = Fixture("v1v2v3-rsa");
    Download(dialog, body);

    // Prompts is compared whole, so any box after the completion, such as a warning, fails this
    // case.
    EXPECT_EQ(Prompts(), QStringList{"Download complete."}) << "nothing more when all is well";
    EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
    ExpectVerified(SavedPathOf(dialog), body, "rsa");
    // A first download with no pins file yet creates one that holds just this signer.
    EXPECT_EQ(ReadFile(PinsPath()), PinLine("rsa"));
}

TEST_F(CheckedDownload, KeepsThePinsInTheDataFolderWhereOneIsSet) {
    QTemporaryDir data;
    // Setting dataFolder moves the pins file out of the folder the downloads go to.
    services.dataFolder = ToPath(data.path());
    DownloadDialog& dialog = Dialog(kDialog);
    Download(dialog, Fixture("v2-rsa"));

    EXPECT_EQ(Prompts(), QStringList{"Download complete."});
    EXPECT_EQ(ReadFile(data.filePath(QStringLiteral("signer-pins.txt"))), PinLine("rsa"));
    // No pins file may appear in the fixture's own folder as well, so the pins are moved there,
    // not copied.
    EXPECT_FALSE(QFile::exists(ToQString(SignerPinsPath(ToPath(folder.path())))));
}

// One refused package: either a named signed fixture or, when fixture is empty, the literal bytes,
// with the reason the box must give.
struct RefusedCase {
    const char* label;
    const char* fixture;  // a signed fixture, or "" for |bytes|
    const char* bytes;
    const char* reason;  // in the box, after "could not be verified: "
};

// gtest prints a parameter through PrintTo, so failure messages show the label instead of the
// struct's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.label;
}

class RefusedDownload : public CheckedDownload,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDownload, KeepsThePackageAsUnverifiedAndTheEarlierFileAsItWas) {
    const RefusedCase& c = GetParam();
    DownloadDialog& dialog = Dialog(kDialog);
    const QString path = SavedPathOf(dialog);
    const QByteArray earlier = Fixture("v2-rsa");
    // A verified package already holds the name, so the case can prove that a refused download
    // leaves it untouched.
    WriteFile(path, earlier);
    // An empty fixture name selects c.bytes. The error_page case serves an HTML text, and the
    // empty_body case serves zero bytes.
    const QByteArray body = *c.fixture ? Fixture(c.fixture) : QByteArray(c.bytes);
    // A named fixture that reads as empty means its file could not be read. The case stops here
    // rather than test an empty body by accident.
    ASSERT_FALSE(body.isEmpty() && *c.fixture) << c.fixture;
    Download(dialog, body);

    const QString name = NameOf(path);
    // Two boxes are expected, the completion and the warning. Joining with '|' puts every shown
    // prompt in the failure message.
    ASSERT_EQ(services.fakeMessages.shown.size(), 2u) << Prompts().join(u'|').toStdString();
    EXPECT_EQ(Prompt(0), "Download complete.");
    EXPECT_EQ(
        Prompt(1),
        QStringLiteral("The package %1 could not be verified: %2. It was kept as %3, not "
                       "under its own name.")
            .arg(QDir::toNativeSeparators(path), QLatin1String(c.reason), name + ".unverified"));
    // The warning has only an OK button and the exclamation icon.
    EXPECT_EQ(services.fakeMessages.shown[1].style, vbOKOnly | vbExclamation);
    // Neither .json nor .sha256 is written: a refused package gets no sidecars.
    EXPECT_EQ(FilesBeside(path), (QStringList{name, name + ".unverified"}));
    EXPECT_TRUE(ReadFile(path) == earlier) << "the earlier file changed";
    EXPECT_TRUE(ReadFile(path + ".unverified") == body) << "the kept bytes differ";
    // The pins file must not exist at all, not even empty.
    EXPECT_FALSE(QFile::exists(PinsPath())) << "an unverified package pins nothing";
}

// The lambda names each instance by its label, such as
// Packages/RefusedDownload.KeepsThePackageAsUnverifiedAndTheEarlierFileAsItWas/unsigned.
INSTANTIATE_TEST_SUITE_P(
    Packages, RefusedDownload,
    ::testing::Values(RefusedCase{"unsigned", "unsigned", "", "the package is not signed"},
                      RefusedCase{"entry_data_changed", "tamper-entry-data", "",
                                  "the package was changed after it was signed"},
                      RefusedCase{"signing_block_changed", "tamper-signing-block", "",
                                  "the package's signature is not valid"},
                      RefusedCase{"v2_stripped", "tamper-v2-stripped", "",
                                  "a stronger signature was removed from the package"},
                      RefusedCase{"truncated", "tamper-truncated-half", "",
                                  "the file is not an Android package"},
                      RefusedCase{"error_page", "", "<html>Not here</html>",
                                  "the file is not an Android package"},
                      RefusedCase{"empty_body", "", "", "the file is not an Android package"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CheckedDownload, KeepsAPackageOfAnotherSignerAsUnverifiedAndThePinAsItWas) {
    DownloadDialog& dialog = Dialog(kDialog);
    const QString path = SavedPathOf(dialog);
    const QByteArray first = Fixture("v1v2v3-rsa");
    Download(dialog, first);
    ASSERT_EQ(Prompts(), QStringList{"Download complete."});
    // The first JSON is kept, so it can be compared later to show the refused second download
    // rewrote nothing in it.
    const QByteArray firstJson = ReadFile(path + ".json");

    // The same package comes signed by the ec key while rsa is pinned, and no rotation links the
    // two.
    const QByteArray other = Fixture("v1v2v3-ec");
    Download(dialog, other);

    const QString name = NameOf(path);
    EXPECT_EQ(Prompts(),
              (QStringList{"Download complete.",
                           QStringLiteral("The package %1 (%2) is signed by another certificate "
                                          "than the one pinned when it was first downloaded, and "
                                          "no rotation links them. A phone would refuse this "
                                          "update. It was kept as %3, not under its own name.")
                               .arg(QDir::toNativeSeparators(path), QLatin1String(kPackageName),
                                    name + ".unverified")}));
    // The verified package keeps both of its sidecars, and the refused bytes sit beside them as
    // .unverified.
    EXPECT_EQ(FilesBeside(path),
              (QStringList{name, name + ".json", name + ".sha256", name + ".unverified"}));
    EXPECT_TRUE(ReadFile(path) == first) << "the verified package was replaced";
    EXPECT_EQ(ReadFile(path + ".sha256"), Sha256Line(first, name));
    // A byte-for-byte match means not even the checked time in the JSON was rewritten.
    EXPECT_EQ(ReadFile(path + ".json"), firstJson);
    EXPECT_TRUE(ReadFile(path + ".unverified") == other);
    EXPECT_EQ(ReadFile(PinsPath()), PinLine("rsa"));
}

TEST_F(CheckedDownload, AcceptsASignerThatARotationLinksToThePinnedOne) {
    DownloadDialog& dialog = Dialog(kDialog);
    const QString path = SavedPathOf(dialog);
    Download(dialog, Fixture("v1v2v3-rsa"));
    ASSERT_EQ(ReadFile(PinsPath()), PinLine("rsa"));

    // The rotated fixture's signer differs from the pinned rsa key, but a rotation links it to
    // that key, so it is accepted.
    const QByteArray rotated = Fixture("v3-rotated");
    Download(dialog, rotated);

    EXPECT_EQ(Prompts(), QStringList{"Download complete."});
    ExpectVerified(path, rotated, "rsa-next");
    // The pins file still holds one line, so the new signer replaces the old pin and is not added
    // after it.
    EXPECT_EQ(ReadFile(PinsPath()), PinLine("rsa-next")) << "the pin follows the rotation";
}

TEST_F(CheckedDownload, SaysWhichSidecarCouldNotBeWrittenAndKeepsThePackage) {
    DownloadDialog& dialog = Dialog(kDialog);
    const QString path = SavedPathOf(dialog);
    // A folder where the checksum file belongs: no file can take its place.
    ASSERT_TRUE(QDir().mkpath(path + ".sha256"));
    const QByteArray body = Fixture("v2-rsa");
    Download(dialog, body);

    // Two boxes are expected: the completion, then the save error for the checksum file.
    ASSERT_EQ(services.fakeMessages.shown.size(), 2u) << Prompts().join(u'|').toStdString();
    // Only the start of the message is compared, because the rest is the system's reason.
    EXPECT_TRUE(Prompt(1).startsWith(
        QStringLiteral("Cannot save the file %1: ")
            .arg(QDir::toNativeSeparators(path + ".sha256"))))
        << Prompt(1).toStdString();
    EXPECT_EQ(Text(dialog, "Label1"), "Save failed.");
    // The package keeps its name, its JSON says verified, and the pin is written, even though the
    // checksum file could not be written.
    EXPECT_TRUE(ReadFile(path) == body) << "the verified package is kept under its name";
    EXPECT_TRUE(ReadFile(path + ".json").contains("\"verified\": true"));
    EXPECT_EQ(ReadFile(PinsPath()), PinLine("rsa"));
}

// The check reads the package piece by piece with yields between the pieces: the windows
// are served meanwhile, and a close of the dialog then neither stops the check nor lets an
// unchecked file take the package's name.
TEST_F(CheckedDownload, StaysResponsiveWhileItChecksAndFinishesWhenClosedMeanwhile) {
    DownloadDialog& dialog = Dialog(kDialog);
    const QString path = SavedPathOf(dialog);
    const QByteArray body = Fixture("large-v2-rsa");
    // The fixture is over 20 MiB (20 << 20 = 20971520 bytes), so the check spans several turns of
    // the event loop.
    ASSERT_GT(body.size(), 20 << 20);

    int ticksWhileChecking = 0;
    bool namedBeforeChecked = false;
    QTimer ticker;
    // An interval of zero makes the timer fire on each pass of the event loop.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks are counted only while the session is in its Saving phase, where the check runs.
        if (dialog.Session().CurrentPhase() != TransferSession::Phase::Saving) return;
        ++ticksWhileChecking;
        // If the final name exists during Saving, the package took its name before the check
        // ended. No earlier file is written in this case, so nothing else can hold the name.
        if (QFile::exists(path)) namedBeforeChecked = true;
    });
    ticker.start();
    // The close is tied to the first moment the phase is Saving, so it lands while the check is
    // running.
    When([&] { return dialog.Session().CurrentPhase() == TransferSession::Phase::Saving; },
         [&] { dialog.Close(); });
    Download(dialog, body);
    ticker.stop();

    // More than one tick means the loop turned at least twice inside Saving.
    EXPECT_GT(ticksWhileChecking, 1) << "the check did not yield to the event loop";
    EXPECT_FALSE(namedBeforeChecked) << "the package had its name before the check ended";
    EXPECT_EQ(NativeWindow(dialog), nullptr) << "the dialog was not closed during the check";
    EXPECT_EQ(Prompts(), QStringList{"Download complete."});
    ExpectVerified(path, body, "rsa");
}

TEST_F(CheckedDownload, TheUpdaterSavesItsArchiveUnchecked) {
    UpdateProgram& updater = Updater();
    const QByteArray archive = RandomBytes(70000, 11);
    // The updater fetches random bytes from the local server, and they are no package at all.
    server.Route(QStringLiteral("/update.rar"), Response::Ok(archive));
    // Points the updater's link at the local server.
    Override(QLatin1String(UpdateProgram::kUpdateLink),
                                  server.Url(QStringLiteral("/update.rar")));
    updater.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(updater));

    const QString path = PathOf("Update\\File Update.rar");
    EXPECT_EQ(Prompts(), QStringList{"Update Completed Please Open File \\QuillfernGames\\Update"});
    // Only the archive is in its folder, with no .json, .sha256 or .unverified beside it.
    EXPECT_EQ(FilesBeside(path), QStringList{"File Update.rar"});
    EXPECT_TRUE(ReadFile(path) == archive);
    // The updater creates no pins file.
    EXPECT_FALSE(QFile::exists(PinsPath()));
}

}  // namespace
}  // namespace qf::test
