// A download dialog fetching bodies of every shape from a local server: every byte saved,
// progress as the chunk loop sets it, the completion message before the save.
#include "download/download_fixture.h"

namespace qf::test {
namespace {

constexpr int kUntouched = 77;  // a progress value no body of these tests produces

struct BodyCase {
    const char* label;
    qsizetype size;
    int progress;  // the bar's value after the transfer
};

class BodySizeTest : public DownloadFixture, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodySizeTest, SavesEveryByteAndSetsProgressFromFullChunksOnly) {
    const BodyCase& c = GetParam();
    DownloadDialog& dialog = Dialog("UpdateMotor");
    const QByteArray body = RandomBytes(c.size, 7);
    Serve(dialog, server, QStringLiteral("/motor.apk"), Response::Ok(body));
    dialog.Show();
    Control<QProgressBar>(dialog, "ProgressBar1")->setValue(kUntouched);

    bool savedBeforeAcknowledged = true;
    services.fakeMessages.onShow = [&](const ShownMessage&) {
        savedBeforeAcknowledged = QFile::exists(SavedPathOf(dialog));
        return int{vbOK};
    };
    Click(dialog, "btnStartDL");
    EXPECT_EQ(Text(dialog, "Label1"), "Check Connection...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));

    ASSERT_EQ(services.fakeMessages.shown.size(), 1u);
    EXPECT_EQ(services.fakeMessages.shown[0].prompt, "Download complete.");
    EXPECT_EQ(services.fakeMessages.shown[0].style, vbOKOnly);
    EXPECT_FALSE(savedBeforeAcknowledged) << "the file is written after the message is closed";
    EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
    const QByteArray saved = ReadFile(SavedPathOf(dialog));
    EXPECT_EQ(saved.size(), body.size());
    EXPECT_TRUE(saved == body) << "saved bytes differ";
    EXPECT_EQ(Control<QProgressBar>(dialog, "ProgressBar1")->value(), c.progress);
    EXPECT_EQ(Control<QProgressBar>(dialog, "ProgressBar1")->maximum(), 1024);
    EXPECT_EQ(dialog.Session().BytesReceived(), 0) << "the receive buffer is emptied";
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodySizeTest,
    ::testing::Values(BodyCase{"empty", 0, kUntouched}, BodyCase{"one_byte", 1, kUntouched},
                      BodyCase{"short", 255, kUntouched}, BodyCase{"one_chunk", 256, 0},
                      BodyCase{"kb_and_a_half", 1536, 2}, BodyCase{"two_and_a_half", 2560, 2},
                      BodyCase{"multiple_of_256", 256 * 37, 9},
                      BodyCase{"three_and_a_half_kb_plus_short", 3584 + 100, 4},
                      BodyCase{"over_one_mib", 3 * 1024 * 1024 + 17, 1024}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DownloadFixture, ShowsTheUrlWhileWaitingForTheRequestToEnd) {
    DownloadDialog& dialog = Dialog("Casino");
    const QByteArray body = RandomBytes(5000, 3);
    Serve(dialog, server, QStringLiteral("/casino.apk"),
          Response{.body = body, .fault = Response::Fault::StallBody, .faultAt = 1000});
    dialog.Show();
    Click(dialog, "btnStartDL");
    const QString waiting = "Downloading " + server.Url(QStringLiteral("/casino.apk")) + "...";
    TransferSession::Phase phase = TransferSession::Phase::Idle;
    qint64 bytesWhileWaiting = -1;
    When([&] { return Text(dialog, "Label1") == waiting; },
         [&] {
             phase = dialog.Session().CurrentPhase();
             bytesWhileWaiting = dialog.Session().BytesReceived();
             server.Release();
         });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    // The body is read only once the request has ended.
    EXPECT_EQ(phase, TransferSession::Phase::Waiting);
    EXPECT_EQ(bytesWhileWaiting, 0);
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body);
}

TEST_F(DownloadFixture, FollowsARedirectChainAndSavesTheFinalBody) {
    DownloadDialog& dialog = Dialog("Cyberlord");
    const QByteArray body = RandomBytes(4000, 11);
    Serve(dialog, server, QStringLiteral("/a"), Response::Redirect(302, "/b"));
    server.Route(QStringLiteral("/b"),
                 Response::Redirect(301, server.Url(QStringLiteral("/c")).toLatin1()));
    server.Route(QStringLiteral("/c"), Response::Redirect(307, "/file.apk"));
    server.Route(QStringLiteral("/file.apk"), Response::Ok(body));
    dialog.Show();
    Click(dialog, "btnStartDL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body);
    EXPECT_EQ(server.Requests(QStringLiteral("/file.apk")), 1);
}

TEST_F(DownloadFixture, SavesUnderTheDataFolderWhereOneIsSetWithTheSameTexts) {
    // An installed copy: the program folder is not writable, the user's data folder is used.
    QTemporaryDir userData;
    services.dataFolder = userData.path() + QStringLiteral("/QuillfernGames");
    DownloadDialog& dialog = Dialog("Cyberlord");
    const QByteArray body = RandomBytes(3000, 5);
    Serve(dialog, server, QStringLiteral("/file.apk"), Response::Ok(body));
    dialog.Show();
    Click(dialog, "btnStartDL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_EQ(services.fakeMessages.shown.front().prompt, QStringLiteral("Download complete."));
    EXPECT_TRUE(ReadFile(ProgramPath(services.dataFolder, CatalogText(dialog.Entry().savePath))) == body);
    EXPECT_FALSE(QFile::exists(SavedPathOf(dialog)));
}

TEST_F(DownloadFixture, ReplacesAnEarlierLongerFileWholly) {
    DownloadDialog& dialog = Dialog("UpdateKingdom");
    WriteFile(SavedPathOf(dialog), RandomBytes(9000, 1));
    const QByteArray body = RandomBytes(700, 2);
    Serve(dialog, server, QStringLiteral("/k.apk"), Response::Ok(body));
    dialog.Show();
    Click(dialog, "btnStartDL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body) << "no bytes of the old file remain";
}

TEST_F(DownloadFixture, SavesAnErrorFreeAnswerWhateverItHolds) {
    // Leos requests a share page: whatever a 200 answer delivers is the package.
    DownloadDialog& dialog = Dialog("Leos");
    EXPECT_TRUE(CatalogText(dialog.Entry().directLink).endsWith("?dl=0"));
    const QByteArray page = "<html><body>A share page, not a package</body></html>";
    Serve(dialog, server, QStringLiteral("/leos"), Response::Ok(page));
    dialog.Show();
    Click(dialog, "btnStartDL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_EQ(ReadFile(SavedPathOf(dialog)), page);
}

}  // namespace
}  // namespace qf::test
