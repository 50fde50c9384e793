#include "shell/credits_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <vector>

#include "platform/ui_qt/click_controls.h"
#include "platform/ui_qt/fonts.h"
#include "platform/ui_qt/picture_box.h"
#include "platform/win32/gdi.h"
#include "shell/shell_fixture.h"

namespace qf {
namespace {

constexpr int H = CreditsWindow::kPanelHeight;
constexpr int W = CreditsWindow::kPanelWidth;

int PixelsOf(double points) {
    return DesignFont(QStringLiteral("Arial"), points).pixelSize();
}

class CreditsTest : public test::ShellTest {
protected:
    void SetUp() override {
        credits.Show();
        ASSERT_TRUE(credits.IsOpen());
    }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) credits.Timer1()->Fire();
    }
    QLabel* Shown(int i) const { return Native<QLabel>(credits.Line(i)); }
    QLineEdit* Box() const { return Native<QLineEdit>(credits.Text1()); }
    // The top of line i after the tick that makes the offset |offset|.
    static int PlacedTop(int i, int offset) { return (H - offset) + 900 + 600 * (i - 1); }
    void ExpectCentred(int i) {
        const Label line = credits.Line(i);
        EXPECT_EQ(line.Left(), (W - line.Width()) / 2) << "line " << i;
    }
    void ExpectAllBelowThePanelAtDesignSize() {
        for (int i = 1; i <= CreditsWindow::kLineCount; ++i) {
            const Label line = credits.Line(i);
            EXPECT_EQ(line.Top(), H + line.Height()) << "line " << i;
            EXPECT_EQ(Shown(i)->font().pixelSize(), PixelsOf(12)) << "line " << i;
            ExpectCentred(i);
        }
    }
};

