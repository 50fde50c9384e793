// A download dialog fetching bodies of every shape from a local server: every byte saved,
// progress as the body arrives, the completion message before the save.
#include "download/download_fixture.h"

namespace qf::test {
namespace {

// Set on the bar before the click, so reading 0 just after the click proves that a new transfer
// resets the bar.
constexpr int kEarlierRun = 77;  // a progress value no body of these tests produces

struct BodyCase {
    const char* label;
    qsizetype size;
    bool announced;  // a Content-Length header is sent
    int progress;    // the bar's value after the transfer
};

class BodySizeTest : public DownloadFixture, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodySizeTest, SavesEveryByteAndShowsTheShareReceived) {
    const BodyCase& c = GetParam();
    DownloadDialog& dialog = Dialog("UpdateMotor");
    const QByteArray body = RandomBytes(c.size, 7);
    Response response = Response::Ok(body);
    // kUnannounced removes the Content-Length header, leading the dialog down the
    // kilobyte-counting path.
    if (!c.announced) response.contentLength = Response::kUnannounced;
    Serve(dialog, server, QStringLiteral("/motor.apk"), response);
    dialog.Show();
    Control<QProgressBar>(dialog, "ProgressBar1")->setValue(kEarlierRun);

    // The message hook records whether the file already exists when the completion message
    // appears. Returning vbOK closes the box, after which the save must happen.
    bool savedBeforeAcknowledged = true;
    services.fakeMessages.onShow = [&](const ShownMessage&) {
        savedBeforeAcknowledged = QFile::exists(SavedPathOf(dialog));
        return int{vbOK};
    };
    Click(dialog, "btnStartDL");
    // Checked at once after the click, before any byte has arrived.
    EXPECT_EQ(Text(dialog, "Label1"), "Check Connection...");
    EXPECT_EQ(Control<QProgressBar>(dialog, "ProgressBar1")->value(), 0) << "a new transfer";
    // The message is the first sign of completion; WaitIdle then lets the session finish saving
    // before the file is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));

    ASSERT_EQ(services.fakeMessages.shown.size(), 1u);
    EXPECT_EQ(Prompt(0), "Download complete.");
    EXPECT_EQ(services.fakeMessages.shown[0].style, vbOKOnly);
    EXPECT_FALSE(savedBeforeAcknowledged) << "the file is written after the message is closed";
    EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
    const QByteArray saved = ReadFile(SavedPathOf(dialog));
    EXPECT_EQ(saved.size(), body.size());
    EXPECT_TRUE(saved == body) << "saved bytes differ";
    // With a length, the bar is share * 1024: 0 for an empty body, 1024 once everything has
    // arrived. Without a length, it counts whole kilobytes with halves rounded to even: 255 B is
    // 0.25 KB, giving 0; 1536 B (1.5) gives 2; 2560 B (2.5) gives 2; 9472 B (9.25) gives 9; 3684 B
    // (3.6) gives 4. Over 1 MiB it stays at 1024.
    EXPECT_EQ(Control<QProgressBar>(dialog, "ProgressBar1")->value(), c.progress);
    EXPECT_EQ(Control<QProgressBar>(dialog, "ProgressBar1")->maximum(), 1024);
    // The session's byte count returns to 0 after the save, so the count is not carried into a
    // later transfer.
    EXPECT_EQ(dialog.Session().BytesReceived(), 0) << "the receive buffer is emptied";
}

// With a length the bar shows the share received, full once all has come; without one it
// counts kilobytes (halves to even) and holds at its maximum.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BodySizeTest,
    ::testing::Values(BodyCase{"empty", 0, true, 0}, BodyCase{"one_byte", 1, true, 1024},
                      BodyCase{"one_chunk", 256, true, 1024},
                      BodyCase{"multiple_of_256", 256 * 37, true, 1024},
                      BodyCase{"over_one_mib", 3 * 1024 * 1024 + 17, true, 1024},
                      BodyCase{"short_unannounced", 255, false, 0},
                      BodyCase{"kb_and_a_half_unannounced", 1536, false, 2},
                      BodyCase{"two_and_a_half_unannounced", 2560, false, 2},
                      BodyCase{"multiple_of_256_unannounced", 256 * 37, false, 9},
                      BodyCase{"three_and_a_half_kb_plus_short_unannounced", 3584 + 100, false, 4},
                      BodyCase{"over_one_mib_unannounced", 3 * 1024 * 1024 + 17, false, 1024}),
    [](const auto& info) { return std::string(info.param.label); });

