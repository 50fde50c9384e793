#pragma once
// Fakes of the outside world for window tests: message boxes answered by the test, links
// recorded instead of opened, a clock and a random source that the test sets.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/connectivity_probe.h"
#include "platform/services.h"

namespace qf::test {

struct ShownMessage {
    std::string prompt;
    int style;
    // The buttons of a choice box; empty for a message box.
    std::vector<std::string> choices = {};
    // The window that owned the box (null: none).
    const Form* owner = nullptr;
};

class FakeMessageBoxes final : public MessageBoxes {
public:
    // Runs while the box would be open (a nested handler, closing a window...); answers vbOK
    // unless it returns something else.
    std::function<int(const ShownMessage&)> onShow;
    std::vector<ShownMessage> shown;

    int Show(const Form* owner, std::string_view prompt, int style) override {
        shown.push_back({std::string(prompt), style, {}, owner});
        return onShow ? onShow(shown.back()) : vbOK;
    }
    // Recorded among the message boxes with the style kChoiceBox; answers the first choice
    // unless |onChoose| returns another index (or -1, Cancel).
    static constexpr int kChoiceBox = -1;
    std::function<int(const ShownMessage&)> onChoose;
    int Choose(const Form* owner, std::string_view prompt,
               const std::vector<std::string>& choices) override {
        shown.push_back({std::string(prompt), kChoiceBox, choices, owner});
        return onChoose ? onChoose(shown.back()) : 0;
    }
};

class FakeShell final : public Shell {
public:
    std::vector<std::string> opened;
    void OpenLink(std::string_view target, const Form*) override { opened.emplace_back(target); }
};

class FakeClock final : public Clock {
public:
    double seconds = 0.0;
    double SecondsSinceMidnight() const override { return seconds; }
};

class FakeRandom final : public RandomSource {
public:
    std::vector<float> values{0.0f};
    std::size_t next = 0;
    float Next() override { return values[next++ % values.size()]; }
};

class FakeRegistry final : public Registry {
public:
    std::string directXVersion;
    std::string ReadMachineString(std::string_view, std::string_view) const override {
        return directXVersion;
    }
};

// A complete set of fakes wired into one Services object. The probe is the real one: with no
// probe address set it answers "not connected" at once; a test points the address at a server
// of its own.
struct FakeServices : Services {
    FakeMessageBoxes fakeMessages;
    FakeShell fakeShell;
    FakeClock fakeClock;
    FakeRandom fakeRandom;
    FakeRegistry fakeRegistry;
    HttpConnectivityProbe httpProbe{kAppTitle, std::chrono::seconds(5)};

    FakeServices() {
        messages = &fakeMessages;
        shell = &fakeShell;
        clock = &fakeClock;
        random = &fakeRandom;
        registry = &fakeRegistry;
        probe = &httpProbe;
    }
};

}  // namespace qf::test
