// The real services on Windows: message boxes and choices answered by pressing their buttons
// from another thread, as a user would; the registry, the clock and the random source checked
// against the system's own answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <thread>

#include "platform/form.h"
#include "platform/services.h"
#include "platform/ui_win32/test_form.h"
#include "platform/ui_win32/win32_access.h"
#include "platform/window_set.h"

#include <windows.h>

namespace qf::test {
namespace {

// Waits on another thread for a dialog of |thread| to come up, then presses its button |id|.
// What it saw is read after Finish(): the box may close and the caller go on before the
// pressing thread has marked its press.
class Presser {
public:
    // The thread starts at once, so it can look for the box while the caller's thread is blocked
    // inside the modal call. worker_ is declared last, so box, owner, caption and pressed are
    // already initialised when the thread first touches them.
    Presser(DWORD thread, int id) : worker_([this, thread, id] { Run(thread, id); }) {}
    // Joining here keeps the thread from outliving the object whose fields it writes.
    ~Presser() { Finish(); }
    // The joinable check lets a test call Finish itself and the destructor call it again.
    void Finish() {
        if (worker_.joinable()) worker_.join();
    }

    // The visible dialog found on the watched thread. Once found it stays set, and later rounds
    // only look for its button.
    HWND box = nullptr;
    HWND owner = nullptr;
    std::wstring caption;
    std::atomic<bool> pressed{false};

private:
    void Run(DWORD thread, int id) {
        // Up to 500 rounds of 10 ms, so about 5 seconds, before it gives up with pressed still
        // false. It stops as soon as one press is posted.
        for (int attempt = 0; attempt < 500 && !pressed; ++attempt) {
            ::Sleep(10);
            ::EnumThreadWindows(
                thread,
                [](HWND hwnd, LPARAM self) -> BOOL {
                    auto& presser = *reinterpret_cast<Presser*>(self);
                    wchar_t name[32] = {};
                    ::GetClassNameW(hwnd, name, 32);
                    // Returning TRUE goes on to the next window. Only a visible window of the
                    // system's dialog class is taken.
                    if (std::wstring(name) != L"#32770" || !::IsWindowVisible(hwnd)) return TRUE;
                    presser.box = hwnd;
                    // FALSE ends the enumeration at the first match.
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(this));
            if (!box) continue;
            const HWND button = FindButton(box, id);
            // The dialog may be visible before its buttons exist, so the search is tried again in
            // the next round.
            if (!button) continue;
            wchar_t text[64] = {};
            ::GetWindowTextW(box, text, 64);
            caption = text;
            // Caption and owner are read before the click, since the box is destroyed once the
            // click is handled. The click is posted to the button's parent rather than sent, so
            // this thread never waits on the dialog's thread.
            owner = ::GetWindow(box, GW_OWNER);
            ::PostMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button));
            // Set only after the post. The caller reads it after Finish's join, so it also sees
            // box, owner and caption.
            pressed = true;
        }
    }
    // The button may lie in a child dialog (a task dialog's buttons do on some systems).
    static HWND FindButton(HWND dialog, int id) {
        // A button that is a direct child of the dialog is found without walking the tree.
        if (const HWND direct = ::GetDlgItem(dialog, id)) return direct;
        HWND found = nullptr;
        // The callback gets a single LPARAM, so the id and the out pointer travel together in one
        // struct.
        struct Search {
            int id;
            HWND* found;
        } search{id, &found};
        ::EnumChildWindows(
            dialog,
            [](HWND child, LPARAM data) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(data);
                if (::GetDlgCtrlID(child) != s.id) return TRUE;
                *s.found = child;
                // EnumChildWindows also visits children of children, which is how a button inside
                // a nested dialog is reached. The first match wins.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        // Stays nullptr when no control has the id, and the caller retries.
        return found;
    }

    std::thread worker_;
};

class Win32RealServices : public ::testing::Test {
protected:
    // Pumps for up to 3 seconds until the backend has nothing left to destroy, so no window from
    // this test is still pending when the next one starts.
    void TearDown() override {
        windows.CloseAllWindows();
        PumpUntil([] { return win32ui::ClosedWindowsLeft() == 0; });
    }

