// Transfers that go wrong: nothing is saved, an earlier file of the same name survives, and
// a failure after the response began is told as a failure, never as "Download complete.".
#include "download/download_fixture.h"

namespace qf::test {
namespace {

// Bytes saved at the entry's save path before each failing run. Comparing the file with them
// afterwards shows that a failed transfer leaves the earlier save untouched.
const QByteArray kEarlierFile = "the package saved by an earlier download";
// These are 3,000,000 bytes from seed 11, so every run gets the same package.
// `kPackage.mid(1000000)` is its last 2,000,000 bytes, which is exactly the span that "bytes
// 1000000-2999999/3000000" announces in the range cases.
const QByteArray kPackage = RandomBytes(3000000, 11);

// One broken answer. `label` becomes the gtest case name through the naming lambda of the
// instantiation. `response` is served at /traffic.apk. `prompt` is the exact text the only message
// box must show.
struct BrokenAnswer {
    const char* label;
    Response response;
    const char* prompt;
};

class BrokenAnswerTest : public DownloadFixture,
                         public ::testing::WithParamInterface<BrokenAnswer> {};

// The dialog must end with one OK-only box and "Download failed." in Label1. The earlier file must
// be unchanged and no received bytes counted, whether the failure is a status, a short body or a
// stall.
TEST_P(BrokenAnswerTest, ReportsAFailedDownloadAndKeepsTheEarlierFile) {
    DownloadDialog& dialog = Dialog("UpdateTraffic");
    // A 300 ms limit instead of the fixture's 10 s lets the stalls_mid_body case end quickly.
    dialog.Session().SetRequestTimeout(std::chrono::milliseconds(300));
    // The earlier file is written before the transfer starts, so its survival can only come from
    // the failure path.
    WriteFile(SavedPathOf(dialog), kEarlierFile);
    Serve(dialog, server, QStringLiteral("/traffic.apk"), GetParam().response);
    dialog.Show();
    // False when no box appears within kWaitMs or the session does not go idle; either way the
    // remaining checks would be meaningless.
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));

