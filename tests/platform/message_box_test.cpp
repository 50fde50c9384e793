// The real message boxes, driven while they wait for an answer: every way of dismissing a box
// answers OK, Help never closes one, and a box stays where the player can answer it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/window_set.h"
#include "support/fake_services.h"
#include "support/message_box_player.h"
#include "support/window_test_helpers.h"

namespace qf {
namespace {

// Runs the box with the player and leaves the helper's remaining arguments at their defaults, for
// tests that check the box afterwards rather than the returned answer.
void RunWithPlayer(QMessageBox& box, const std::function<void(QMessageBox&)>& player) {
    test::RunMessageBoxWithPlayer(box, player);
}

// Sent to the box's QWindow rather than the widget. Players call it while the box is shown, when
// windowHandle() has a native window.
void RequestClose(QMessageBox& box) {
    // The window system's close request (close box, Alt+F4) reaches the widget through its
    // native window, as a spontaneous close.
    QCloseEvent close;
    QCoreApplication::sendEvent(box.windowHandle(), &close);
}

struct DismissCase {
    const char* name;
    std::function<void(QMessageBox&)> player;
};

// Four styles by five dismissals make twenty boxes. Each must end hidden, with OK as both the
// clicked button and the result, Escape and the close request included.
TEST(MessageBox, EveryWayOfDismissingEveryStyleAnswersOk) {
    const int styles[] = {vbOKOnly, vbOKOnly | vbInformation, vbOKOnly | vbMsgBoxHelpButton,
                          vbOKOnly | vbCritical};
    const DismissCase cases[] = {
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"close request", RequestClose},
        {"Return", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Tab, Return",
         [](QMessageBox&) {
             // Keys go to whatever widget holds the focus, as a real keypress would, so the Tab
             // really moves the focus before Return lands.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
        {"Space", [](QMessageBox&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
    };
    for (const int style : styles) {
        for (const DismissCase& dismiss : cases) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << dismiss.name);
            std::unique_ptr<QMessageBox> box(BuildMessageBox(nullptr, QStringLiteral("Prompt"), style));
            RunWithPlayer(*box, [&](QMessageBox& shown) {
                // Activating the shown box first puts the keyboard focus inside it, where the keys
                // below must arrive.
                QApplication::setActiveWindow(&shown);
                dismiss.player(shown);
            });
            EXPECT_FALSE(box->isVisible());
            EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Ok));
            EXPECT_EQ(box->result(), QMessageBox::Ok);
        }
    }
}

// Each style gives its icon, the application's title and the prompt; only vbMsgBoxHelpButton adds
// a Help button beside OK.
TEST(MessageBox, StylesShowTheirIconButtonsAndCaption) {
    struct {
        int style;
        QMessageBox::Icon icon;
        bool help;
    } const cases[] = {
        {vbOKOnly, QMessageBox::NoIcon, false},
        {vbOKOnly | vbInformation, QMessageBox::Information, false},
        {vbOKOnly | vbMsgBoxHelpButton, QMessageBox::NoIcon, true},
        {vbOKOnly | vbCritical, QMessageBox::Critical, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        std::unique_ptr<QMessageBox> box(BuildMessageBox(nullptr, QStringLiteral("Prompt"), c.style));
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(kAppTitle));
        EXPECT_EQ(box->text(), QStringLiteral("Prompt"));
        EXPECT_EQ(box->icon(), c.icon);
        // One button, or two when Help is added to OK.
        EXPECT_EQ(box->buttons().size(), c.help ? 2 : 1);
        EXPECT_EQ(box->button(QMessageBox::Help) != nullptr, c.help);
    }
}

// Boxes that ask: Return takes the first answer, Escape and a close request the second; a
// click answers what the button says. A choice box answers the index of the choice, -1 for
// Cancel.
struct AnswerCase {
    const char* name;
    int style;  // -1: a choice box of two choices
    std::function<void(QMessageBox&)> player;
    int expected;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxAnswer : public testing::TestWithParam<AnswerCase> {};

// Compares button text with every '&' removed, so a label matches wherever its mnemonic marker
// sits. Gives null when no button matches.
QAbstractButton* ButtonLabelled(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text().remove(u'&') == text) return button;
    return nullptr;
}

// The captured pointer is kept until the player runs, so callers pass string literals. A failed
// ASSERT returns from the lambda without clicking.
std::function<void(QMessageBox&)> Press(const char* text) {
    return [text](QMessageBox& box) {
        QAbstractButton* button = ButtonLabelled(box, QString::fromLatin1(text));
        ASSERT_NE(button, nullptr) << text;
        button->click();
    };
}

void PressReturn(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }
void PressEscape(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }

TEST_P(MessageBoxAnswer, AnswersWhatWasPressed) {
    const AnswerCase& c = GetParam();
    // A negative style selects a choice box of Phone A and Phone B, run with RunChoiceBox instead
    // of RunMessageBox.
    const bool choice = c.style < 0;
    std::unique_ptr<QMessageBox> box(
        choice ? BuildChoiceBox(nullptr, QStringLiteral("Which?"), {QStringLiteral("Phone A"), QStringLiteral("Phone B")})
               : BuildMessageBox(nullptr, QStringLiteral("Sure?"), c.style));
    EXPECT_EQ(box->windowTitle(), QString::fromLatin1(kAppTitle));
    const int answer = test::RunMessageBoxWithPlayer(
        *box,
        [&](QMessageBox& shown) {
            QApplication::setActiveWindow(&shown);
            c.player(shown);
        },
        0, 5000, choice ? RunChoiceBox : RunMessageBox);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(answer, c.expected);
}

// Return answers the first button (vbYes, vbRetry, vbOK, choice 0). Escape and a close request
// answer the second button, or -1 for a choice box. The choice box's Cancel is a third button
// beyond its two choices and also answers -1.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxAnswer,
    testing::Values(AnswerCase{"yes_no_return", vbYesNo | vbQuestion, PressReturn, vbYes},
                    AnswerCase{"yes_no_escape", vbYesNo | vbQuestion, PressEscape, vbNo},
                    AnswerCase{"yes_no_close", vbYesNo, RequestClose, vbNo},
                    AnswerCase{"yes_no_click_no", vbYesNo, Press("No"), vbNo},
                    AnswerCase{"retry_cancel_return", vbRetryCancel | vbExclamation, PressReturn, vbRetry},
                    AnswerCase{"retry_cancel_escape", vbRetryCancel, PressEscape, vbCancel},
                    AnswerCase{"retry_cancel_click_cancel", vbRetryCancel, Press("Cancel"), vbCancel},
                    AnswerCase{"ok_cancel_return", vbOKCancel, PressReturn, vbOK},
                    AnswerCase{"choice_return", -1, PressReturn, 0},
                    AnswerCase{"choice_click_second", -1, Press("Phone B"), 1},
                    AnswerCase{"choice_escape", -1, PressEscape, -1},
                    AnswerCase{"choice_close", -1, RequestClose, -1},
                    AnswerCase{"choice_click_cancel", -1, Press("Cancel"), -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The icon is drawn at the resolution of the box's screen, not enlarged from a 32-pixel
// picture. CTest runs this case once more at a device-pixel ratio of 2.
TEST(MessageBox, IconsAreDrawnAtTheScreensResolution) {
    // vbExclamation maps to Qt's Warning icon; the other two keep their names.
    const std::pair<int, QMessageBox::Icon> cases[] = {{vbInformation, QMessageBox::Information},
                                                       {vbExclamation, QMessageBox::Warning},
                                                       {vbCritical, QMessageBox::Critical}};
    for (const auto& [style, kind] : cases) {
        SCOPED_TRACE(style);
        std::unique_ptr<QMessageBox> box(BuildMessageBox(nullptr, QStringLiteral("Prompt"), style));
        box->show();
        // Waiting until the box is exposed, then letting events run, puts it on its screen, so
        // devicePixelRatioF() reads that screen's ratio.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        QCoreApplication::processEvents();
        const qreal ratio = box->devicePixelRatioF();
        const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
        const QPixmap icon = box->iconPixmap();
        EXPECT_EQ(box->icon(), kind);
        EXPECT_DOUBLE_EQ(icon.devicePixelRatio(), ratio);
        // The pixmap holds the style's icon size times the ratio in pixels, e.g. a metric of 32 at
        // ratio 2 gives 64 × 64 pixels.
        EXPECT_EQ(icon.width(), qRound(size * ratio));
        EXPECT_EQ(icon.height(), qRound(size * ratio));
        // A drawn icon: transparent corners around an opaque middle.
        const QImage image = icon.toImage();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2 + 2)), 255);
        box->hide();
    }
}

