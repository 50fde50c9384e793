#pragma once
// A window of the tests' own on the Win32 backend: its controls come from a function the test
// gives, its close can be refused, and its design size is the test's.
#include <chrono>
#include <functional>
#include <string>

#include "platform/form.h"
#include "platform/services.h"
#include "platform/window_set.h"
#include "platform/yield.h"

namespace qf::test {

class TestForm : public Form {
public:
    TestForm(WindowSet& windows, Services& services, std::string name, Kind kind,
             std::function<void(TestForm&)> build = {})
        : Form(windows, services, std::move(name), kind), build_(std::move(build)) {}

    using Form::AddCommandButton;
    using Form::AddImage;
    using Form::AddLabel;
    using Form::AddPictureBox;
    using Form::AddProgressBar;
    using Form::AddShape;
    using Form::AddTextBox;
    using Form::AddTimer;
    using Form::OuterWidthTwips;
    using Form::SetBackColour;
    using Form::SetCaption;
    using Form::SetClientSize;
    using Form::SetIcon;
    using Form::SetPicture;

    int designWidth = 0;
    int designHeight = 0;
    bool refuseClose = false;
    int closeQueries = 0;
    std::function<void()> onLoad;
    // Changes the design's window style before the window is made.
    std::function<void(FormStyle&)> styleWith;

protected:
    void CreateControls() override {
        if (build_) build_(*this);
    }
    void Load() override {
        if (onLoad) onLoad();
    }
    bool QueryClose() override {
        ++closeQueries;
        return !refuseClose;
    }
    FormStyle Style() const override {
        FormStyle style = Form::Style();
        style.designWidthTwips = designWidth;
        style.designHeightTwips = designHeight;
        if (styleWith) styleWith(style);
        return style;
    }

private:
    std::function<void(TestForm&)> build_;
};

// Yields the processor for a moment between two rounds of the loop.
void WaitForEventsBriefly();

// Runs the message loop until |done| holds or |limit| has passed; whether it came to hold.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        DoEvents();
        WaitForEventsBriefly();
    }
    return true;
}

}  // namespace qf::test
