// The package is saved from the very file the body arrived in, without reading it back: what
// guards the save is that the file still holds exactly the bytes counted on arrival. A file
// that another hand has cut or lengthened meanwhile is neither padded nor cut to fit, and never
// saved as complete; an earlier package of that name stays as it was.
#include "download/download_fixture.h"

namespace qf::test {
namespace {

const QByteArray kBody = RandomBytes(70000, 61);
const QByteArray kEarlierFile = "an earlier package";

struct ChangedCase {
    const char* label;
    qint64 lengthOnDisk;
};

class ChangedOnDiskTest : public DownloadFixture,
                          public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedOnDiskTest, IsNotSavedAsTheBody) {
    DownloadDialog& dialog = Dialog("UpdateStory");
    const QString saved = SavedPathOf(dialog);
    WriteFile(saved, kEarlierFile);
    const QFileInfo info(saved);
    const QString partial = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                            QStringLiteral(".part");
    Serve(dialog, server, QStringLiteral("/story.apk"), Response::Ok(kBody));
    dialog.Show();
    // While the completion message is open the body waits in its partial file.
    services.fakeMessages.onShow = [&](const ShownMessage& shown) {
        if (ToQString(shown.prompt) == QLatin1String("Download complete.")) {
            QFile file(partial);
            EXPECT_TRUE(file.open(QIODevice::ReadWrite)) << partial.toStdString();
            EXPECT_TRUE(file.resize(GetParam().lengthOnDisk));
        }
        return int{vbOK};
    };
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    ASSERT_EQ(services.fakeMessages.shown.size(), 2u);
    EXPECT_EQ(Prompt(0), "Download complete.");
    EXPECT_EQ(Text(dialog, "Label1"), "Save failed.");
    EXPECT_EQ(Prompt(1),
              QStringLiteral("Cannot save the file %1: the received file has changed on disk.")
                  .arg(QDir::toNativeSeparators(saved)));
    EXPECT_EQ(ReadFile(saved), kEarlierFile);
    EXPECT_FALSE(QFile::exists(partial)) << "nothing of the body is left behind";
}

INSTANTIATE_TEST_SUITE_P(Lengths, ChangedOnDiskTest,
                         ::testing::Values(ChangedCase{"cut_short", 40000},
                                           ChangedCase{"emptied", 0},
                                           ChangedCase{"lengthened", 70001}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qf::test
