// A picture box's surface seen through its window handle: drawing, capturing, repainting.
#include "platform/ui_qt/picture_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gdi_test_surfaces.h"
#include "platform/ui_qt/click_controls.h"
#include "platform/win32/handle_table.h"

namespace qf {
namespace {

using win32::GetPixel;
using win32::RGB;
using win32::testing::MemorySurface;

class CountingBox : public PictureBoxWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        PictureBoxWidget::paintEvent(event);
    }
};

class PictureBoxTest : public ::testing::Test {
protected:
    PictureBoxTest() {
        box_->resize(20, 10);
        box_->SetBackColor(QColor(10, 20, 30));
        QImage picture(5, 4, QImage::Format_RGB32);
        picture.fill(QColor(200, 0, 0));
        box_->SetPicture(picture);
    }

    std::unique_ptr<CountingBox> box_ = std::make_unique<CountingBox>();
};

TEST_F(PictureBoxTest, CaptureThroughItsContextReadsWhatItShows) {
    const win32::HDC dc = win32::GetDC(box_->Handle());
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(win32::GetObjectType(dc), win32::OBJ_DC);
    MemorySurface capture(20, 10);
    ASSERT_NE(win32::BitBlt(capture.Dc(), 0, 0, 20, 10, dc, 0, 0, win32::SRCCOPY), 0);
    EXPECT_EQ(GetPixel(capture.Dc(), 4, 3), RGB(200, 0, 0));  // the picture, top left
    EXPECT_EQ(GetPixel(capture.Dc(), 5, 3), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(capture.Dc(), 19, 9), RGB(10, 20, 30));
    // Its own context reads the same pixels.
    EXPECT_EQ(GetPixel(box_->Hdc(), 4, 3), RGB(200, 0, 0));
    win32::ReleaseDC(box_->Handle(), dc);
}

TEST_F(PictureBoxTest, DrawingIntoItsContextChangesWhatItPaints) {
    MemorySurface strip(3, 2, {RGB(0, 0, 0), RGB(0, 255, 0)});
    strip.SetIndex(0, 0, 1);
    const win32::HDC dc = win32::GetDC(box_->Handle());
    ASSERT_NE(win32::BitBlt(dc, 10, 5, 3, 2, strip.Dc(), 0, 0, win32::SRCCOPY), 0);
    win32::ReleaseDC(box_->Handle(), dc);

    const QImage painted = box_->grab().toImage();
    EXPECT_EQ(painted.pixelColor(10, 5), QColor(0, 255, 0));
    EXPECT_EQ(painted.pixelColor(11, 5), QColor(0, 0, 0));
    EXPECT_EQ(painted.pixelColor(2, 2), QColor(200, 0, 0));
    EXPECT_EQ(painted.pixelColor(15, 8), QColor(10, 20, 30));
    EXPECT_EQ(box_->Snapshot().pixelColor(10, 5), QColor(0, 255, 0));
}

TEST_F(PictureBoxTest, InvalidationRepaintsLaterAndUpdateWindowAtOnce) {
    box_->show();
    QApplication::processEvents();
    const int before = box_->paints;
    const win32::RECT area{1, 1, 4, 4};
    ASSERT_NE(win32::InvalidateRect(box_->Handle(), &area, 0), 0);
    EXPECT_EQ(box_->paints, before);  // only scheduled
    QApplication::processEvents();
    EXPECT_GT(box_->paints, before);

    const int scheduled = box_->paints;
    ASSERT_NE(
        win32::RedrawWindow(box_->Handle(), &area, 0, win32::RDW_UPDATENOW | win32::RDW_VALIDATE),
        0);
    EXPECT_GT(box_->paints, scheduled);
    const int redrawn = box_->paints;
    ASSERT_NE(win32::UpdateWindow(box_->Handle()), 0);
    EXPECT_GT(box_->paints, redrawn);
}

TEST_F(PictureBoxTest, ResizingKeepsWhatWasDrawn) {
    const win32::HBRUSH brush = win32::CreateSolidBrush(RGB(1, 2, 3));
    const win32::RECT area{15, 8, 20, 10};
    win32::FillRect(box_->Hdc(), &area, brush);
    win32::DeleteObject(brush);
    box_->resize(30, 12);
    EXPECT_EQ(GetPixel(box_->Hdc(), 19, 9), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(box_->Hdc(), 29, 11), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(box_->Hdc(), 3, 3), RGB(200, 0, 0));
}

TEST_F(PictureBoxTest, AGoneBoxHasNoWindowAndItsOldContextDrawsNothing) {
    const win32::HWND hwnd = box_->Handle();
    const win32::HDC dc = win32::GetDC(hwnd);
    EXPECT_TRUE(win32::IsWindow(hwnd));
    box_.reset();
    EXPECT_FALSE(win32::IsWindow(hwnd));
    EXPECT_EQ(win32::GetDC(hwnd), 0u);
    MemorySurface source(2, 2);
    EXPECT_EQ(win32::BitBlt(dc, 0, 0, 2, 2, source.Dc(), 0, 0, win32::SRCCOPY), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), win32::CLR_INVALID);
    EXPECT_EQ(win32::InvalidateRect(hwnd, nullptr, 0), 0);
    win32::DeleteDC(dc);
}

