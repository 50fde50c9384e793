// Page 1 drawn with the program folder's real artwork, saved beside the build for a look, and
// checked where it matters: the screenshots inside the tiles and the page buttons' faces.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "catalog/catalog_fixture.h"
#include "catalog/page_button.h"
#include "catalog/slideshow.h"
#include "platform/artwork.h"
#include "platform/paths.h"

namespace qf {
namespace {

using catalog::TilePlace;

int ColourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

class PageScreenshotTest : public test::CatalogTest {
protected:
    PageScreenshotTest() { services.programFolder = QString::fromUtf8(QUILLFERN_PROGRAM_DIR); }
    bool HaveArtwork() const {
        return QFileInfo::exists(ProgramPath(services.programFolder,
                                             QString::fromLatin1(artwork::kPageWindow))) &&
               QFileInfo::exists(ThumbnailPath(services.programFolder, QStringLiteral("gta"), 1));
    }
};

TEST_F(PageScreenshotTest, PageOneShowsItsArtworkScreenshotsAndButtons) {
    if (!HaveArtwork()) GTEST_SKIP() << "the build has not generated the artwork";
    services.fakeRegistry.directXVersion = QStringLiteral("4.09.00.0904");
    services.fakeClock.seconds = 21 * 3600 + 5 * 60 + 3;
    CatalogPage& page = OpenPage(1);
    QWidget* top = page.Widget();
    // The page shows its whole design scaled to the screen, whatever its size.
    page.ClockTimer()->Fire();
    page.TickerTimer()->Fire();
    const QImage shot = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString saved =
        QDir(services.programFolder).absoluteFilePath(QStringLiteral("../catalog-page1.png"));
    EXPECT_TRUE(shot.save(saved)) << saved.toStdString();

    // Each tile shows its first screenshot inside its one-pixel border, scaled with the page:
    // compared as 4 x 4 means, region by region.
    for (int place = 0; place < 4; ++place) {
        SCOPED_TRACE(place);
        QLabel* tile = page.Tile(static_cast<TilePlace>(place));
        const QImage picture = tile->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        const QRect inside = tile->contentsRect().translated(tile->geometry().topLeft());
        auto means = [](const QImage& image) {
            return image.scaled(4, 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const QImage shown = means(shot.copy(inside));
        const QImage expected = means(picture);
        int far = 0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                if (ColourDistance(shown.pixel(x, y), expected.pixel(x, y)) > 30) ++far;
            }
        }
        EXPECT_EQ(far, 0);
    }
    // The buttons' faces are the page-button picture, orange like their back colour.
    for (QPushButton* button : {page.NextButton(), page.HomeButton(), page.DonateButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        const QRgb face = shot.pixel(button->geometry().center() + QPoint(0, button->height() / 4));
        EXPECT_LT(ColourDistance(face, PageButton::kBackColour), 120);
    }
}

}  // namespace
}  // namespace qf
