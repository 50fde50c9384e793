// Page 1 drawn with the program folder's real artwork, saved beside the build for a look, and
// checked where it matters: the screenshots inside the tiles and the page buttons' faces.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "catalog/catalog_fixture.h"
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

QRgb ToRgb(Colour colour) {
    return qRgb(colour.Red(), colour.Green(), colour.Blue());
}

class PageScreenshotTest : public catalog_test::CatalogTest {
protected:
    PageScreenshotTest() { services.programFolder = QUILLFERN_PROGRAM_DIR; }
    bool HaveArtwork() const {
        return std::filesystem::exists(ProgramPath(services.programFolder, artwork::kPageWindow)) &&
               std::filesystem::exists(ThumbnailPath(services.programFolder, "gta", 1));
    }
};

TEST_F(PageScreenshotTest, PageOneShowsItsArtworkScreenshotsAndButtons) {
    if (!HaveArtwork()) GTEST_SKIP() << "the build has not generated the artwork";
    services.fakeRegistry.directXVersion = "4.09.00.0904";
    services.fakeClock.seconds = 21 * 3600 + 5 * 60 + 3;
    CatalogPage& page = OpenPage(1);
    QWidget* top = NativeWindow(page);
    ASSERT_TRUE(top);
    // The page shows its whole design scaled to the screen, whatever its size.
    page.ClockTimer()->Fire();
    page.TickerTimer()->Fire();
    const QImage shot = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString saved = QDir(QString::fromUtf8(QUILLFERN_PROGRAM_DIR))
                              .absoluteFilePath(QStringLiteral("../catalog-page1.png"));
    EXPECT_TRUE(shot.save(saved)) << saved.toStdString();

    // Each tile shows its first screenshot inside its one-pixel border, scaled with the page:
    // compared as 4 x 4 means, region by region, with the file scaled to the tile's inside.
    for (int place = 0; place < 4; ++place) {
        SCOPED_TRACE(place);
        const Image tile = page.Tile(static_cast<TilePlace>(place));
        QWidget* widget = NativeWidget(tile);
        ASSERT_TRUE(widget);
        const QRect inside = widget->geometry().adjusted(1, 1, -1, -1);
        const QImage file(QString::fromStdString(
            ThumbnailPath(services.programFolder, page.Layout().tiles[place].folder, 1).string()));
        ASSERT_FALSE(file.isNull());
        const QImage picture =
            file.convertToFormat(QImage::Format_RGB32)
                .scaled(inside.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    for (const CommandButton& button :
         {page.NextButton(), page.HomeButton(), page.DonateButton()}) {
        SCOPED_TRACE(button.Caption());
        QWidget* widget = NativeWidget(button);
        ASSERT_TRUE(widget);
        const QRgb face = shot.pixel(widget->geometry().center() + QPoint(0, widget->height() / 4));
        EXPECT_LT(ColourDistance(face, ToRgb(kPageButtonBackColour)), 120);
    }
}

// The tiles paint only themselves when a slide changes (an opaque picture hides the frame and
// artwork beneath): what the window holds after each change is what drawing it afresh gives.
TEST_F(PageScreenshotTest, SlidesShowWhatAFullRedrawShows) {
    if (!HaveArtwork()) GTEST_SKIP() << "the build has not generated the artwork";
    CatalogPage& page = OpenPage(1);
    QWidget* top = NativeWindow(page);
    ASSERT_TRUE(top);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    for (WindowTimer* timer : {page.TickerTimer(), page.SlideshowTimer(), page.ClockTimer()}) {
        timer->SetEnabled(false);  // only the test's slides
    }
    auto shown = [top] { return catalog_test::ShownImage(top); };
    auto redrawn = [top] { return catalog_test::RedrawnImage(top); };
    QCoreApplication::processEvents();
    ASSERT_EQ(shown().size(), redrawn().size());
    for (int slide = 0; slide < 6; ++slide) {
        SCOPED_TRACE(slide);
        page.SlideshowTimer()->Fire();
        QCoreApplication::processEvents();
        ASSERT_EQ(shown(), redrawn());
    }
}

double Luminance(QRgb colour) {
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int Saturation(QRgb colour) {
    return std::max({qRed(colour), qGreen(colour), qBlue(colour)}) -
           std::min({qRed(colour), qGreen(colour), qBlue(colour)});
}

// A page button's caption against its face: the button drawn with and without its caption (at
// the test screen's scale, smaller than on any real one); of the pixels the caption changed,
// the darkest is its stroke, compared with the face under that stroke.
struct CaptionLook {
    double contrast = 0;
    int faceSaturation = 0;  // at the button's middle, away from the caption
};

CaptionLook LookOf(CommandButton button) {
    const std::string caption = button.Caption();
    const QImage with = catalog_test::Grab(button);
    button.SetCaption("");
    const QImage without = catalog_test::Grab(button);
    button.SetCaption(caption);
    CaptionLook look;
    double darkest = 2;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            const double l = Luminance(with.pixel(x, y));
            if (l < darkest) {
                darkest = l;
                look.contrast = Contrast(with.pixel(x, y), without.pixel(x, y));
            }
        }
    }
    look.faceSaturation = Saturation(without.pixel(without.width() / 2, without.height() / 2));
    return look;
}

TEST_F(PageScreenshotTest, ADisabledPageButtonIsPlainlyGreyAndItsCaptionLegible) {
    if (!HaveArtwork()) GTEST_SKIP() << "the build has not generated the artwork";
    CatalogPage& page = OpenPage(7);
    const CommandButton next = page.NextButton();
    const CommandButton back = page.BackButton();
    ASSERT_TRUE(next && back);
    ASSERT_FALSE(next.Enabled());  // no page after the last
    ASSERT_TRUE(back.Enabled());
    const CaptionLook disabled = LookOf(next);
    const CaptionLook enabled = LookOf(back);
    EXPECT_GE(disabled.contrast, 3.0) << "NEXT at " << NativeWidget(next)->width() << " px";
    EXPECT_GE(enabled.contrast, 3.0);
    // Grey against orange: no one takes the disabled button for a live one.
    EXPECT_LT(disabled.faceSaturation, 40);
    EXPECT_GT(enabled.faceSaturation, 120);
}

}  // namespace
}  // namespace qf