    ASSERT_EQ(services.fakeMessages.shown.size(), 1u);
    EXPECT_EQ(Prompt(0), GetParam().prompt);
    EXPECT_EQ(services.fakeMessages.shown[0].style, vbOKOnly);
    EXPECT_EQ(Text(dialog, "Label1"), "Download failed.");
    EXPECT_EQ(ReadFile(SavedPathOf(dialog)), kEarlierFile);
    // Hidden entries are counted too, so any leftover temporary or partial file would raise the
    // count above one.
    EXPECT_EQ(QDir(PathOf("File Download")).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "without a validator to continue them, no partial bytes are kept";
    // The received-byte count must fall back to zero once the transfer has failed.
    EXPECT_EQ(dialog.Session().BytesReceived(), 0);
}

// Every error status reads as the server's answer, whatever the network files it under.
INSTANTIATE_TEST_SUITE_P(
    Answers, BrokenAnswerTest,
    ::testing::Values(
        BrokenAnswer{"bad_request", Response{.status = 400, .body = "<html>bad</html>"},
                     "Download failed: the server answered 400 Bad Request."},
        BrokenAnswer{"not_found", Response{.status = 404, .body = "<html>no such file</html>"},
                     "Download failed: the server answered 404 Not Found."},
        BrokenAnswer{"proxy_authentication",
                     Response{.status = 407, .body = "<html>who are you</html>"},
                     "Download failed: the server answered 407 Proxy Authentication Required."},
        BrokenAnswer{"teapot", Response{.status = 418, .body = "<html>short and stout</html>"},
                     "Download failed: the server answered 418 I'm a teapot."},
        BrokenAnswer{"server_error", Response{.status = 500, .body = "<html>oops</html>"},
                     "Download failed: the server answered 500 Internal Server Error."},
        BrokenAnswer{"dropped_mid_body",
                     Response{.body = RandomBytes(60000, 5),
                              .fault = Response::Fault::DropBody,
                              .faultAt = 20000},
                     "Download failed: the connection was lost before the whole file arrived."},
        BrokenAnswer{"shorter_than_announced",
                     Response{.body = RandomBytes(3000, 6), .contentLength = 9000},
                     "Download failed: the connection was lost before the whole file arrived."},
        // Parts where the whole was asked for, however they are labelled.
        BrokenAnswer{"part_nobody_asked_for",
                     Response{.status = 206,
                              .body = kPackage.mid(1000000),
                              .contentRange = "bytes 1000000-2999999/3000000"},
                     "Download failed: the server sent only part of the file."},
        BrokenAnswer{"part_with_an_unreadable_range",
                     Response{.status = 206, .body = kPackage.mid(1000000), .contentRange = "*"},
                     "Download failed: the server sent only part of the file."},
        BrokenAnswer{"whole_answer_that_says_it_is_a_part",
                     Response{.body = kPackage.mid(1000000),
                              .contentRange = "bytes 1000000-2999999/3000000"},
                     "Download failed: the server sent only part of the file."},
        BrokenAnswer{
            "stalls_mid_body",
            Response{
                .body = RandomBytes(8000, 7), .fault = Response::Fault::StallBody, .faultAt = 1000},
            "Download failed: the server stopped answering."}),
    [](const auto& info) { return std::string(info.param.label); });

// Requests that never get an answer are told as failed downloads with a reason a player
// understands; nothing is saved, and a later "Download!" starts afresh.
struct NoAnswer {
    // Each kind selects one branch of the switch in NoAnswerTest that builds the URL the entry's
    // direct link is pointed at.
    enum class Kind {
        Refused,
        UnknownHost,
        UntrustedCertificate,
        RedirectToPlainHttp,
        TooManyRedirects,
        HeldPastTimeout
    };
    const char* label;
    Kind kind;
    const char* prompt;
};

class NoAnswerTest : public DownloadFixture, public ::testing::WithParamInterface<NoAnswer> {};

// A failed first attempt must leave no file and must not block the same dialog: a second
// "Download!" on a good route has to complete normally.
TEST_P(NoAnswerTest, ReportsTheReasonAndCanStartAgain) {
    DownloadDialog& dialog = Dialog("UpdateSpeed");
    // 300 ms makes HeldPastTimeout give up quickly; the other kinds fail without waiting.
    dialog.Session().SetRequestTimeout(std::chrono::milliseconds(300));
    const QByteArray body = RandomBytes(2000, 9);
    // Declared outside the switch so the second server outlives it and keeps answering while the
    // download runs.
    std::unique_ptr<LocalHttpServer> other;
    QString url;
    switch (GetParam().kind) {
        case NoAnswer::Kind::Refused: {
            // Listening without a port number lets the system choose a free one; only that number
            // is kept for the URL.
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://127.0.0.1:%1/speed.apk").arg(probe.serverPort());
            break;  // the port closes with |probe|
        }
        case NoAnswer::Kind::UnknownHost:
            // The .invalid top-level domain is reserved and never resolves, so name lookup always
            // fails.
            url = QStringLiteral("http://no-such-host.invalid/speed.apk");
            break;
        case NoAnswer::Kind::UntrustedCertificate:
            // This certificate is never added to the default trust store, unlike the one from
            // TrustedIdentity(), so the TLS handshake is refused.
            other = std::make_unique<LocalHttpServer>(UntrustedIdentity());
            other->Route(QStringLiteral("/speed.apk"), Response::Ok(body));
            url = other->Url(QStringLiteral("/speed.apk"));
            break;
        case NoAnswer::Kind::RedirectToPlainHttp:
            // The trusted HTTPS server answers with a redirect to the fixture's own server. The
            // expected message counts that server as an insecure address.
            other = std::make_unique<LocalHttpServer>(TrustedIdentity());
            // The body is routed at the redirect target, so following the redirect would succeed
            // and show up in that server's request count.
            server.Route(QStringLiteral("/speed.apk"), Response::Ok(body));
            other->Route(
                QStringLiteral("/speed.apk"),
                Response::Redirect(302, server.Url(QStringLiteral("/speed.apk")).toLatin1()));
            url = other->Url(QStringLiteral("/speed.apk"));
            break;
        case NoAnswer::Kind::TooManyRedirects:
            // The relative Location points back at the same path, so each answer repeats the
            // redirect until the session's limit stops it.
            server.Route(QStringLiteral("/speed.apk"), Response::Redirect(302, "/speed.apk"));
            url = server.Url(QStringLiteral("/speed.apk"));
            break;
        case NoAnswer::Kind::HeldPastTimeout:
            // The server withholds the headers, so the request sits until the 300 ms limit runs
            // out.
            server.Route(QStringLiteral("/speed.apk"),
                         Response{.body = body, .fault = Response::Fault::HoldHeaders});
            url = server.Url(QStringLiteral("/speed.apk"));
            break;
    }
    // The key is the catalog text of the entry's direct link; the dialog is expected to look the
    // link up in `services.linkOverrides`.
    Override(QCatalogText(dialog.Entry().directLink), url);
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    ASSERT_EQ(services.fakeMessages.shown.size(), 1u);
    EXPECT_EQ(Prompt(0), GetParam().prompt);
    EXPECT_EQ(services.fakeMessages.shown[0].style, vbOKOnly);
    EXPECT_EQ(Text(dialog, "Label1"), "Download failed.");
    // No earlier file is written in this test, so a failure must leave nothing at all at the save
    // path.
    EXPECT_FALSE(QFile::exists(SavedPathOf(dialog)));
    // Only this kind routes anything on `server` before the retry, so only here is a request count
    // meaningful.
    if (GetParam().kind == NoAnswer::Kind::RedirectToPlainHttp) {
        EXPECT_EQ(server.Requests(QStringLiteral("/speed.apk")), 0)
            << "nothing is fetched over plain HTTP after HTTPS";
    }
    // Lets go of any response the server still holds back, so the held request of the timeout case
    // does not linger into the retry.
    server.Release();

    // Serve replaces the link override for the same entry, so the retry fetches /again.apk instead
    // of the failing URL.
    Serve(dialog, server, QStringLiteral("/again.apk"), Response::Ok(body));
    Click(dialog, "btnStartDL");
    // The shown list is never cleared here, so the retry's box is the second one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.fakeMessages.shown.size() == 2; }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_EQ(Prompt(1), "Download complete.");
    EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, NoAnswerTest,
    ::testing::Values(
        NoAnswer{"refused", NoAnswer::Kind::Refused,
                 "Download failed: the server refused the connection."},
        NoAnswer{"unknown_host", NoAnswer::Kind::UnknownHost,
                 "Download failed: the server could not be found."},
        NoAnswer{"untrusted_certificate", NoAnswer::Kind::UntrustedCertificate,
                 "Download failed: the server's certificate is not trusted."},
        NoAnswer{"redirect_to_plain_http", NoAnswer::Kind::RedirectToPlainHttp,
                 "Download failed: the server redirected the request to an insecure address."},
        NoAnswer{"too_many_redirects", NoAnswer::Kind::TooManyRedirects,
                 "Download failed: the server redirected the request too many times."},
        NoAnswer{"held_past_timeout", NoAnswer::Kind::HeldPastTimeout,
                 "Download failed: the server did not answer."}),
    [](const auto& info) { return std::string(info.param.label); });

// Content-Range means nothing on a whole answer; one that describes the whole body, or that
// cannot be read at all, does not keep it from being saved.
TEST_F(DownloadFixture, SavesAWholeAnswerWhoseRangeNamesTheWholeOrNothing) {
    // One dialog is reused for all three values; the earlier file is written once and must be
    // replaced on the first round.
    DownloadDialog& dialog = Dialog("UpdateTraffic");
    WriteFile(SavedPathOf(dialog), kEarlierFile);
    // The first value names the whole 3,000,000 bytes, the second gives only a total, and the
    // third cannot be parsed. Unlike the partial cases above, none of them sets a status.
    for (const QByteArray label : {"bytes 0-2999999/3000000", "bytes */3000000", "nonsense"}) {
        SCOPED_TRACE(label.toStdString());
        // Cleared each round so that Prompt(0) refers to this round's box.
        services.fakeMessages.shown.clear();
        Serve(dialog, server, QStringLiteral("/traffic.apk"),
              Response{.body = kPackage, .contentRange = label});
        dialog.Show();
        ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
        EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
        EXPECT_EQ(Prompt(0), "Download complete.");
        EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == kPackage);
    }
}