// The server sends 12,800 of 51,200 bytes and then stalls until Release(). The figures are
// captured at that point: the bar is 12800 / 51200 * 1024 = 256. The readout fired at 100 s and
// again at 102 s measures 12800 B = 12.50 KB over 2 s, giving 6.25 KB/s.
TEST_F(DownloadFixture, ShowsTheUrlAndTheShareReceivedWhileTheBodyArrives) {
    DownloadDialog& dialog = Dialog("Casino");
    const QByteArray body = RandomBytes(51200, 3);  // 50 KB, a quarter of it sent at first
    Serve(dialog, server, QStringLiteral("/casino.apk"),
          Response{.body = body, .fault = Response::Fault::StallBody, .faultAt = 12800});
    services.fakeClock.seconds = 100.0;
    dialog.Show();
    FireReadout(dialog);
    Click(dialog, "btnStartDL");
    const QString waiting = "Downloading " + server.Url(QStringLiteral("/casino.apk")) + "...";
    TransferSession::Phase phase = TransferSession::Phase::Idle;
    QString heading;
    QString readout;
    int bar = -1;
    // The callback runs while the body is held back, so phase, heading and bar show the
    // mid-transfer state. Release() is called last, so the rest of the body arrives only after
    // these readings.
    When([&] { return dialog.Session().BytesReceived() == 12800; },
         [&] {
             phase = dialog.Session().CurrentPhase();
             heading = Text(dialog, "Label1");
             bar = Control<QProgressBar>(dialog, "ProgressBar1")->value();
             services.fakeClock.seconds = 102.0;
             FireReadout(dialog);
             readout = Text(dialog, "Label2");
             server.Release();
         });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    // The body is read only once the request has ended; until then the figures follow it.
    EXPECT_EQ(phase, TransferSession::Phase::Waiting);
    EXPECT_EQ(heading, waiting);
    EXPECT_EQ(bar, 256);
    EXPECT_EQ(readout, "12.50 KB @ 6.25 KB/s");
    EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body);
}

// The chain mixes a relative path, an absolute URL and 302/301/307 statuses. The file's single
// request proves that each hop is followed once and the final body is fetched only once.
TEST_F(DownloadFixture, FollowsARedirectChainAndSavesTheFinalBody) {
    DownloadDialog& dialog = Dialog("Cyberlord");
    const QByteArray body = RandomBytes(4000, 11);
    Serve(dialog, server, QStringLiteral("/a"), Response::Redirect(302, "/b"));
    server.Route(QStringLiteral("/b"),
                 Response::Redirect(301, server.Url(QStringLiteral("/c")).toLatin1()));
    server.Route(QStringLiteral("/c"), Response::Redirect(307, "/file.apk"));
    server.Route(QStringLiteral("/file.apk"), Response::Ok(body));
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body);
    EXPECT_EQ(server.Requests(QStringLiteral("/file.apk")), 1);
}

TEST_F(DownloadFixture, SavesUnderTheDataFolderWhereOneIsSetWithTheSameTexts) {
    // An installed copy: the program folder is not writable, the user's data folder is used.
    QTemporaryDir userData;
    // With a data folder set, the entry's relative save path is resolved inside it. The
    // program-folder copy must then not exist.
    services.dataFolder = ToPath(userData.path() + QStringLiteral("/QuillfernGames"));
    DownloadDialog& dialog = Dialog("Cyberlord");
    const QByteArray body = RandomBytes(3000, 5);
    Serve(dialog, server, QStringLiteral("/file.apk"), Response::Ok(body));
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    EXPECT_EQ(Prompt(0), QStringLiteral("Download complete."));
    EXPECT_TRUE(ReadFile(ProgramPathIn(services.dataFolder, (dialog.Entry().savePath))) == body);
    EXPECT_FALSE(QFile::exists(SavedPathOf(dialog)));
}

TEST_F(DownloadFixture, ReplacesAnEarlierLongerFileWholly) {
    DownloadDialog& dialog = Dialog("UpdateKingdom");
    // A longer file already sits at the save path. The 700-byte body must replace it entirely
    // rather than overwrite its start and leave the old tail.
    WriteFile(SavedPathOf(dialog), RandomBytes(9000, 1));
    const QByteArray body = RandomBytes(700, 2);
    Serve(dialog, server, QStringLiteral("/k.apk"), Response::Ok(body));
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body) << "no bytes of the old file remain";
}

TEST_F(DownloadFixture, SavesAnErrorFreeAnswerWhateverItHolds) {
    // Leos requests a share page: whatever a 200 answer delivers is the package.
    DownloadDialog& dialog = Dialog("Leos");
    // Confirms that this entry's direct link is of the share-page kind, which is the point of the
    // test: a 200 answer is saved byte for byte, whatever it holds.
    EXPECT_TRUE(QCatalogText(dialog.Entry().directLink).endsWith("?dl=0"));
    const QByteArray page = "<html><body>A share page, not a package</body></html>";
    Serve(dialog, server, QStringLiteral("/leos"), Response::Ok(page));
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    EXPECT_EQ(ReadFile(SavedPathOf(dialog)), page);
}

}  // namespace
}  // namespace qf::test
