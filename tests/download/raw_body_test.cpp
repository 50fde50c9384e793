// Packages are raw response bodies: identity encoding is asked for, nothing is unpacked, and a
// body that does not match its announced length is a failed download whatever its encoding.
#include "download/download_fixture.h"
#include "download/gzip_body.h"

namespace qf::test {
namespace {

// Written to the saved path before each download, so a failed transfer can be told apart from one
// that never wrote anything.
const QByteArray kEarlierFile = "the package saved by an earlier download";
const QByteArray kPackage = RandomBytes(3000000, 17);
// The gzip form of the package, served as it is; a complete download must save these packed bytes
// unchanged, not the package they hold.
const QByteArray kGzippedPackage = Gzip(kPackage);

// One served answer and the outcome it must lead to; the label becomes the instantiated test's
// name.
struct EncodedCase {
    const char* label;
    Response response;
    bool complete;  // saved as sent, or failed with the earlier file kept
};

class EncodedBodyTest : public DownloadFixture,
                        public ::testing::WithParamInterface<EncodedCase> {};

TEST_P(EncodedBodyTest, SavesTheBytesAsSentOrFails) {
    const EncodedCase& c = GetParam();
    DownloadDialog& dialog = Dialog("UpdateReal");
    // The earlier file is in place first, so a failing case proves it was kept and not merely
    // never replaced.
    WriteFile(SavedPathOf(dialog), kEarlierFile);
    Serve(dialog, server, QStringLiteral("/real.apk"), c.response);
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));

    // Identity must be asked for in every case, however the server then labels its body.
    EXPECT_EQ(server.LastHeader(QStringLiteral("/real.apk"), "accept-encoding"), "identity");
    // Exactly one box: the outcome prompt, whichever way it went.
    ASSERT_EQ(services.fakeMessages.shown.size(), 1u);
    if (c.complete) {
        EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
        EXPECT_EQ(Prompt(0), "Download complete.");
        const QByteArray saved = ReadFile(SavedPathOf(dialog));
        // Lengths are compared first, so a mismatch reports two sizes instead of printing
        // megabytes of bytes.
        EXPECT_EQ(saved.size(), c.response.body.size());
        EXPECT_TRUE(saved == c.response.body) << "the body is saved as it was sent";
    } else {
        EXPECT_EQ(Text(dialog, "Label1"), "Download failed.");
        EXPECT_EQ(Prompt(0),
                  "Download failed: the connection was lost before the whole file arrived.");
        EXPECT_EQ(ReadFile(SavedPathOf(dialog)), kEarlierFile);
    }
}

// Cut at 1000000 bytes, or announcing the full gzip length while sending only its first 1000000, a
// gzip body fails. Random bytes labelled gzip or deflate, which no decoder could unpack, are still
// saved as sent.
INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodedBodyTest,
    ::testing::Values(
        EncodedCase{"gzip", Response{.body = kGzippedPackage, .contentEncoding = "gzip"}, true},
        EncodedCase{"gzip_cut_short",
                    Response{.body = kGzippedPackage,
                             .fault = Response::Fault::DropBody,
                             .faultAt = 1000000,
                             .contentEncoding = "gzip"},
                    false},
        EncodedCase{"gzip_shorter_than_announced",
                    Response{.body = kGzippedPackage.left(1000000),
                             .contentLength = kGzippedPackage.size(),
                             .contentEncoding = "gzip"},
                    false},
        EncodedCase{"labelled_gzip_but_not",
                    Response{.body = RandomBytes(20000, 18), .contentEncoding = "gzip"}, true},
        EncodedCase{"labelled_deflate_but_not",
                    Response{.body = RandomBytes(20000, 19), .contentEncoding = "deflate"}, true}),
    [](const auto& info) { return std::string(info.param.label); });

// An empty 200 answer counts as complete, yet the earlier file keeps its bytes.
TEST_F(DownloadFixture, AnEmptyAnswerLeavesTheEarlierPackageAsItWas) {
    DownloadDialog& dialog = Dialog("UpdateStory");
    WriteFile(SavedPathOf(dialog), kEarlierFile);
    Serve(dialog, server, QStringLiteral("/story.apk"), Response::Ok({}));
    dialog.Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
    EXPECT_EQ(Prompt(0), "Download complete.");
    EXPECT_EQ(ReadFile(SavedPathOf(dialog)), kEarlierFile) << "no bytes are written";
}

}  // namespace
}  // namespace qf::test
