#pragma once
// The shell's real windows on one window set with fake services, plus stand-ins for the
// windows other parts of the program provide (catalog page 1, the updater).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/connectivity_probe.h"
#include "platform/form.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/window_set.h"
#include "shell/check_internet.h"
#include "shell/coming_soon.h"
#include "shell/credits_window.h"
#include "shell/main_menu.h"
#include "shell/startup_window.h"
#include "support/fake_services.h"
#include "support/window_test_helpers.h"

namespace qf::test {

using Names = std::vector<std::string>;

// Answers the probe as told and runs |during| while the caller waits for it.
class FakeProbe final : public ConnectivityProbe {
public:
    bool answer = true;
    int calls = 0;
    std::function<void()> during;

    bool Reachable(const std::string&) override {
        ++calls;
        if (during) during();
        return answer;
    }
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest() { services.probe = &probe; }
    ~ShellTest() override {
        windows.CloseAllWindows();
        DeleteClosedWindows();
    }

    // Opens the start-up window and runs its hand-over once: the main menu in front, the
    // start-up window hidden behind it.
    void StartAndHandOver() {
        startup.Show();
        ASSERT_TRUE(startup.Timer1());
        startup.Timer1()->Fire();
        ASSERT_TRUE(menu.IsOpen());
    }

    // Names of the windows in the order their native windows are destroyed.
    void RecordDestruction(Names& order) {
        for (Form* form : windows.OpenWindows()) {
            QWidget* top = NativeWindow(*form);
            ASSERT_NE(top, nullptr) << form->Name();
            QObject::connect(top, &QObject::destroyed,
                             [&order, name = form->Name()] { order.push_back(name); });
        }
    }

    Names OpenNames() const {
        Names names;
        for (const Form* form : windows.OpenWindows()) names.push_back(form->Name());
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
    StandInForm page1{windows, services, "GameAndroid", Form::Kind::FullScreen};
    StandInForm updater{windows, services, "UpdateProgram", Form::Kind::Secondary};
};

}  // namespace qf::test
