#pragma once
// The credits: nine centred lines that rise through a dark panel, grow and shrink by height
// band on the way, and start again from the bottom once the last line has left the top.
#include <array>
#include <string>

#include "platform/form.h"
#include "platform/window_names.h"

namespace qf {

class CreditsWindow final : public Form {
public:
    static constexpr const char* kName = window_names::kCredits;
    static constexpr int kLineCount = 9;
    static constexpr int kPanelWidth = 3795;   // W
    static constexpr int kPanelHeight = 3735;  // H
    static constexpr int kStepTwips = 20;
    static constexpr int kLineSpacing = 600;
    static constexpr int kFirstLineBelow = 900;  // line 1 at offset 0, below the panel's bottom
    static constexpr int kWrapAbove = -200;      // line 9's top that ends a cycle
    static constexpr double kDesignPoints = 12;

    static const std::array<std::string, kLineCount>& Lines();

    CreditsWindow(WindowSet& windows, Services& services);

    // Controls of the current opening (dead when closed; the timer null), for tests.
    Label Line(int i) const;  // i = 1 ... 9; any other index gives a dead handle
    PictureBox Picture1() const { return picture1_; }
    // The offset box: hidden, it holds the scroll offset.
    TextBox Text1() const { return text1_; }
    WindowTimer* Timer1() const { return IsOpen() ? timer1_ : nullptr; }
    int Offset() const;  // the scroll offset held by Text1

protected:
    void CreateControls() override;
    FormStyle Style() const override;

private:
    void SetUp();
    void SetOffset(int offset);
    void Tick();
    void RaiseLines(int offset);
    void SetLineSize(std::size_t line, double points);
    void Centre(Label& line) const;

    PictureBox picture1_;
    TextBox text1_;
    // Text1's value as a number, kept as the box changes: the box starts with its design
    // text "Text1", which counts as 0, as does any text that is not a number.
    int offset_ = 0;
    std::array<Label, kLineCount> lines_;
    // The size each line is set in: a line inside a band gets its band's size on every tick,
    // and only a change is worth a new font.
    std::array<double, kLineCount> points_{};
    WindowTimer* timer1_ = nullptr;
};

}  // namespace qf
