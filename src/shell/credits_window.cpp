#include "shell/credits_window.h"

#include <charconv>

#include "platform/ui/design_fit.h"

namespace qf {
namespace {

constexpr const char* kFamily = "Arial";

// Band limits are fractions of the panel height, cut to whole twips.
constexpr int Band(double fraction) {
    return static_cast<int>(fraction * CreditsWindow::kPanelHeight);
}

Font LineFont(double points) { return Font{.family = kFamily, .points = points}; }

// The whole text as a number; 0 for anything else.
int NumberIn(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end ? value : 0;
}

}  // namespace

const std::array<std::string, CreditsWindow::kLineCount>& CreditsWindow::Lines() {
    static const std::array<std::string, kLineCount> lines{
        "Programmer",
        "Rafi Quillfern",
        "--------------------------",
        "Special Thanks",
        "Nadia Brightwater",
        "Tomas Elderberry",
        "--------------------------",
        "Quillfern Games 2026",
        "Thank You For Use This Software",
    };
    return lines;
}

CreditsWindow::CreditsWindow(WindowSet& windows, Services& services)
    : Form(windows, services, kName, Kind::Secondary) {}

Label CreditsWindow::Line(int i) const {
    if (i < 1 || i > kLineCount) return {};
    return lines_[static_cast<std::size_t>(i - 1)];
}

int CreditsWindow::Offset() const { return text1_ ? offset_ : 0; }

FormStyle CreditsWindow::Style() const {
    FormStyle style = Form::Style();
    style.fixedSize = true;
    style.placed = true;
    style.leftTwips = 2220;
    style.topTwips = 1785;
    return style;
}

void CreditsWindow::CreateControls() {
    SetCaption("Credits");
    SetClientSize(4320, 3810);
    SetBackColour(Rgb(0, 255, 255));

    // The panel clips the lines inside it: a line outside it is not drawn.
    picture1_ = AddPictureBox("Picture1");
    picture1_.Move(240, 60, kPanelWidth, kPanelHeight);
    picture1_.SetBackColour(Rgb(255, 255, 255));

    // A control array: the copies made by SetUp share the first line's name.
    lines_[0] = AddLabel("Label1", picture1_);
    lines_[0].SetFont(LineFont(kDesignPoints));
    lines_[0].SetAutoSize(true);
    lines_[0].SetCaption("Label1");
    points_[0] = kDesignPoints;

    offset_ = 0;
    text1_ = AddTextBox("Text1");
    text1_.Move(3240, 3840, 555, 315);
    text1_.SetFont(Font{});
    text1_.SetText("Text1");
    text1_.SetVisible(false);
    // Whatever is written into the box, by a tick or from outside, is the offset from then on.
    text1_.OnChange([this] { offset_ = NumberIn(text1_.Text()); });

    timer1_ = &AddTimer(1, [this] { Tick(); });
    SetUp();
}

void CreditsWindow::SetUp() {
    const std::string firstCaption = lines_[0].Caption();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) {
            // Copies of the first line, with its design values.
            lines_[i] = AddLabel(lines_[0].Name(), picture1_);
            lines_[i].SetFont(LineFont(points_[0]));
            lines_[i].SetAutoSize(true);
            lines_[i].SetCaption(firstCaption);
            points_[i] = points_[0];
        }
        Label& line = lines_[i];
        line.SetVisible(true);
        line.SetTop(kPanelHeight + line.Height());
        line.SetAlignment(Alignment::Center);
        line.SetForeColour(Rgb(255, 0, 0));
        line.SetOpaque(false);
    }
    picture1_.SetBackColour(kButtonText);
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i].SetCaption(Lines()[i]);
    for (Label& line : lines_) Centre(line);
}

void CreditsWindow::SetOffset(int offset) { text1_.SetText(std::to_string(offset)); }

void CreditsWindow::Tick() {
    const int offset = Offset() + kStepTwips;
    SetOffset(offset);

    RaiseLines(offset);

    if (lines_[kLineCount - 1].Top() < kWrapAbove) {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            lines_[i].SetTop(kPanelHeight + lines_[i].Height());
            SetLineSize(i, kDesignPoints);
            Centre(lines_[i]);
        }
        SetOffset(0);
    }

    // The comparisons are strict: a line exactly on a limit keeps its size.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const int top = lines_[i].Top();
        if (Band(0.5) < top && top < Band(0.75)) {
            SetLineSize(i, 15);
            Centre(lines_[i]);
        }
        if (Band(0.25) < top && top < Band(0.5)) {
            SetLineSize(i, 12);
            Centre(lines_[i]);
        }
        if (top < Band(0.2)) {
            SetLineSize(i, 10);
            Centre(lines_[i]);
        }
    }
}

void CreditsWindow::RaiseLines(int offset) {
    auto topOf = [offset](std::size_t i) {
        return (kPanelHeight - offset) + kFirstLineBelow + kLineSpacing * static_cast<int>(i);
    };
    // The lines rise together, 64 times a second. When every line moves by the same number of
    // pixels, the panel's pixels are scrolled by that much and only the strip it uncovers is
    // painted, instead of every line being drawn again; the lines' places then already match.
    // The panel is shown at its design size, 15 twips a pixel.
    auto pixelMove = [&](std::size_t i) { return ToPixels(topOf(i)) - ToPixels(lines_[i].Top()); };
    const int move = pixelMove(0);
    bool together = move != 0;
    for (std::size_t i = 1; i < lines_.size() && together; ++i) together = pixelMove(i) == move;
    if (together) picture1_.ScrollContents(0, move);
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i].SetTop(topOf(i));
}

void CreditsWindow::SetLineSize(std::size_t line, double points) {
    if (points_[line] == points) return;
    points_[line] = points;
    lines_[line].SetFont(LineFont(points));
}

void CreditsWindow::Centre(Label& line) const { line.SetLeft((kPanelWidth - line.Width()) / 2); }

}  // namespace qf