// Help is pressed both by a mouse click and by click(). The box must still be visible 50 ms later,
// four Tabs must never put the focus on Help, and the final Return must answer OK.
TEST(MessageBox, HelpNeitherClosesTheBoxNorTakesTheFocus) {
    std::unique_ptr<QMessageBox> box(
        BuildMessageBox(nullptr, QStringLiteral("Feature"), vbOKOnly | vbMsgBoxHelpButton));
    bool openAfterHelp = false;
    bool helpEverFocused = false;
    RunWithPlayer(*box, [&](QMessageBox& shown) {
        QApplication::setActiveWindow(&shown);
        QAbstractButton* help = shown.button(QMessageBox::Help);
        QTest::mouseClick(help, Qt::LeftButton);
        help->click();
        QTest::qWait(50);
        openAfterHelp = shown.isVisible();
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            helpEverFocused = helpEverFocused || help->hasFocus();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(openAfterHelp);
    EXPECT_FALSE(helpEverFocused);
    EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Ok));
}

// With a hidden owner the box takes the active window as parent; once the owner is shown, it takes
// the owner itself.
TEST(MessageBox, OwnedByTheActiveWindowWhenItsOwnerIsHidden) {
    QWidget owner;
    QWidget active;
    active.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&active));
    QApplication::setActiveWindow(&active);
    std::unique_ptr<QMessageBox> hiddenOwner(BuildMessageBox(&owner, QStringLiteral("x"), vbOKOnly));
    EXPECT_EQ(hiddenOwner->parentWidget(), &active);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    std::unique_ptr<QMessageBox> shownOwner(BuildMessageBox(&owner, QStringLiteral("x"), vbOKOnly));
    EXPECT_EQ(shownOwner->parentWidget(), &owner);
}