TEST_F(CreditsTest, WindowAndPanelAsDesigned) {
    QWidget* top = NativeWindow(credits);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Credits"));
    EXPECT_EQ(top->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(top->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(top->frameGeometry().topLeft(), QPoint(148, 119));  // 2220, 1785 twips
    EXPECT_EQ(top->size(), QSize(288, 254));                      // 4320 x 3810
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    EXPECT_EQ(top->palette().color(QPalette::Window), QColor(0, 255, 255));

    const PictureBox panel = credits.Picture1();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel.Name(), "Picture1");
    EXPECT_EQ(NativeWidget(panel)->geometry(), QRect(16, 4, 253, 249));
    // Dark once set up: the button text colour, where no line is.
    const QColor dark = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(win32::GetPixel(panel.Hdc(), 5, 5), win32::RGB(static_cast<win32::BYTE>(dark.red()),
                                                              static_cast<win32::BYTE>(dark.green()),
                                                              static_cast<win32::BYTE>(dark.blue())));

    ASSERT_TRUE(Box());
    EXPECT_FALSE(Box()->isVisibleTo(top));
    EXPECT_EQ(Box()->text(), QStringLiteral("Text1"));
    EXPECT_EQ(credits.Text1().Place(), (TwipRect{3240, 3840, 555, 315}));
    EXPECT_EQ(Box()->font(), SystemFont());
    EXPECT_EQ(credits.Offset(), 0);
    EXPECT_EQ(credits.Timer1()->Interval(), 1);
    EXPECT_TRUE(credits.Timer1()->Enabled());
}

TEST_F(CreditsTest, SetUpPutsNineRedCentredLinesJustBelowThePanel) {
    QStringList texts;
    for (int i = 1; i <= CreditsWindow::kLineCount; ++i) {
        QLabel* line = Shown(i);
        ASSERT_TRUE(line);
        texts << line->text();
        EXPECT_EQ(credits.Line(i).Name(), "Label1");
        EXPECT_EQ(line->parentWidget(), NativeWidget(credits.Picture1()));
        EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_FALSE(line->autoFillBackground());
        EXPECT_TRUE(line->alignment().testFlag(Qt::AlignHCenter));
        EXPECT_EQ(line->size(), line->sizeHint()) << "sized to its text";
    }
    EXPECT_FALSE(credits.Line(0));
    EXPECT_FALSE(credits.Line(10));
    EXPECT_EQ(texts.size(), 9);
    EXPECT_EQ(texts[0], QStringLiteral("Programmer"));
    EXPECT_EQ(texts[2], QString(26, u'-'));
    EXPECT_EQ(texts[3], QStringLiteral("Special Thanks"));
    EXPECT_EQ(texts[6], QString(26, u'-'));
    EXPECT_EQ(texts[8], QStringLiteral("Thank You For Use This Software"));
    for (int i : {1, 4, 5, 7}) EXPECT_FALSE(texts[i].trimmed().isEmpty()) << "line " << i + 1;
    ExpectAllBelowThePanelAtDesignSize();
}

TEST_F(CreditsTest, FirstTickAdvancesTwentyTwipsAndShowsNoLineYet) {
    Tick();
    EXPECT_EQ(credits.Text1().Text(), "20");
    for (int i = 1; i <= CreditsWindow::kLineCount; ++i) {
        EXPECT_EQ(credits.Line(i).Top(), PlacedTop(i, 20));
        EXPECT_GE(credits.Line(i).Top(), H) << "line " << i << " already inside the panel";
    }
}

TEST_F(CreditsTest, LinesRiseSixHundredTwipsApartByTheOffset) {
    Tick(150);
    EXPECT_EQ(credits.Offset(), 3000);
    for (int i = 1; i <= CreditsWindow::kLineCount; ++i) {
        EXPECT_EQ(credits.Line(i).Top(), PlacedTop(i, 3000)) << "line " << i;
    }
    // Line 1 at 1635 is in the upper middle: back at 12 points; line 3 at 2835 is below the
    // 15-point band's upper limit and keeps 12; line 2 at 2235 has grown to 15.
    EXPECT_EQ(Shown(1)->font().pixelSize(), PixelsOf(12));
    EXPECT_EQ(Shown(2)->font().pixelSize(), PixelsOf(15));
    EXPECT_EQ(Shown(3)->font().pixelSize(), PixelsOf(12));
    for (int i = 1; i <= 3; ++i) ExpectCentred(i);
}

TEST_F(CreditsTest, The482ndTickWrapsAndTheNextCycleStartsAtTwenty) {
    Tick(481);
    EXPECT_EQ(credits.Offset(), 9620);
    EXPECT_EQ(credits.Line(9).Top(), -185);  // not yet below -200
    EXPECT_EQ(Shown(9)->font().pixelSize(), PixelsOf(10));

    std::vector<int> heightsBefore;
    for (int i = 1; i <= CreditsWindow::kLineCount; ++i) {
        heightsBefore.push_back(credits.Line(i).Height());
    }

    Tick();
    EXPECT_EQ(credits.Text1().Text(), "0");
    for (int i = 1; i <= CreditsWindow::kLineCount; ++i) {
        // Moved below the panel by the height the line had, then set back to 12 points.
        EXPECT_EQ(credits.Line(i).Top(), H + heightsBefore[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(Shown(i)->font().pixelSize(), PixelsOf(12)) << "line " << i;
        ExpectCentred(i);
    }
    EXPECT_LT(heightsBefore.back(), credits.Line(9).Height());  // line 9 was at 10 points

    Tick();
    EXPECT_EQ(credits.Offset(), 20);
    EXPECT_EQ(credits.Line(1).Top(), PlacedTop(1, 20));
}

// The hidden box is not rewritten on every tick, yet it holds the offset whenever it is read,
// written or shown.
TEST_F(CreditsTest, OffsetBoxHoldsTheOffsetWhenReadWrittenOrShown) {
    credits.Timer1()->SetEnabled(false);  // only the test's ticks
    QLineEdit* box = Box();
    Tick(3);
    EXPECT_EQ(credits.Offset(), 60);
    EXPECT_EQ(credits.Text1().Text(), "60");
    EXPECT_EQ(box->text(), QStringLiteral("Text1")) << "the hidden box's widget was written";

    // Written from outside between ticks: the written value is the offset from then on.
    Tick(2);
    box->setText(QStringLiteral("1000"));
    EXPECT_EQ(credits.Offset(), 1000);
    Tick();
    EXPECT_EQ(credits.Offset(), 1020);
    EXPECT_EQ(credits.Line(1).Top(), PlacedTop(1, 1020));
    // Through the control too.
    credits.Text1().SetText("2000");
    Tick();
    EXPECT_EQ(credits.Offset(), 2020);
    credits.Text1().SetText("1020");
    EXPECT_EQ(credits.Offset(), 1020);

    // Shown without being asked for first: it shows the latest offset, and every tick after.
    Tick(2);
    box->setVisible(true);
    EXPECT_EQ(box->text(), QStringLiteral("1060"));
    EXPECT_EQ(box->displayText(), QStringLiteral("1060"));
    Tick();
    EXPECT_EQ(box->displayText(), QStringLiteral("1080"));
    EXPECT_EQ(credits.Offset(), 1080);
}

TEST_F(CreditsTest, ReopeningStartsAgainFromTheDesign) {
    Tick(200);
    credits.Close();
    credits.Show();
    EXPECT_EQ(credits.Offset(), 0);
    ExpectAllBelowThePanelAtDesignSize();
}

// The lines rise by scrolling the panel's pixels and painting only the strip uncovered: what
// the window holds after each painted tick is what drawing it afresh gives, through lines
// entering, growing and shrinking at the band limits, leaving the top, and the wrap. On an
// X11 display the panel shows itself from its first scroll on, and the screen's pixels are
// what the X server drew from what the panel sent it.
TEST_F(CreditsTest, ScrolledLinesShowWhatAFullRedrawShows) {
    QWidget* top = NativeWindow(credits);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    auto* panel = Native<PictureBoxWidget>(credits.Picture1());
    ASSERT_TRUE(panel);
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    // Only the test's ticks, from the start of a cycle.
    credits.Timer1()->SetEnabled(false);
    Box()->setText(QStringLiteral("0"));
    QCoreApplication::processEvents();
    ASSERT_EQ(test::ShownImage(top).size(), test::RedrawnImage(top).size());
    // One tick between paints, or two or three when the machine is busy.
    int ticks = 0;
    for (int round = 0; ticks < 490; ++round) {
        const int together = 1 + round % 3;
        for (int i = 0; i < together && ticks < 490; ++i, ++ticks) Tick();
        QCoreApplication::processEvents();  // paints what the ticks changed
        if (round == 1 && onX11) {
            ASSERT_TRUE(panel->PresentedDirectly());
            ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->PresentationShown(); }));
        }
        if (round % 5 != 0 && ticks < 480) continue;
        SCOPED_TRACE(ticks);
        ASSERT_EQ(test::ShownImage(top), test::RedrawnImage(top));
    }
    EXPECT_EQ(credits.Offset(), 160);  // wrapped once on the 482nd tick
}

