#pragma once
// The shell's real windows on one window set with fake services, plus stand-ins for the
// windows other parts of the program provide (catalog page 1, the updater).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTest>
#include <functional>

#include "platform/connectivity_probe.h"
#include "platform/form.h"
#include "platform/window_set.h"
#include "shell/check_internet.h"
#include "shell/coming_soon.h"
#include "shell/credits_window.h"
#include "shell/main_menu.h"
#include "shell/startup_window.h"
#include "support/fake_services.h"

namespace qf::test {

// Answers the probe as told and runs |during| while the caller waits for it.
class FakeProbe final : public ConnectivityProbe {
public:
    bool answer = true;
    int calls = 0;
    std::function<void()> during;

    bool Reachable(const QUrl&) override {
        ++calls;
        if (during) during();
        return answer;
    }
};

// A window of another part of the program, reduced to its name and kind.
class StandInForm final : public Form {
public:
    using Form::Form;

protected:
    void CreateControls(QWidget&) override {}
};

// Lets deferred deletions of closed windows' controls happen now.
inline void DeleteClosedControls() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

class ShellTest : public ::testing::Test {
protected:
    ShellTest() { services.probe = &probe; }
    ~ShellTest() override {
        windows.CloseAllWindows();
        DeleteClosedControls();
    }

    // Opens the start-up window and runs its hand-over once: the main menu in front, the
    // start-up window hidden behind it.
    void StartAndHandOver() {
        startup.Show();
        ASSERT_TRUE(startup.Timer1());
        startup.Timer1()->Fire();
        ASSERT_TRUE(menu.IsOpen());
    }

    // Names of the windows in the order their controls are destroyed.
    void RecordDestruction(QStringList& order) {
        for (Form* form : windows.OpenWindows()) {
            const QString name = form->Name();
            QObject::connect(form->Widget(), &QObject::destroyed,
                             [&order, name] { order << name; });
        }
    }

    QStringList OpenNames() const {
        QStringList names;
        for (const Form* form : windows.OpenWindows()) names << form->Name();
        return names;
    }

    FakeServices services;
    FakeProbe probe;
    WindowSet windows;
    FrmSampleViewer startup{windows, services};
    MainMenu menu{windows, services};
    ComingSoon comingSoon{windows, services};
    CheckInternet checkInternet{windows, services};
    CreditsWindow credits{windows, services};
    StandInForm page1{windows, services, QStringLiteral("GameAndroid"), Form::Kind::FullScreen};
    StandInForm updater{windows, services, QStringLiteral("UpdateProgram"), Form::Kind::Secondary};
};

}  // namespace qf::test