// A full screen of the program with a secondary window on it that owns the box.
class ModalBoxKeeping : public ::testing::Test {
protected:
    test::FakeServices services;
    WindowSet windows;
    test::StandInForm page{windows, services, "Page", Form::Kind::FullScreen};
    test::StandInForm dialog{windows, services, "Dialog", Form::Kind::Secondary};
    // Not shown in SetUp; one test shows it while a box waits.
    test::StandInForm later{windows, services, "Later", Form::Kind::Secondary};

    void SetUp() override {
        page.Show();
        dialog.Show();
        // Boxes here take the dialog's native window as owner, so that window must be on screen
        // before any test builds one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWindow(dialog)));
    }
    void TearDown() override {
        // Closes every form, then disposes of the closed controls, before the next test builds its
        // own.
        windows.CloseAllWindows();
        test::DeleteClosedControls();
    }
};

TEST_F(ModalBoxKeeping, MinimisedBoxAndOwnerComeBackAndAClickOnTheFullScreenFindsTheBox) {
    std::unique_ptr<QMessageBox> box(BuildMessageBox(NativeWindow(dialog), QStringLiteral("Download complete."), vbOKOnly));
    ASSERT_EQ(box->parentWidget(), NativeWindow(dialog));
    bool restored = false, activeAfterClick = false;
    RunWithPlayer(*box, [&](QMessageBox& shown) {
        shown.showMinimized();
        NativeWindow(dialog)->showMinimized();
        // Nothing in the player restores the two windows; the test waits up to 1000 ms for both to
        // be back and for the box to be visible.
        restored = QTest::qWaitFor([&] { return !shown.isMinimized() && !NativeWindow(dialog)->isMinimized(); }, 1000) &&
                   shown.isVisible();
        // What a click on the page does: the window system gives the page the focus.
        NativeWindow(page)->windowHandle()->requestActivate();
        // Activating the page must end with the focus on the box, within a second.
        activeAfterClick = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == shown.windowHandle(); }, 1000);
        // Escape ends the wait and, as in every style, answers OK.
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    EXPECT_TRUE(restored);
    EXPECT_TRUE(activeAfterClick);
    EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Ok));
}

TEST_F(ModalBoxKeeping, WindowOpenedWhileTheBoxWaitsDoesNotTakeItsPlace) {
    std::unique_ptr<QMessageBox> box(BuildMessageBox(NativeWindow(dialog), QStringLiteral("Download failed: x."), vbOKOnly));
    bool boxActive = false;
    RunWithPlayer(*box, [&](QMessageBox& shown) {
        later.Show();  // e.g. a window opened by a timer; it raises and activates itself
        QTest::qWait(50);
        // The new window must not keep the focus: within a second the focus has to be back on the
        // waiting box.
        boxActive = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == shown.windowHandle(); }, 1000);
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    EXPECT_TRUE(boxActive);
}

TEST_F(ModalBoxKeeping, InnerBoxKeepsTheFrontWhileTheOuterOneWaits) {
    std::unique_ptr<QMessageBox> outer(BuildMessageBox(NativeWindow(dialog), QStringLiteral("outer"), vbOKOnly));
    bool innerActive = false;
    RunWithPlayer(*outer, [&](QMessageBox& shownOuter) {
        // The inner box is owned by the full-screen page while the outer one, owned by the dialog,
        // still waits.
        std::unique_ptr<QMessageBox> inner(BuildMessageBox(NativeWindow(page), QStringLiteral("inner"), vbOKOnly));
        RunWithPlayer(*inner, [&](QMessageBox& shownInner) {
            // Activating the page, owner of the inner box, must still leave the focus on the inner
            // box rather than on the page.
            NativeWindow(page)->windowHandle()->requestActivate();
            QTest::qWait(50);
            innerActive = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == shownInner.windowHandle(); }, 1000);
            QTest::keyClick(&shownInner, Qt::Key_Escape);
        });
        // The outer box is dismissed only after the inner run returns, so the runs end innermost
        // first.
        QTest::keyClick(&shownOuter, Qt::Key_Escape);
    });
    EXPECT_TRUE(innerActive);
    EXPECT_EQ(outer->clickedButton(), outer->button(QMessageBox::Ok));
}

}  // namespace
}  // namespace qf