    // Every message box caption checked below is the last component of this folder.
    std::unique_ptr<Services> services = CreateRealServices("C:\\Program Files\\QuillfernGames");
    WindowSet windows;
};

TEST_F(Win32RealServices, AMessageBoxAnswersWithTheButtonPressedOverItsOwner) {
    // Shown first so that the box has a window to be owned by.
    TestForm owner(windows, *services, "Owner", Form::Kind::Secondary);
    owner.Show();
    struct Case {
        int style;
        int button;
    };
    // Each case pairs a style with a button that its box has. For example, IDNO exists only in the
    // Yes/No box.
    const Case cases[] = {{vbYesNo | vbQuestion, IDNO}, {vbRetryCancel | vbCritical, IDRETRY}, {vbOKOnly, IDOK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Made before Show, because Show does not return until the box is answered. The box runs
        // on this same thread.
        Presser presser(::GetCurrentThreadId(), c.button);
        const int answer = services->messages->Show(&owner, "Go on?", c.style);
        // Joined before the presser's fields are read.
        presser.Finish();
        EXPECT_TRUE(presser.pressed);
        EXPECT_EQ(answer, c.button);
        EXPECT_EQ(presser.caption, L"QuillfernGames");
        // The box is owned by the form passed in, not by the desktop.
        EXPECT_EQ(presser.owner, owner.Handle());
    }
}

TEST_F(Win32RealServices, AChoiceAnswersWithTheIndexOfTheChoicePressedOrMinusOneForCancel) {
    const std::vector<std::string> choices = {"Phone", "Tablet", "Both"};
    {
        // The test expects pressing control 1001 to answer 1, the second choice.
        Presser presser(::GetCurrentThreadId(), 1001);
        EXPECT_EQ(services->messages->Choose(nullptr, "Install where?", choices), 1);
        presser.Finish();
        EXPECT_TRUE(presser.pressed);
    }
    {
        // Cancelling the choice answers -1, not an index.
        Presser presser(::GetCurrentThreadId(), IDCANCEL);
        EXPECT_EQ(services->messages->Choose(nullptr, "Install where?", choices), -1);
        presser.Finish();
        EXPECT_TRUE(presser.pressed);
    }
}

TEST_F(Win32RealServices, TheRegistryClockAndRandomSourceAreTheSystems) {
    wchar_t folder[MAX_PATH] = {};
    ::GetWindowsDirectoryW(folder, MAX_PATH);
    std::string expected;
    // Both sides are lowercased, since the registry and the API may differ in case.
    for (const wchar_t* c = folder; *c; ++c) expected += static_cast<char>(std::towlower(*c));
    std::string read = services->registry->ReadMachineString("Software\\Microsoft\\Windows NT\\CurrentVersion",
                                                             "SystemRoot");
    std::transform(read.begin(), read.end(), read.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(read, expected);
    // A key that does not exist reads as an empty string.
    EXPECT_EQ(services->registry->ReadMachineString("Software\\Quillfern\\Missing", "Value"), "");

    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // Milliseconds are dropped here, which is part of why the check below allows up to 2 seconds.
    const double seconds = now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond;
    const double clock = services->clock->SecondsSinceMidnight();
    // Midnight may pass between the two readings.
    EXPECT_TRUE(std::abs(clock - seconds) < 2 || clock < 2) << clock << " against " << seconds;

    // The starting values are the opposite extremes, so the first draw replaces both.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 2000; ++i) {
        const float value = services->random->Next();
        // ASSERT stops at the first value outside [0, 1), so 2000 failures are not reported.
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // With 2000 uniform draws, the chance that none falls below 0.01 is 0.99^2000, about 2e-9.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    // The folder given at creation is kept as a path unchanged.
    EXPECT_EQ(services->programFolder, std::filesystem::path("C:\\Program Files\\QuillfernGames"));
}

}  // namespace
}  // namespace qf::test
