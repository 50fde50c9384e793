// The program updater: its window, the archive saved in the Update folder, its links.
#include "download/download_fixture.h"
#include "platform/ui_qt/units.h"

namespace qf::test {
namespace {

// Serve here routes the response at /update.rar on the fixture's server and points the updater's
// update link at it; declaring Serve in this class hides the fixture's other Serve overloads from
// these tests.
class UpdateProgramTest : public DownloadFixture {
protected:
    void Serve(Response response) {
        server.Route(QStringLiteral("/update.rar"), std::move(response));
        Override(QLatin1String(UpdateProgram::kUpdateLink),
                                      server.Url(QStringLiteral("/update.rar")));
    }
    // Where the updater is expected to save the archive, under the Update folder.
    QString ArchivePath() const { return PathOf("Update\\File Update.rar"); }
};

TEST_F(UpdateProgramTest, ShowsItsDesignAndMovesItsNote) {
    UpdateProgram& updater = Updater();
    windows.Open("UpdateProgram");
    QWidget* top = NativeWindow(updater);
    EXPECT_EQ(top->windowTitle(), "Auto Update.");
    EXPECT_EQ(top->windowType(), Qt::Tool);
    // Sizes are compared in twips, the unit the expected design values are written in.
    EXPECT_EQ(WidthTwips(top), 4575);
    EXPECT_EQ(HeightTwips(top), 2055);
    EXPECT_EQ(Control<QPushButton>(updater, "btnStartDL")->text(), "Update Now!");
    EXPECT_EQ(Control<QPushButton>(updater, "Command1")->text(), "Check Version");
    EXPECT_EQ(Text(updater, "Label3"), "Click Here To Manual  Update.");
    EXPECT_EQ(Text(updater, "Label4"), "Your Version 0.0.3");
    EXPECT_EQ(Text(updater, "Label5"), "");
    EXPECT_EQ(Text(updater, "Label1"),
              "Program Ini Akan DiUpdate Setiap Hari Kamis,Sabtu,Dan Minggu | This program will be "
              "updated every Thursday , Saturday and Sunday");

    for (const auto& [label, alignment] :
         {std::pair{"Label1", Qt::AlignLeft | Qt::AlignVCenter},
          std::pair{"Label2", Qt::AlignRight | Qt::AlignTop},
          std::pair{"Label3", Qt::AlignLeft | Qt::AlignVCenter},
          std::pair{"Label4", Qt::AlignLeft | Qt::AlignVCenter},
          std::pair{"Label5", Qt::AlignLeft | Qt::AlignVCenter}}) {
        EXPECT_EQ(Control<QLabel>(updater, label)->alignment(), alignment) << label;
    }

    QLabel* note = Control<QLabel>(updater, "Label1");
    // The note is moved by a window timer ticking every 100 ms; firing two ticks by hand stands in
    // for 200 ms of waiting.
    WindowTimer* timer = updater.MarqueeTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval(), 100);
    timer->Fire();
    timer->Fire();
    EXPECT_EQ(LeftTwips(note), -200);
}

TEST_F(UpdateProgramTest, SavesTheArchiveIntoAMissingUpdateFolder) {
    // Removing the folder first makes the download itself create Update before writing the
    // archive.
    ASSERT_TRUE(QDir(PathOf("Update")).removeRecursively());
    UpdateProgram& updater = Updater();
    const QByteArray archive = RandomBytes(150000, 81);
    // The body stalls after 10 bytes, holding the session in its Waiting phase until
    // server.Release(), so the status text and the links can be checked mid-transfer.
    Serve(Response{.body = archive, .fault = Response::Fault::StallBody, .faultAt = 10});
    windows.Open("UpdateProgram");
    Click(updater, "btnStartDL");
    EXPECT_EQ(Text(updater, "Label5"), "Check Connection...");
    QString waiting;
    When([&] { return updater.Session().CurrentPhase() == TransferSession::Phase::Waiting; },
         [&] {
             waiting = Text(updater, "Label5");
             // The links open whether or not a transfer runs.
             Click(updater, "Command1");
             ClickLabel(updater, "Label3");
             server.Release();
         });
    // Wait for the completion box and then for the session to go idle before reading the status
    // and the saved file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(updater.Session()));
    EXPECT_EQ(waiting, "Downloading " + server.Url(QStringLiteral("/update.rar")) + "...");
    EXPECT_EQ(Prompt(0),
              "Update Completed Please Open File \\QuillfernGames\\Update");
    EXPECT_EQ(services.fakeMessages.shown[0].style, vbOKOnly);
    EXPECT_EQ(Text(updater, "Label5"), "Download complete.");
    EXPECT_TRUE(ReadFile(ArchivePath()) == archive);
    // The order follows the clicks: Command1 opens the version link, Label3 the manual link.
    EXPECT_EQ(Opened(), (QStringList{QLatin1String(UpdateProgram::kVersionLink),
                                                      QLatin1String(UpdateProgram::kManualLink)}));
    EXPECT_EQ(Text(updater, "Label4"), "Your Version 0.0.3");
}

TEST_F(UpdateProgramTest, ClosingCancelsTheTransferAndKeepsTheEarlierArchive) {
    UpdateProgram& updater = Updater();
    WriteFile(ArchivePath(), "last week's archive");
    Serve(Response{
        .body = RandomBytes(90000, 82), .fault = Response::Fault::StallBody, .faultAt = 5000});
    windows.Open("UpdateProgram");
    Click(updater, "btnStartDL");
    When([&] { return updater.Session().CurrentPhase() == TransferSession::Phase::Waiting; },
         [&] { updater.Close(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updater.IsOpen(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(updater.Session()));
    server.Release();
    EXPECT_FALSE(updater.Session().Inet1().StillExecuting());
    // The cancelled download must leave the earlier archive as it was and show no message.
    EXPECT_EQ(ReadFile(ArchivePath()), "last week's archive");
    EXPECT_TRUE(services.fakeMessages.shown.empty());
}

TEST_F(UpdateProgramTest, TellsAFailureBeforeAnyAnswerInItsStatusLine) {
    UpdateProgram& updater = Updater();
    WriteFile(ArchivePath(), "last week's archive");
    // Listening on a free loopback port and then closing it yields a port that refuses
    // connections, so the request fails before any response arrives.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    Override(QLatin1String(UpdateProgram::kUpdateLink),
                                  QStringLiteral("http://127.0.0.1:%1/update.rar")
                                      .arg(closed.serverPort()));
    closed.close();
    windows.Open("UpdateProgram");
    ASSERT_TRUE(DownloadUntilTheFirstBox(updater));
    // The failure shows both in Label5 and in the box, and the earlier archive stays as it was.
    EXPECT_EQ(Text(updater, "Label5"), "Download failed.");
    EXPECT_EQ(Prompt(0),
              "Download failed: the server refused the connection.");
    EXPECT_EQ(ReadFile(ArchivePath()), "last week's archive");
}

}  // namespace
}  // namespace qf::test
