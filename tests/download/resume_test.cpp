// A transfer that ends early keeps what arrived, hidden beside the package's place, and the
// next "Download!" asks only for the rest, guarded by the server's validator. Whatever the
// server does with that request, the saved package is the server's body, byte for byte, and
// no partial file is left behind.
#include "download/download_fixture.h"

namespace qf::test {
namespace {

const QByteArray kBody = RandomBytes(300000, 101);
const QByteArray kNewVersion = RandomBytes(280000, 102);
constexpr qint64 kKept = 100000;
const QByteArray kLastModified = "Wed, 01 Jan 2025 10:00:00 GMT";
// Package-sized bodies for the parts that broken servers get wrong.
const QByteArray kPackage = RandomBytes(3000000, 103);
const QByteArray kLongerPackage = RandomBytes(4000000, 104);
constexpr qint64 kPackageKept = 1000000;

class ResumeFixture : public DownloadFixture {
protected:
    static constexpr const char* kPath = "/seven.apk";

    DownloadDialog& Seven() { return Dialog("UpdateSeven"); }
    QString Path() const { return QLatin1String(kPath); }

    // Every file beside the package, hidden ones included.
    QStringList FilesBeside() {
        return QDir(QFileInfo(SavedPathOf(Seven())).absolutePath())
            .entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // A first transfer that stalls after |kept| bytes and is given up: it fails and keeps
    // those bytes.
    void FailAfterThePart(Response first, qint64 kept = kKept) {
        DownloadDialog& dialog = Seven();
        dialog.Session().SetRequestTimeout(std::chrono::milliseconds(300));
        first.fault = Response::Fault::StallBody;
        first.faultAt = kept;
        Serve(dialog, server, Path(), first);
        dialog.Show();
        ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
        EXPECT_EQ(Text(dialog, "Label1"), "Download failed.");
        EXPECT_EQ(Prompt(0),
                  "Download failed: the server stopped answering.");
        EXPECT_FALSE(QFile::exists(SavedPathOf(dialog))) << "nothing under the package's name";
        server.Release();
        services.fakeMessages.shown.clear();
    }

    // Starts the next transfer against |second| and checks it ends with |expected| saved or,
    // given a |failure| message, that it fails with that message and saves nothing.
    void DownloadAgain(Response second, const QByteArray& expected,
                       const char* failure = nullptr) {
        DownloadDialog& dialog = Seven();
        dialog.Session().SetRequestTimeout(std::chrono::seconds(10));
        Serve(dialog, server, Path(), second);
        dialog.Show();
        ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
        ASSERT_EQ(services.fakeMessages.shown.size(), 1u);
        if (failure) {
            EXPECT_EQ(Text(dialog, "Label1"), "Download failed.");
            EXPECT_EQ(Prompt(0), failure);
            EXPECT_FALSE(QFile::exists(SavedPathOf(dialog))) << "nothing under the package's name";
            return;
        }
        EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
        EXPECT_EQ(Prompt(0), "Download complete.");
        const QByteArray saved = ReadFile(SavedPathOf(dialog));
        EXPECT_EQ(saved.size(), expected.size());
        EXPECT_TRUE(saved == expected) << "the saved package is the server's body";
        EXPECT_EQ(FilesBeside(), QStringList{QFileInfo(SavedPathOf(dialog)).fileName()})
            << "a completed download leaves no partial file";
    }
};

struct ResumeCase {
    const char* label;
    Response first;
    Response second;
    const char* range;  // the Range header of the last request; "" for none
    QByteArray ifRange;
    int requests;  // in all, the first transfer's included
    qint64 kept = kKept;
    // The second transfer fails with this message, saving nothing; null: it saves the
    // second answer's body.
    const char* failure = nullptr;
};

class ResumeTest : public ResumeFixture, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, SavesTheServersBodyWhateverItDoesWithTheRange) {
    const ResumeCase& c = GetParam();
    FailAfterThePart(c.first, c.kept);
    const bool kept = !c.ifRange.isEmpty();
    EXPECT_EQ(FilesBeside().size(), kept ? 2 : 0) << FilesBeside().join(u',').toStdString();