// The program's own event loop, not only a test's processEvents, shows what the ticks
// changed before it waits for the next one.
TEST_F(CreditsTest, OneRoundOfTheEventLoopShowsWhatTheTicksChanged) {
    QWidget* top = NativeWindow(credits);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    credits.Timer1()->SetEnabled(false);
    auto oneRound = [] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    };
    Box()->setText(QStringLiteral("2000"));  // lines inside the panel
    Tick(3);
    oneRound();
    // On X11 the panel's own window comes up on the first scroll; the server exposes it when
    // it will, a busy machine later than one round.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* panel = Native<PictureBoxWidget>(credits.Picture1());
        ASSERT_TRUE(panel->PresentedDirectly());
        ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->PresentationShown(); }));
    }
    const QImage before = test::ShownImage(top);
    Tick(2);
    oneRound();
    const QImage after = test::ShownImage(top);
    EXPECT_NE(after, before) << "the lines did not move on the screen";
    EXPECT_EQ(after, test::RedrawnImage(top));
}

// A line given a click action takes clicks and shows the hand, so the panel is painted by Qt
// again: a panel that shows itself keeps its lines where Qt neither shows nor clicks them.
TEST_F(CreditsTest, AClickableLineIsShownAndClickedByQtAgain) {
    QWidget* top = NativeWindow(credits);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    auto* panel = Native<PictureBoxWidget>(credits.Picture1());
    credits.Timer1()->SetEnabled(false);
    Box()->setText(QStringLiteral("2000"));  // line 1 inside the panel
    Tick(3);
    QCoreApplication::processEvents();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        ASSERT_TRUE(panel->PresentedDirectly());
        EXPECT_FALSE(Shown(1)->isVisible());
    }

    int clicks = 0;
    credits.Line(1).OnClick([&clicks] { ++clicks; });
    EXPECT_FALSE(panel->PresentedDirectly());
    QLabel* line = Shown(1);
    EXPECT_EQ(line->parentWidget(), panel);
    EXPECT_TRUE(line->isVisible());
    QTest::mouseClick(line, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    Tick(2);
    ASSERT_TRUE(QTest::qWaitFor([top] { return test::ShownImage(top) == test::RedrawnImage(top); }));
}

