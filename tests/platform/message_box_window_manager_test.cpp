// The real message box on a real X server under a real window manager (see
// tests/e2e/message_box_under_window_manager.sh, which starts both): the box stays above the
// full screen it blocks, comes back after the window manager minimised it, and the window
// manager's close request answers OK. Elsewhere (Qt's offscreen platform) these cases skip.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <memory>

#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/window_set.h"
#include "support/fake_services.h"
#include "support/message_box_player.h"
#include "support/window_test_helpers.h"

namespace qf {
namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The window manager's stacking order of the program's windows, bottom first.
QList<quint64> Stacking() {
    QList<quint64> ids;
    const QString line = RunTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(line); it.hasNext();) ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

bool Viewable(const QWidget& window);

// Whether |window| is on the screen in front of every other window of the program, waiting a
// while for the window manager and the program to settle (the machine may be busy).
bool OnTop(const QWidget& window) {
    const auto check = [&] {
        const QList<quint64> ids = Stacking();
        return !ids.isEmpty() && ids.last() == window.winId() && Viewable(window);
    };
    const bool top = QTest::qWaitFor(check, 10000);
    if (!top) {
        const QList<quint64> ids = Stacking();
        QStringList names;
        for (quint64 id : ids) names << QString::number(id, 16);
        ADD_FAILURE() << "stacking, bottom first: " << names.join(u' ').toStdString() << "; the box: "
                      << QString::number(window.winId(), 16).toStdString();
    }
    return top;
}

bool Viewable(const QWidget& window) {
    return RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.winId())})
        .contains(QStringLiteral("IsViewable"));
}

void Xdotool(const QStringList& arguments) {
    RunTool(QStringLiteral("xdotool"), arguments);
    QTest::qWait(400);  // the window manager and the program answer
}

class MessageBoxUnderWindowManager : public ::testing::Test {
protected:
    test::FakeServices services;
    WindowSet windows;
    test::StandInForm page{windows, services, "Page", Form::Kind::FullScreen};
    test::StandInForm dialog{windows, services, "Dialog", Form::Kind::Secondary};

    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb" || qEnvironmentVariableIsEmpty("QUILLFERN_WINDOW_MANAGER")) {
            GTEST_SKIP() << "needs an X server with a window manager (message_box_under_window_manager.sh)";
        }
        page.Show();
        dialog.Show();
        NativeWindow(dialog)->resize(300, 150);
        // Under a window manager on a busy machine, a window can take longer than Qt's
        // default 5 s to be framed, mapped and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWindow(dialog), 30000)) << "the dialog was not exposed within 30 s";
        QTest::qWait(400);
    }
    void TearDown() override {
        windows.CloseAllWindows();
        test::DeleteClosedControls();
    }

    // Runs the box as the program does; |player| runs once the window manager has it.
    static void Answer(QMessageBox& box, const std::function<void(QMessageBox&)>& player) {
        test::RunMessageBoxWithPlayer(box, player, 400, 20000);
    }
};

// Counts the times the window manager minimised a window. The program brings a minimised box
// back at once; on a busy machine the window may already be shown again by the time the change
// is delivered, so a change out of the minimised state counts too.
class MinimiseCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange) return false;
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (static_cast<QWidget*>(watched)->isMinimized() || (change->oldState() & Qt::WindowMinimized)) ++count;
        return false;
    }
};

TEST_F(MessageBoxUnderWindowManager, StaysAboveTheFullScreenAndComesBackFromMinimised) {
    std::unique_ptr<QMessageBox> box(BuildMessageBox(NativeWindow(dialog), QStringLiteral("Download complete."), vbOKOnly));
    MinimiseCounter minimised;
    box->installEventFilter(&minimised);
    bool topWhenShown = false, topAfterPageClick = false, backAfterMinimise = false, topAgain = false;
    const QStringList clickOnPage = {QStringLiteral("mousemove"), QStringLiteral("1300"), QStringLiteral("700"),
                                     QStringLiteral("click"), QStringLiteral("1")};
    Answer(*box, [&](QMessageBox& shown) {
        topWhenShown = OnTop(shown);
        // A click on the full screen, away from the dialog and the box.
        Xdotool(clickOnPage);
        topAfterPageClick = OnTop(shown);
        Xdotool({QStringLiteral("windowminimize"), QString::number(shown.winId())});
        // On a busy machine the window manager's minimise can reach the program later than the
        // pause above: it is waited for (its count is checked below, and OnTop waits for the
        // box to be back in front).
        (void)QTest::qWaitFor([&] { return minimised.count >= 1; }, 20000);
        backAfterMinimise = OnTop(shown) && Viewable(*NativeWindow(dialog));
        Xdotool(clickOnPage);
        topAgain = OnTop(shown);
        Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    });
    EXPECT_TRUE(topWhenShown);
    EXPECT_TRUE(topAfterPageClick);
    ASSERT_GE(minimised.count, 1) << "the window manager did not minimise the box";
    EXPECT_TRUE(backAfterMinimise);
    EXPECT_TRUE(topAgain);
    EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Ok)) << "Escape did not answer OK";
}

TEST_F(MessageBoxUnderWindowManager, CloseRequestAnswersOkOnAHelpBox) {
    std::unique_ptr<QMessageBox> box(
        BuildMessageBox(NativeWindow(dialog), QStringLiteral("Feature"), vbOKOnly | vbMsgBoxHelpButton));
    Answer(*box, [](QMessageBox&) {
        Xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});  // openbox's Close
    });
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Ok));
}

}  // namespace
}  // namespace qf
