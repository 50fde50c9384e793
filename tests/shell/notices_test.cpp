/*
 * Tests the ComingSoon and CheckInternet notices and the queued program-end check on the ShellTest
 * fixture. ComingSoon is a fixed tool window whose timer moves Label2 left as a marquee that wraps
 * at the window's outer width. CheckInternet is a frameless notice whose timer tick closes every
 * window and ends the program. The last test shows an end check queued for a window set destroyed
 * before the event loop runs does nothing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "platform/ui/design_fit.h"
#include "platform/ui_qt/fonts.h"
#include "shell/program_end.h"
#include "shell/shell_fixture.h"

namespace qf {
namespace {

using test::Names;
using test::ShellTest;

using ComingSoonTest = ShellTest;

TEST_F(ComingSoonTest, FixedToolWindowWithItsDesignLayout) {
    comingSoon.Show();
    QWidget* top = NativeWindow(comingSoon);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Pc Games"));
    EXPECT_EQ(top->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(top->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(top->frameGeometry().topLeft(), QPoint(184, 246));  // 2760, 3690 twips
    EXPECT_EQ(top->size(), QSize(292, 89));                       // 4380 x 1335
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(top->minimumSize(), top->maximumSize());

    const QLabel* label1 = Native<QLabel>(comingSoon.Label1());
    ASSERT_TRUE(label1);
    EXPECT_EQ(label1->text(), QStringLiteral("Coming Soon!"));
    // Label1 takes the application palette's highlight colour, so it follows whichever palette is
    // in use.
    EXPECT_EQ(label1->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(label1->font(), DesignFont(QStringLiteral("MS Sans Serif"), 24, true));
    const QLabel* label2 = Native<QLabel>(comingSoon.Label2());
    ASSERT_TRUE(label2);
    EXPECT_EQ(label2->text(),
              QStringLiteral(
                  "You Can See New Update In Fanspage Facebook  Quillfern Games Or Click Update"));
    EXPECT_EQ(label2->font(), SystemFont());
    EXPECT_EQ(comingSoon.Label2().Place(), (TwipRect{0, 1080, 10455, 255}));
    ASSERT_TRUE(comingSoon.Timer1());
    EXPECT_EQ(comingSoon.Timer1()->Interval(), 120);
    EXPECT_TRUE(comingSoon.Timer1()->Enabled());
}

TEST_F(ComingSoonTest, MarqueeMovesLeftAndReentersAtTheOuterWidth) {
    comingSoon.Show();
    const Label label = comingSoon.Label2();
    EXPECT_EQ(label.Left(), 0);
    comingSoon.Timer1()->Fire();
    EXPECT_EQ(label.Left(), -100);
    // Each tick subtracts 100 twips; at tick 104 Left is -10400 and -10400 + 10455 is still above
    // 0, so tick 105 steps to -10500 without wrapping.
    for (int tick = 2; tick <= 105; ++tick) comingSoon.Timer1()->Fire();
    EXPECT_EQ(label.Left(), -10500);
    comingSoon.Timer1()->Fire();  // -10500 + 10455 <= 0: wraps, then steps
    // The wrap puts the left edge at the outer width, and the same tick still subtracts 100.
    EXPECT_EQ(label.Left(), comingSoon.Peer()->OuterWidthTwips() - 100);
    EXPECT_EQ(label.Top(), 1080);
    // The native label follows the twip position through ToPixels.
    EXPECT_EQ(NativeWidget(label)->x(), ToPixels(label.Left()));
}

TEST_F(ComingSoonTest, OpeningAgainKeepsTheMarqueeWhereItIsReopeningStartsAfresh) {
    comingSoon.Show();
    for (int tick = 0; tick < 3; ++tick) comingSoon.Timer1()->Fire();
    // Show on an open window keeps the marquee at -300 after three ticks; only Close followed by
    // Show restarts it at 0.
    comingSoon.Show();
    EXPECT_EQ(comingSoon.Label2().Left(), -300);
    comingSoon.Close();
    comingSoon.Show();
    EXPECT_EQ(comingSoon.Label2().Left(), 0);
}

using CheckInternetTest = ShellTest;

TEST_F(CheckInternetTest, BorderlessNoticeWithItsTexts) {
    checkInternet.Show();
    QWidget* top = NativeWindow(checkInternet);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Connection Lost!"));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(top->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(top->geometry(), QRect(181, 225, 313, 69));
    QStringList texts;
    for (const QLabel* label : top->findChildren<QLabel*>()) texts << label->text();
    EXPECT_EQ(texts, (QStringList{"You Do Not Have An Internet Connection!",
                                  "Please Check Your Connection"}));
    // MS Sans Serif, at 12 points and at the system font's 8.25.
    EXPECT_EQ(Native<QLabel>(checkInternet.Label1())->font(),
              DesignFont(QStringLiteral("MS Sans Serif"), 12));
    EXPECT_EQ(Native<QLabel>(checkInternet.Label2())->font(), SystemFont());
    EXPECT_EQ(checkInternet.Label1().Place(), (TwipRect{120, 120, 5535, 855}));
    EXPECT_EQ(checkInternet.Label2().Place(), (TwipRect{1080, 600, 3855, 375}));
}

TEST_F(CheckInternetTest, TickClosesWindowsOpenedMeanwhileAndEndsTheProgram) {
    int ended = 0;
    EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
    // With the probe answering false, showing the start-up window opens CheckInternet at once.
    probe.answer = false;
    startup.Show();
    ASSERT_TRUE(checkInternet.IsOpen());
    startup.Timer1()->Fire();
    menu.Show();
    credits.Show();
    comingSoon.Show();
    Names closed;
    RecordDestruction(closed);

    // One tick closes every open window, including those opened after the notice.
    checkInternet.Timer1()->Fire();

    EXPECT_TRUE(windows.OpenWindows().empty());
    DeleteClosedWindows();
    // Newest first: the three windows opened after the notice, then the notice, then the start-up
    // window that opened it.
    EXPECT_EQ(closed,
              (Names{"ComingSoon", "Form1", "Quillfern", "CheckInternet", "frmSampleViewer"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

// The check for the program's end waits for the event loop; a window set gone by then
// ends nothing.
TEST(ProgramEnd, ACheckQueuedForAWindowSetThatHasGoneDoesNothing) {
    int ended = 0;
    {
        test::FakeServices services;
        WindowSet windows;
        test::StandInForm notice(windows, services, "CheckInternet", Form::Kind::Secondary);
        EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
        notice.Show();
        // Close queues the end check; leaving the scope then destroys the window set before the
        // event loop can run it.
        notice.Close();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0);
    DeleteClosedWindows();
}

}  // namespace
}  // namespace qf