TEST_F(DownloadFixture, DownloadsOverTrustedHttpsAcrossARedirect) {
    // The first call to TrustedIdentity() adds its certificate to Qt's default SSL configuration.
    // That call has to happen before the dialog's request is made.
    LocalHttpServer secure(TrustedIdentity());
    DownloadDialog& dialog = Dialog("UpdateGenesis");
    const QByteArray body = RandomBytes(70000, 4);
    // The relative redirect resolves on the same HTTPS server, so the download has to follow it to
    // /content/genesis.apk.
    Serve(dialog, secure, QStringLiteral("/share"),
          Response::Redirect(302, "/content/genesis.apk"));
    secure.Route(QStringLiteral("/content/genesis.apk"), Response::Ok(body));
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    EXPECT_EQ(Prompt(0), "Download complete.");
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body);
}

// Where the package goes: missing folders are made, a place that cannot be written is named.
TEST_F(DownloadFixture, CreatesAMissingDownloadFolder) {
    // The fixture constructor creates this folder; removing it makes the dialog create it again
    // before saving.
    ASSERT_TRUE(QDir(PathOf("File Download")).removeRecursively());
    DownloadDialog& dialog = Dialog("UpdateNinjas");
    const QByteArray body = RandomBytes(1000, 8);
    Serve(dialog, server, QStringLiteral("/ninjas.apk"), Response::Ok(body));
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    // The dialog must save under this fixed name, with ProgramPath resolving the
    // backslash-separated relative path.
    EXPECT_TRUE(ReadFile(PathOf("File Download\\1_world_of_ninjas(KTZ).apk")) == body);
}