// A scroll moves every pixel the box holds by the move, and the strip it uncovers shows what
// the background draws there (the back colour, and the picture over it at the top left):
// whether the box holds only its back colour, its picture, or drawing through its handle.
struct ScrollCase {
    const char* name;
    bool picture;
    bool drawn;  // a pattern drawn through the box's handle
    int dx;
    int dy;
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr int kScrolledWidth = 20;
constexpr int kScrolledHeight = 10;
const QColor kScrolledBack(10, 20, 30);
const QColor kScrolledPicture(200, 0, 0);  // 5 x 4 at the top left

// A box of the scroll tests' size holding what |c| names.
void FillForScroll(PictureBoxWidget& box, const ScrollCase& c) {
    box.resize(kScrolledWidth, kScrolledHeight);
    box.SetBackColor(kScrolledBack);
    if (c.picture) {
        QImage picture(5, 4, QImage::Format_RGB32);
        picture.fill(kScrolledPicture);
        box.SetPicture(picture);
    }
    if (c.drawn) {
        for (int y = 0; y < kScrolledHeight; ++y) {
            for (int x = 0; x < kScrolledWidth; ++x) {
                win32::SetPixel(box.Hdc(), x, y, RGB(x * 12, y * 25, 99));
            }
        }
    }
}

class PictureBoxScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(PictureBoxScroll, MovesWhatItHoldsAndShowsTheBackgroundInTheStrip) {
    const ScrollCase& c = GetParam();
    PictureBoxWidget box;
    FillForScroll(box, c);
    const QImage before = box.Snapshot();

    box.ScrollContents(c.dx, c.dy);