// So does a control that takes clicks put into the panel later.
TEST_F(CreditsTest, AClickableControlPutIntoThePanelLaterIsShownByQt) {
    QWidget* top = NativeWindow(credits);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    auto* panel = Native<PictureBoxWidget>(credits.Picture1());
    credits.Timer1()->SetEnabled(false);
    Tick(200);
    QCoreApplication::processEvents();
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    EXPECT_EQ(panel->PresentedDirectly(), onX11);

    auto* spot = new HotSpot(panel, [] {});
    spot->setGeometry(10, 10, 40, 40);
    spot->show();
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->PresentedDirectly(); }));
    EXPECT_TRUE(spot->isVisible());
    EXPECT_TRUE(Shown(1)->isVisibleTo(panel));
}

// Line 1 is put at chosen tops through the offset box: first somewhere that gives it a known
// size, then exactly on a band limit (it keeps that size), then one twip past the limit.
struct BandCase {
    const char* name;
    int establishTop;  // 0: keep the design size
    double sizeBefore;
    int limitTop;
    int pastTop;
    double sizePast;
};

class CreditsBandTest : public CreditsTest, public ::testing::WithParamInterface<BandCase> {
protected:
    void PutFirstLineAt(int top) {
        Box()->setText(QString::number((H + 900 - top) - CreditsWindow::kStepTwips));
        Tick();
        ASSERT_EQ(credits.Line(1).Top(), top);
    }
};

TEST_P(CreditsBandTest, LimitsAreStrict) {
    const BandCase& c = GetParam();
    QLabel* line = Shown(1);
    if (c.establishTop != 0) PutFirstLineAt(c.establishTop);
    ASSERT_EQ(line->font().pixelSize(), PixelsOf(c.sizeBefore));

    PutFirstLineAt(c.limitTop);
    EXPECT_EQ(line->font().pixelSize(), PixelsOf(c.sizeBefore));

    PutFirstLineAt(c.pastTop);
    EXPECT_EQ(line->font().pixelSize(), PixelsOf(c.sizePast));
    ExpectCentred(1);
}

constexpr BandCase kBands[] = {
    {"Top15BandLimit", 0, 12, 2801, 2800, 15},
    {"Middle15To12Limit", 1868, 15, 1867, 1866, 12},
    {"Bottom12BandLimit", 2000, 15, 933, 934, 12},
    {"Top10BandLimit", 0, 12, 747, 746, 10},
};
INSTANTIATE_TEST_SUITE_P(Bands, CreditsBandTest, ::testing::ValuesIn(kBands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf
