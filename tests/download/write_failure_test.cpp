// Bodies that cannot be written: nothing is saved, an earlier file of the name stays as it
// was, nothing of the body is left taking space (a full disk gets its space back), and the
// reason is the system's, in plain words.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <cstring>

#include "download/download_fixture.h"

namespace qf::test {
namespace {

const QByteArray kEarlierFile = "the package saved by an earlier download";
const QByteArray kPackage = RandomBytes(3000000, 21);
// Set in the copy of the test executable that runs on a tiny disk: where that disk is.
constexpr const char* kTinyDisk = "QUILLFERN_TEST_TINY_DISK";

class WriteFailureTest : public DownloadFixture {
protected:
    static constexpr const char* kPath = "/traffic.apk";

    DownloadDialog& Traffic() { return Dialog("UpdateTraffic"); }

    // Downloads |response| into the program folder |programFolder| (which gets a download
    // folder holding an earlier package) and checks the transfer fails with |reason| and
    // leaves nothing but the earlier package behind.
    void ExpectFailedWrite(const QString& programFolder, const Response& response,
                           const QString& reason) {
        services.programFolder = ToPath(programFolder);
        ASSERT_TRUE(QDir(programFolder).mkpath(QStringLiteral("File Download")));
        DownloadDialog& dialog = Traffic();
        const QString saved = ProgramPathIn(programFolder, dialog.Entry().savePath);
        WriteFile(saved, kEarlierFile);
        Serve(dialog, server, QLatin1String(kPath), response);
        dialog.Show();
        services.fakeMessages.shown.clear();
        ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
        EXPECT_EQ(Text(dialog, "Label1"), "Download failed.");
        ASSERT_EQ(services.fakeMessages.shown.size(), 1u);
        EXPECT_EQ(Prompt(0),
                  QStringLiteral("Download failed: the file could not be written to disk (%1).")
                      .arg(reason));
        EXPECT_EQ(ReadFile(saved), kEarlierFile);
        EXPECT_EQ(QDir(QFileInfo(saved).absolutePath())
                      .entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QFileInfo(saved).fileName()})
            << "neither partial bytes nor their record are left";
    }

    // Runs the current test again in a copy of this executable, in a private mount namespace
    // with a tmpfs of 1 MiB mounted over an empty folder, whose path the copy finds in
    // |kTinyDisk|. Skips unless that can be done.
    void RunOnATinyDisk() {
        if (geteuid() != 0) {
            GTEST_SKIP() << "a full disk is made as root only (a tmpfs in a private mount "
                            "namespace); skipped";
        }
        if (QProcess::execute(QStringLiteral("unshare"),
                              {"--mount", "--propagation", "private", "true"}) != 0) {
            GTEST_SKIP() << "no private mount namespace can be made here (unshare --mount "
                            "fails); skipped";
        }
        QTemporaryDir mountPoint;
        ASSERT_TRUE(mountPoint.isValid());
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kTinyDisk), mountPoint.path());
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QStringLiteral("unshare"),
                   {"--mount", "--propagation", "private", "--", "sh", "-c",
                    "mount -t tmpfs -o size=1m tmpfs \"$1\" || exit 77; shift; exec \"$@\"", "sh",
                    mountPoint.path(), QCoreApplication::applicationFilePath(),
                    QStringLiteral("--gtest_filter=%1.%2")
                        .arg(QLatin1String(test.test_suite_name()), QLatin1String(test.name()))});
        ASSERT_TRUE(copy.waitForFinished(180000));
        const std::string output = copy.readAll().toStdString();
        if (copy.exitCode() == 77) GTEST_SKIP() << "no tmpfs could be mounted: " << output;
        EXPECT_EQ(copy.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    }
};

// The package is larger than the disk, and the server gives a validator, under which the
// bytes that did arrive could otherwise be kept for a later resume.
TEST_F(WriteFailureTest, AFullDiskIsToldAndGetsItsSpaceBack) {
    const QString disk = qEnvironmentVariable(kTinyDisk);
    if (disk.isEmpty()) {
        RunOnATinyDisk();
        return;
    }
    const Response package{.body = kPackage, .etag = "\"v1\"", .ranges = Ranges::Honoured};
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ExpectFailedWrite(disk, package, QStringLiteral("the disk is full"));
        EXPECT_EQ(server.LastHeader(QLatin1String(kPath), "range"), "")
            << "nothing was kept to be continued";
    }

    // A disk full before the transfer begins: not even the validator's record can be
    // written, and none is left, neither empty nor cut.
    {
        QFile filler(disk + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        SCOPED_TRACE("disk filled up first");
        ExpectFailedWrite(disk, package, QStringLiteral("the disk is full"));
        filler.close();
        ASSERT_TRUE(filler.remove());
    }

    // The space is free again: a package that fits is saved whole.
    const QByteArray fits = kPackage.left(600000);
    Serve(Traffic(), server, QLatin1String(kPath), Response::Ok(fits));
    services.fakeMessages.shown.clear();
    ASSERT_TRUE(DownloadUntilTheFirstBox(Traffic()));
    EXPECT_EQ(Text(Traffic(), "Label1"), "Download complete.");
    EXPECT_EQ(Prompt(0), "Download complete.");
    EXPECT_TRUE(ReadFile(ProgramPathIn(disk, Traffic().Entry().savePath)) == fits);
}

// Files may not grow past 100000 bytes in this process for a while: the system refuses the
// rest of the package with "file too large".
TEST_F(WriteFailureTest, OtherWriteErrorsAreToldInTheSystemsWords) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ExpectFailedWrite(
        folder.path(),
        Response{.body = kPackage.left(300000), .etag = "\"v1\"", .ranges = Ranges::Honoured},
        QString::fromLocal8Bit(std::strerror(EFBIG)));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);
}

}  // namespace
}  // namespace qf::test