// One blocked save location. `label` names the case, `blocker` is the entry created before the
// download, and `named` is the path the error message must contain.
struct BlockedPlace {
    const char* label;
    const char* blocker;  // made a folder (or, ending in "!", a plain file) before the save
    const char* named;    // the path the message names
};

class BlockedPlaceTest : public DownloadFixture,
                         public ::testing::WithParamInterface<BlockedPlace> {};

TEST_P(BlockedPlaceTest, NamesThePathAndLosesNothingElse) {
    const BlockedPlace& c = GetParam();
    QString blocker = QLatin1String(c.blocker);
    // A trailing "!" means the blocker is a plain file. The fixture already made "File Download" a
    // folder, so the folder is removed first and a file is written in its place.
    if (blocker.endsWith(u'!')) {
        blocker.chop(1);
        QDir(PathOf(blocker.toStdString())).removeRecursively();
        WriteFile(PathOf(blocker.toStdString()), "not a folder");
    } else {
        // Otherwise a folder is made at the exact path where the package file should go, so
        // creating the file fails.
        ASSERT_TRUE(QDir().mkpath(PathOf(c.blocker)));
    }
    DownloadDialog& dialog = Dialog("UpdateTavrel");
    Serve(dialog, server, QStringLiteral("/tavrel.apk"), Response::Ok(RandomBytes(900, 3)));
    dialog.Show();
    // Two boxes are expected, so the helper that stops at the first box is not used.
    Click(dialog, "btnStartDL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.fakeMessages.shown.size() == 2; }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    // The transfer itself succeeds and is reported as such; the failure to save comes only in the
    // second box.
    EXPECT_EQ(Prompt(0), "Download complete.");
    const QString prompt = Prompt(1);
    EXPECT_TRUE(prompt.startsWith("Cannot save the file ")) << prompt.toStdString();
    // The message shows the path with the platform's native separators, so the expected path is
    // converted the same way.
    EXPECT_TRUE(prompt.contains(QDir::toNativeSeparators(PathOf(c.named)))) << prompt.toStdString();
    EXPECT_EQ(Text(dialog, "Label1"), "Save failed.");
    // For a folder blocker, isDir stays true; for the "!" file blocker, it stays false.
    EXPECT_EQ(QFileInfo(PathOf(blocker.toStdString())).isDir(),
              !QLatin1String(c.blocker).endsWith('!'))
        << "the blocking entry is left as it was";
}

// In the second case the message names the folder the save needs, not the package file.
INSTANTIATE_TEST_SUITE_P(
    Places, BlockedPlaceTest,
    ::testing::Values(BlockedPlace{"file_name_taken_by_a_folder",
                                   "File Download\\1_tavrel_legend_of_the_brofist(KTZ).apk",
                                   "File Download\\1_tavrel_legend_of_the_brofist(KTZ).apk"},
                      BlockedPlace{"folder_name_taken_by_a_file", "File Download!",
                                   "File Download"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qf::test