    const QImage after = box.Snapshot();
    for (int y = 0; y < kScrolledHeight; ++y) {
        for (int x = 0; x < kScrolledWidth; ++x) {
            const QPoint from(x - c.dx, y - c.dy);
            const QColor expected = before.rect().contains(from) ? before.pixelColor(from)
                                    : c.picture && x < 5 && y < 4 ? kScrolledPicture
                                                                  : kScrolledBack;
            ASSERT_EQ(after.pixelColor(x, y), expected) << "at " << x << ", " << y;
            // The pixel core keeps the unused top byte 0.
            ASSERT_EQ(box.Pixels().Row32(y)[static_cast<std::size_t>(x)] >> 24, 0u)
                << "at " << x << ", " << y;
        }
    }
}

constexpr ScrollCase kScrolls[] = {
    {"BackColourUp", false, false, 0, -3},
    {"PictureDown", true, false, 0, 2},
    {"DrawnUp", false, true, 0, -2},
    {"DrawnDown", false, true, 0, 3},
    {"DrawnLeft", false, true, -4, 0},
    {"DrawnRightAndUp", true, true, 3, -1},
    {"DrawnPastItsHeight", true, true, 0, -12},
};

INSTANTIATE_TEST_SUITE_P(Moves, PictureBoxScroll, ::testing::ValuesIn(kScrolls),
                         [](const auto& info) { return std::string(info.param.name); });

// On an X11 display a box that scrolls shows itself through a window of its own, to which only
// the strips uncovered are sent: after scrolls in every direction, and past its size, two at a
// time before anything is sent, the screen shows what the box holds.
class PictureBoxOnScreen : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(PictureBoxOnScreen, ShowsWhatItHoldsAfterEachScroll) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "shown through a window of its own on an X11 display only";
    }
    const ScrollCase& c = GetParam();
    QWidget top;
    top.resize(60, 40);
    auto* box = new PictureBoxWidget(&top);
    box->move(7, 9);
    FillForScroll(*box, c);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    box->ScrollContents(0, 0);  // the first scroll brings up the box's own window
    ASSERT_TRUE(box->PresentedDirectly());
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->PresentationShown(); }));
    auto shown = [&] {
        return top.screen()
            ->grabWindow(top.winId(), box->x(), box->y(), box->width(), box->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    for (int round = 1; round <= 2; ++round) {
        box->ScrollContents(c.dx, c.dy);
        box->ScrollContents(c.dx, c.dy);
        QCoreApplication::processEvents();  // sends what changed
        ASSERT_EQ(shown(), box->Composed(box->rect())) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, PictureBoxOnScreen, ::testing::ValuesIn(kScrolls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureBoxPicture, MissingFileKeepsWhatItShows) {
    PictureBoxWidget box;
    box.resize(4, 4);
    box.SetBackColor(QColor(5, 5, 5));
    EXPECT_FALSE(box.LoadPicture(QStringLiteral("/nonexistent/picture.jpg")));
    EXPECT_EQ(GetPixel(box.Hdc(), 3, 3), RGB(5, 5, 5));
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

// A window's load step draws into its picture boxes before the window is first shown, when
// a hidden widget has not yet been told its new size.
TEST(PictureBoxBeforeShow, DrawingBeforeTheFirstShowIsKept) {
    QWidget window;
    auto* box = new PictureBoxWidget(&window);
    box->setGeometry(0, 0, 300, 200);
    box->SetBackColor(QColor(10, 20, 30));
    const win32::HBRUSH red = win32::CreateSolidBrush(win32::RGB(255, 0, 0));
    const win32::RECT far{250, 150, 260, 160};
    ASSERT_NE(win32::FillRect(box->Hdc(), &far, red), 0);
    EXPECT_EQ(win32::GetPixel(box->Hdc(), 255, 155), win32::RGB(255, 0, 0));

    window.show();
    QApplication::processEvents();
    EXPECT_EQ(box->Snapshot().pixelColor(255, 155), QColor(255, 0, 0));
    EXPECT_EQ(box->Snapshot().pixelColor(100, 100), QColor(10, 20, 30));
    win32::DeleteObject(red);
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

// What the box draws afresh for its presenter is what Qt paints: its surface and, over it, its
// visible children in their order, each clipped to itself. Drawn whole and in parts, over a
// picture, and over a plain back colour, where a label on its own is copied from the image
// it keeps.
class PictureBoxComposed : public ::testing::TestWithParam<bool> {};

TEST_P(PictureBoxComposed, EqualsWhatQtPaints) {
    const bool withPicture = GetParam();
    PictureBoxWidget box;
    box.resize(160, 90);
    box.SetBackColor(QColor(20, 30, 40));
    if (withPicture) {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(QColor(0, 120, 0));
        box.SetPicture(picture);
    }

    auto addLabel = [&box](const QString& text, QRect place) {
        auto* label = new ClickLabel(text, &box);
        label->setGeometry(place);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, QColor(255, 0, 0));
        colours.setColor(QPalette::Window, QColor(250, 250, 0));
        label->setPalette(colours);
        return label;
    };
    // Transparent and centred; a font of a size of its own; running out of its place and
    // cut there.
    QLabel* centred = addLabel(QStringLiteral("Programmer"), QRect(10, 5, 120, 20));
    centred->setAlignment(Qt::AlignHCenter);
    QLabel* large = addLabel(QStringLiteral("Special Thanks"), QRect(5, 30, 60, 24));
    QFont font = large->font();
    font.setPixelSize(20);
    large->setFont(font);
    // Filled, and over the one before; transparent, over the first.
    addLabel(QStringLiteral("Filled"), QRect(50, 40, 70, 18))->setAutoFillBackground(true);
    addLabel(QStringLiteral("Tomas Elderberry"), QRect(30, 12, 110, 16));
    // Framed: drawn by Qt's own label painting.
    QLabel* framed = addLabel(QStringLiteral("Framed"), QRect(90, 62, 60, 22));
    framed->setFrameShape(QFrame::Box);
    // Hidden: not drawn.
    addLabel(QStringLiteral("Hidden"), QRect(0, 70, 80, 18))->hide();
    // A picture, which replaces the label's text: drawn by Qt's own label painting.
    QPixmap badge(12, 8);
    badge.fill(QColor(0, 0, 200));
    addLabel(QStringLiteral("Badge"), QRect(140, 2, 16, 10))->setPixmap(badge);

    auto expectSameAsQt = [&box] {
        const QImage painted = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(painted.size(), QSize(160, 90));
        EXPECT_EQ(box.Composed(box.rect()), painted);
        for (const QRect part : {QRect(0, 0, 160, 1), QRect(0, 89, 160, 1), QRect(0, 12, 160, 2),
                                 QRect(55, 35, 40, 30), QRect(100, 70, 60, 20)}) {
            SCOPED_TRACE(testing::PrintToString(
                std::vector<int>{part.x(), part.y(), part.width(), part.height()}));
            EXPECT_EQ(box.Composed(part), painted.copy(part));
        }
        // Something was drawn: the test compares text, not two empty boxes.
        EXPECT_EQ(painted.pixelColor(52, 42), QColor(250, 250, 0));
        EXPECT_EQ(painted.pixelColor(142, 4), QColor(0, 0, 200));
        int red = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 160; ++x) red += painted.pixelColor(x, y).red() > 150 ? 1 : 0;
        }
        EXPECT_GT(red, 20);
    };
    expectSameAsQt();
    // What a label keeps follows what it shows.
    centred->setText(QStringLiteral("Rafi Quillfern"));
    QPalette colours = centred->palette();
    colours.setColor(QPalette::WindowText, QColor(255, 128, 0));
    centred->setPalette(colours);
    centred->setAlignment(Qt::AlignRight);
    large->resize(70, 26);
    box.SetBackColor(QColor(60, 0, 60));
    {
        SCOPED_TRACE("changed");
        expectSameAsQt();
    }
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, PictureBoxComposed, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Picture" : "Plain"; });

}  // namespace
}  // namespace qf
