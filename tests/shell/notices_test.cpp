#include <gtest/gtest.h>

#include <QApplication>

#include "platform/fonts.h"
#include "platform/units.h"
#include "shell/program_end.h"
#include "shell/shell_fixture.h"

namespace qf {
namespace {

using test::ShellTest;

using ComingSoonTest = ShellTest;

TEST_F(ComingSoonTest, FixedToolWindowWithItsDesignLayout) {
    comingSoon.Show();
    QWidget* top = comingSoon.Widget();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Pc Games"));
    EXPECT_EQ(top->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(top->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(top->frameGeometry().topLeft(), QPoint(184, 246));  // 2760, 3690 twips
    EXPECT_EQ(top->size(), QSize(292, 89));                       // 4380 x 1335
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    EXPECT_EQ(comingSoon.Label2()->text(),
              QStringLiteral(
                  "You Can See New Update In Fanspage Facebook  Quillfern Games Or Click Update"));
    EXPECT_EQ(comingSoon.Timer1()->Interval(), 120);
    EXPECT_TRUE(comingSoon.Timer1()->Enabled());
}

TEST_F(ComingSoonTest, MarqueeMovesLeftAndReentersAtTheOuterWidth) {
    comingSoon.Show();
    QLabel* label = comingSoon.Label2();
    EXPECT_EQ(LeftTwips(label), 0);
    comingSoon.Timer1()->Fire();
    EXPECT_EQ(LeftTwips(label), -100);
    for (int tick = 2; tick <= 105; ++tick) comingSoon.Timer1()->Fire();
    EXPECT_EQ(LeftTwips(label), -10500);
    comingSoon.Timer1()->Fire();  // -10500 + 10455 <= 0: wraps, then steps
    EXPECT_EQ(LeftTwips(label), OuterWidthTwips(comingSoon.Widget()) - 100);
    EXPECT_EQ(TopTwips(label), 1080);
}

TEST_F(ComingSoonTest, OpeningAgainKeepsTheMarqueeWhereItIsReopeningStartsAfresh) {
    comingSoon.Show();
    for (int tick = 0; tick < 3; ++tick) comingSoon.Timer1()->Fire();
    comingSoon.Show();
    EXPECT_EQ(LeftTwips(comingSoon.Label2()), -300);
    comingSoon.Close();
    comingSoon.Show();
    EXPECT_EQ(LeftTwips(comingSoon.Label2()), 0);
}

using CheckInternetTest = ShellTest;

TEST_F(CheckInternetTest, BorderlessNoticeWithItsTexts) {
    checkInternet.Show();
    QWidget* top = checkInternet.Widget();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Connection Lost!"));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(top->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(top->geometry(), QRect(181, 225, 313, 69));
    QStringList texts;
    for (const QLabel* label : top->findChildren<QLabel*>()) texts << label->text();
    EXPECT_EQ(texts, (QStringList{"You Do Not Have An Internet Connection!",
                                  "Please Check Your Connection"}));
}

TEST_F(CheckInternetTest, TickClosesWindowsOpenedMeanwhileAndEndsTheProgram) {
    int ended = 0;
    EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
    probe.answer = false;
    startup.Show();
    ASSERT_TRUE(checkInternet.IsOpen());
    startup.Timer1()->Fire();
    menu.Show();
    credits.Show();
    comingSoon.Show();
    QStringList closed;
    RecordDestruction(closed);

    checkInternet.Timer1()->Fire();

    EXPECT_TRUE(windows.OpenWindows().empty());
    test::DeleteClosedControls();
    EXPECT_EQ(closed, (QStringList{"ComingSoon", "Form1", "Quillfern", "CheckInternet",
                                   "frmSampleViewer"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace qf