    DownloadAgain(c.second, c.second.body, c.failure);
    EXPECT_EQ(server.Requests(Path()), c.requests);
    EXPECT_EQ(server.LastHeader(Path(), "range"), c.range);
    EXPECT_EQ(server.LastHeader(Path(), "if-range"), c.requests == 2 ? c.ifRange : QByteArray());
}

Response Version(const QByteArray& body, QByteArray etag, Ranges ranges) {
    return Response{.body = body, .etag = std::move(etag), .ranges = ranges};
}

// A part of |kBody| from the kept bytes on, under the validator asked for, with
// |contentRange| in place of its true Content-Range.
Response PartLabelled(QByteArray contentRange) {
    return Response{.body = kBody,
                    .etag = "\"v1\"",
                    .ranges = Ranges::Honoured,
                    .contentRange = std::move(contentRange)};
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ResumeTest,
    ::testing::Values(
        ResumeCase{"continues_with_206", Version(kBody, "\"v1\"", Ranges::Honoured),
                   Version(kBody, "\"v1\"", Ranges::Honoured), "bytes=100000-", "\"v1\"", 2},
        ResumeCase{"continues_under_last_modified",
                   Response{.body = kBody, .lastModified = kLastModified, .ranges = Ranges::Honoured},
                   Response{.body = kBody, .lastModified = kLastModified, .ranges = Ranges::Honoured},
                   "bytes=100000-", kLastModified, 2},
        ResumeCase{"server_without_ranges", Version(kBody, "\"v1\"", Ranges::Honoured),
                   Version(kBody, "\"v1\"", Ranges::None), "bytes=100000-", "\"v1\"", 2},
        ResumeCase{"changed_etag", Version(kBody, "\"v1\"", Ranges::Honoured),
                   Version(kNewVersion, "\"v2\"", Ranges::Honoured), "bytes=100000-", "\"v1\"", 2},
        // A part of another version is not joined to the kept bytes: the whole body again.
        ResumeCase{"changed_etag_and_if_range_ignored", Version(kBody, "\"v1\"", Ranges::Honoured),
                   Version(kNewVersion, "\"v2\"", Ranges::IgnoringIfRange), "", "\"v1\"", 3},
        // More bytes kept than the body now has: 416, then the whole body again.
        ResumeCase{"range_not_satisfiable", Version(kBody, "\"v1\"", Ranges::Honoured),
                   Version(kBody.left(kKept - 1), "\"v1\"", Ranges::Honoured), "", "\"v1\"", 3},
        // Without a validator nothing guards a later range: the part is not kept.
        ResumeCase{"no_validator", Version(kBody, {}, Ranges::Honoured),
                   Version(kBody, {}, Ranges::Honoured), "", {}, 2},
        // A weak tag cannot guard a range, and a date must not stand in for a tag the server
        // gave: nothing is kept, and the next request asks for the whole.
        ResumeCase{"weak_etag_with_last_modified",
                   Response{.body = kBody,
                            .etag = "W/\"v1\"",
                            .lastModified = kLastModified,
                            .ranges = Ranges::Honoured},
                   Response{.body = kBody,
                            .etag = "W/\"v1\"",
                            .lastModified = kLastModified,
                            .ranges = Ranges::Honoured},
                   "", {}, 2},
        // Parts that do not continue the kept bytes exactly: they are dropped, and one request
        // for the whole follows.
        ResumeCase{"part_ends_before_the_total", Version(kPackage, "\"v1\"", Ranges::Honoured),
                   Version(kPackage, "\"v1\"", Ranges::PartEndsEarly), "", "\"v1\"", 3,
                   kPackageKept},
        ResumeCase{"part_of_a_body_of_another_length",
                   Version(kPackage, "\"v1\"", Ranges::Honoured),
                   Version(kLongerPackage, "\"v1\"", Ranges::Honoured), "", "\"v1\"", 3,
                   kPackageKept},
        ResumeCase{"part_labelled_like_a_request", Version(kBody, "\"v1\"", Ranges::Honoured),
                   PartLabelled("bytes=100000-299999/300000"), "", "\"v1\"", 3},
        ResumeCase{"part_labelled_unsatisfiable", Version(kBody, "\"v1\"", Ranges::Honoured),
                   PartLabelled("bytes */300000"), "", "\"v1\"", 3},
        ResumeCase{"part_of_an_untold_length", Version(kBody, "\"v1\"", Ranges::Honoured),
                   PartLabelled("bytes 100000-299999/*"), "", "\"v1\"", 3},
        // A server that answers every request with the same short part: the one request for
        // the whole gets it too, and the download fails instead of asking again and again.
        ResumeCase{"always_the_same_short_part", Version(kBody, "\"v1\"", Ranges::Honoured),
                   Response{.status = 206,
                            .body = kBody.mid(kKept, 100000),
                            .etag = "\"v1\"",
                            .contentRange = "bytes 100000-199999/300000"},
                   "", "\"v1\"", 3, kKept,
                   "Download failed: the server sent only part of the file."},
        // The range tells how many bytes must come when Content-Length does not.
        ResumeCase{"part_without_length_closed_early",
                   Version(kPackage, "\"v1\"", Ranges::Honoured),
                   Response{.body = kPackage,
                            .contentLength = Response::kUnannounced,
                            .fault = Response::Fault::EndBody,
                            .faultAt = 1000000,
                            .etag = "\"v1\"",
                            .ranges = Ranges::Honoured},
                   "bytes=1000000-", "\"v1\"", 2, kPackageKept,
                   "Download failed: the connection was lost before the whole file arrived."},
        ResumeCase{"part_without_length_running_past_its_range",
                   Version(kBody, "\"v1\"", Ranges::Honoured),
                   Response{.body = kBody + RandomBytes(50000, 105),
                            .contentLength = Response::kUnannounced,
                            .etag = "\"v1\"",
                            .ranges = Ranges::Honoured,
                            .contentRange = "bytes 100000-299999/300000"},
                   "bytes=100000-", "\"v1\"", 2, kKept,
                   "Download failed: the server sent more than the file's size."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ResumeFixture, ContinuesAfterTheDialogWasClosedAndOpenedAgain) {
    DownloadDialog& dialog = Seven();
    Serve(dialog, server, Path(),
          Response{.body = kBody,
                   .fault = Response::Fault::StallBody,
                   .faultAt = kKept,
                   .etag = "\"v1\"",
                   .ranges = Ranges::Honoured});
    dialog.Show();
    Click(dialog, "btnStartDL");
    When([&] { return dialog.Session().BytesReceived() == kKept; }, [&] { dialog.Close(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsOpen(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    server.Release();
    EXPECT_TRUE(services.fakeMessages.shown.empty());
    EXPECT_FALSE(QFile::exists(SavedPathOf(dialog)));

    DownloadAgain(Version(kBody, "\"v1\"", Ranges::Honoured), kBody);
    EXPECT_EQ(server.LastHeader(Path(), "range"), "bytes=100000-");
}

// Bytes kept by a version of the program that recorded only the validator: the length of the
// whole is not known then, and a part that runs to the end of any whole continues them.
TEST_F(ResumeFixture, ContinuesUnderARecordWithoutTheLength) {
    const QString saved = SavedPathOf(Seven());
    const QString part = QFileInfo(saved).absolutePath() + "/." + QFileInfo(saved).fileName() +
                         ".part";
    WriteFile(part, kBody.left(kKept));
    WriteFile(part + ".validator", "\"v1\"\n");
    DownloadAgain(Version(kBody, "\"v1\"", Ranges::Honoured), kBody);
    EXPECT_EQ(server.Requests(Path()), 1);
    EXPECT_EQ(server.LastHeader(Path(), "range"), "bytes=100000-");
}

TEST_F(ResumeFixture, ContinuesAfterTheProgramWasRestarted) {
    FailAfterThePart(Version(kBody, "\"v1\"", Ranges::Honoured));
    // A new run of the program: new windows over the same program folder.
    windows.CloseAllWindows();
    forms.clear();
    CreateWindows();

    // The read-out counts only what arrives now as speed: 200000 bytes in 2 s.
    services.fakeClock.seconds = 50.0;
    Seven().Show();
    FireReadout(Seven());
    QString readout;
    services.fakeMessages.onShow = [&](const ShownMessage&) {
        services.fakeClock.seconds = 52.0;
        FireReadout(Seven());
        readout = Text(Seven(), "Label2");
        return int{vbOK};
    };
    DownloadAgain(Version(kBody, "\"v1\"", Ranges::Honoured), kBody);
    EXPECT_EQ(server.LastHeader(Path(), "range"), "bytes=100000-");
    EXPECT_EQ(readout, "292.97 KB @ 97.66 KB/s");
}

}  // namespace
}  // namespace qf::test
