/*
 * Exercises how a WindowSet opens, shows and closes its forms. JournalForm appends its create,
 * load and close steps to one journal shared by the fixture's forms, so each test can check the
 * order of those steps after Show, Hide, Close, Navigate or CloseAllWindows. Forms are fixture
 * members, so their plain fields outlive a close while their controls are made again on each
 * opening. The full-screen tests check two cases: a replaced screen's native window stays, deaf to
 * clicks, until the new screen paints; with no new screen it goes at once.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/form.h"
#include "platform/window_set.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/win32/handle_table.h"
#include "support/fake_services.h"
#include "support/window_test_helpers.h"

namespace qf {
namespace {

// A window that records its life: openings, load steps and closes, into a shared journal.
class JournalForm : public Form {
public:
    using Journal = std::vector<std::string>;
    JournalForm(WindowSet& windows, Services& services, const std::string& name, Journal& journal,
                Kind kind = Kind::Secondary)
        : Form(windows, services, name, kind), journal_(journal) {}

    int fieldOutsideControls = 0;  // survives closing
    bool refuseClose = false;
    std::function<void()> onLoad;
    Label label;
    CommandButton button;
    int pressed = 0;

protected:
    // Runs on each opening, not once per object: a reopened form gets a fresh label captioned
    // design, and the journal gets another create entry.
    void CreateControls() override {
        label = AddLabel("Label1");
        label.SetCaption("design");
        button = AddCommandButton("Command1");
        button.Move(120, 120, 1215, 375);
        button.SetCaption("old");
        // Counts into pressed, which the full-screen test uses to show that a closed screen's
        // leftover button takes no click.
        button.OnClick([this] { ++pressed; });
        journal_.push_back("create " + Name());
    }
    // onLoad lets a test act from inside the load step, as
    // HandlerThatClosesItsOwnWindowSeesItClosed does.
    void Load() override {
        journal_.push_back("load " + Name());
        if (onLoad) onLoad();
    }
    // Every close attempt is journalled, refused or not; returning false keeps the form open and
    // stops the closing loop that asked.
    bool QueryClose() override {
        journal_.push_back("close " + Name());
        return !refuseClose;
    }

private:
    Journal& journal_;
};

// Member order matters: services and windows are built before the forms that hold references to
// them, and destroyed after them.
class WindowSetTest : public ::testing::Test {
protected:
    test::FakeServices services;
    WindowSet windows;
    JournalForm::Journal journal;
    JournalForm a{windows, services, "A", journal};
    JournalForm b{windows, services, "B", journal};
    JournalForm c{windows, services, "C", journal};
    JournalForm page{windows, services, "Page", journal, Form::Kind::FullScreen};
};

TEST_F(WindowSetTest, CloseAllClosesMostRecentFirstHiddenIncludedAndEmpties) {
    int emptied = 0;
    windows.OnEmptied([&] { ++emptied; });
    a.Show();
    a.Hide();  // hidden, still open
    b.Show();
    c.Show();
    // Drops the create and load entries so only the close order is compared.
    journal.clear();

    windows.CloseAllWindows();

    // C, B, A is the reverse of opening order, and the hidden A is closed too.
    EXPECT_EQ(journal, (JournalForm::Journal{"close C", "close B", "close A"}));
    EXPECT_TRUE(windows.OpenWindows().empty());
    // OnEmptied fires once for the whole close, not once per window.
    EXPECT_EQ(emptied, 1);
}

TEST_F(WindowSetTest, OpeningAnOpenWindowOnlyShowsIt) {
    a.Show();
    a.label.SetCaption("changed");
    a.Hide();
    a.Show();
    EXPECT_TRUE(a.IsVisible());
    EXPECT_EQ(a.label.Caption(), "changed");
    // The second Show adds no create or load entry: an open form is only shown again, so the
    // changed caption stays.
    EXPECT_EQ(journal, (JournalForm::Journal{"create A", "load A"}));
    EXPECT_EQ(windows.OpenWindows().size(), 1u);
}

TEST_F(WindowSetTest, ReopeningCreatesControlsAfreshButKeepsFields) {
    a.Show();
    a.fieldOutsideControls = 7;
    a.label.SetCaption("changed");
    const Label firstLabel = a.label;
    const auto firstHandle = a.Handle();
    ASSERT_TRUE(a.Close());
    EXPECT_FALSE(win32::IsWindow(firstHandle));
    a.Show();
    EXPECT_EQ(a.label.Caption(), "design");
    // The handle of the first opening stays dead: it never reaches the new label.
    EXPECT_FALSE(firstLabel);
    EXPECT_EQ(firstLabel.Caption(), "");
    EXPECT_EQ(a.fieldOutsideControls, 7);
    EXPECT_TRUE(win32::IsWindow(a.Handle()));
    EXPECT_NE(a.Handle(), firstHandle);
}

TEST_F(WindowSetTest, RefusedCloseStopsTheLoopAndNavigationStillOpensTarget) {
    a.Show();
    b.Show();
    c.Show();
    b.refuseClose = true;
    journal.clear();

    // Windows close newest first before Page opens; B refuses, so A is never asked. Only the first
    // two entries are compared because Page's own create and load follow them.
    windows.Navigate("Page");

    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(JournalForm::Journal(journal.begin(), journal.begin() + 2),
              (JournalForm::Journal{"close C", "close B"}));
    EXPECT_TRUE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    EXPECT_FALSE(c.IsOpen());
    EXPECT_TRUE(page.IsOpen());
}

TEST_F(WindowSetTest, NavigationToAnUnknownWindowClosesNothing) {
    a.Show();
    b.Show();
    // Closes nothing, so the target is looked up before any window is asked to close.
    EXPECT_FALSE(windows.Navigate("NoSuchPage"));
    EXPECT_EQ(windows.OpenWindows().size(), 2u);
}

TEST_F(WindowSetTest, HandlerThatClosesItsOwnWindowSeesItClosed) {
    a.Show();
    b.onLoad = [&] {
        // Taken before Navigate so that StillOpen can be asked after the form has closed under its
        // own handler.
        const Form::Opening opening = b.CurrentOpening();
        windows.Navigate("Page");  // closes b while its own load step runs
        EXPECT_FALSE(opening.StillOpen());
    };
    b.Show();
    // Navigating from inside b's load step closed both a and b; only page is left.
    EXPECT_FALSE(b.IsOpen());
    EXPECT_FALSE(a.IsOpen());
    ASSERT_EQ(windows.OpenWindows().size(), 1u);
    EXPECT_EQ(windows.OpenWindows().front(), &page);
}

// Waits, with a bound, until the widget has been deleted.
bool DeletedWithin(const QPointer<QWidget>& widget, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (widget && clock.elapsed() < ms) {
        QTest::qWait(5);
        test::DeleteClosedControls();
    }
    return !widget;
}

TEST_F(WindowSetTest, MovingBetweenFullScreensKeepsTheOldOneUntilTheNewHasPainted) {
    JournalForm other{windows, services, "Other", journal, Form::Kind::FullScreen};
    page.Show();
    QPointer<QWidget> old = NativeWindow(page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(old));
    QPointer<QPushButton> button = Native<QPushButton>(page.button);
    ASSERT_TRUE(button);

    QElapsedTimer clock;
    clock.start();
    windows.Navigate("Other");
    EXPECT_FALSE(page.IsOpen());
    ASSERT_TRUE(other.IsVisible());
    // Deleting closed controls right after navigating must not take the old screen yet, because
    // the new one has not painted.
    test::DeleteClosedControls();
    ASSERT_TRUE(old) << "the old screen went before the new one painted";
    EXPECT_TRUE(old->isVisible());
    // It is closed: what is still on the screen takes no click.
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(page.pressed, 0);

    // The 10 s bound lets a stuck delete fail rather than hang; the 4 s check below tells a
    // paint-driven delete from the timer.
    EXPECT_TRUE(DeletedWithin(old, 10000));
    // Gone on the new screen's paint, not on the last-resort timer.
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(other.IsVisible());
}

TEST_F(WindowSetTest, WithoutANewFullScreenNothingOfTheOldStays) {
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"close all", [this] { windows.CloseAllWindows(); }},
        {"move to a secondary window", [this] { windows.Navigate("A"); }},
        {"close the screen alone", [this] { page.Close(); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        // Each ending starts from a fresh Show; the CloseAllWindows at the end of the turn resets
        // the set for the next one.
        page.Show();
        QPointer<QWidget> old = NativeWindow(page);
        end();
        test::DeleteClosedControls();
        // With no new full screen to wait for, the old native window goes on the first
        // DeleteClosedControls.
        EXPECT_FALSE(old);
        windows.CloseAllWindows();
    }
}

TEST_F(WindowSetTest, TimersStopWhenTheirWindowCloses) {
    class TimedForm : public Form {
    public:
        using Form::Form;
        WindowTimer* timer = nullptr;
        int ticks = 0;

    protected:
        void CreateControls() override {
            // The returned reference is kept as a pointer so the test can read the timer after its
            // form has closed.
            timer = &AddTimer(1, [this] { ++ticks; });
        }
    };
    TimedForm timed(windows, services, "Timed", Form::Kind::Secondary);
    timed.Show();
    WindowTimer* timer = timed.timer;
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1);
    timed.Close();
    EXPECT_FALSE(timer->Enabled());
    const int ticks = timed.ticks;
    // A 1 ms timer still running would tick many times in 50 ms, so an unchanged count shows it
    // stopped.
    QTest::qWait(50);
    EXPECT_EQ(timed.ticks, ticks);
}

}  // namespace
}  // namespace qf
