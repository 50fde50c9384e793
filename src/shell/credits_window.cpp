#include "shell/credits_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <functional>
#include <utility>

#include "platform/cached_text_label.h"
#include "platform/fonts.h"
#include "platform/units.h"

namespace qf {
namespace {

constexpr double kDesignPoints = 12;
const QString kFamily = QStringLiteral("Arial");

// Band limits are fractions of the panel height, cut to whole twips.
constexpr int Band(double fraction) {
    return static_cast<int>(fraction * CreditsWindow::kPanelHeight);
}

// The lines size themselves to their text, in whole pixels of the current font.
void AutoSize(QLabel* line) {
    line->adjustSize();
    ResizeTwips(line, line->width() * kTwipsPerPixel, line->height() * kTwipsPerPixel);
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The offset box is hidden and its value changes on every tick: setting its text each time
// (a layout, signals, an update) was a tenth of the window's cost. While hidden it is given
// the offset only when someone asks for the box or it is about to be shown.
class OffsetBox final : public QLineEdit {
public:
    OffsetBox(const QString& text, QWidget* parent, std::function<void()> beforeShown)
        : QLineEdit(text, parent), beforeShown_(std::move(beforeShown)) {}

    void setVisible(bool visible) override {
        if (visible) beforeShown_();
        QLineEdit::setVisible(visible);
    }

private:
    std::function<void()> beforeShown_;
};

}  // namespace

const std::array<QString, CreditsWindow::kLineCount>& CreditsWindow::Lines() {
    static const std::array<QString, kLineCount> lines{
        QStringLiteral("Programmer"),
        QStringLiteral("Rafi Quillfern"),
        QStringLiteral("--------------------------"),
        QStringLiteral("Special Thanks"),
        QStringLiteral("Nadia Brightwater"),
        QStringLiteral("Tomas Elderberry"),
        QStringLiteral("--------------------------"),
        QStringLiteral("Quillfern Games 2026"),
        QStringLiteral("Thank You For Use This Software"),
    };
    return lines;
}

CreditsWindow::CreditsWindow(WindowSet& windows, Services& services)
    : Form(windows, services, QString::fromLatin1(kName), Kind::Secondary) {}

QLabel* CreditsWindow::Line(int i) const {
    if (i < 1 || i > kLineCount) return nullptr;
    return lines_[static_cast<std::size_t>(i - 1)];
}

QLineEdit* CreditsWindow::Text1() const {
    WriteOffset();
    return text1_;
}

int CreditsWindow::Offset() const {
    if (!text1_) return 0;
    if (unwritten_) return *unwritten_;
    // The box starts with its design text "Text1", which counts as 0.
    bool ok = false;
    const int offset = text1_->text().toInt(&ok);
    return ok ? offset : 0;
}

void CreditsWindow::CreateControls(QWidget& top) {
    top.setWindowTitle(QStringLiteral("Credits"));
    PlaceTwips(&top, 2220, 1785, 4320, 3810);
    top.setFixedSize(top.size());
    top.setAutoFillBackground(true);
    SetColour(&top, QPalette::Window, QColor(0, 255, 255));

    // A plain widget clips its children: lines outside the panel are not drawn.
    picture1_ = new QWidget(&top);
    PlaceTwips(picture1_, 240, 60, kPanelWidth, kPanelHeight);
    picture1_->setAutoFillBackground(true);
    SetColour(picture1_, QPalette::Window, Qt::white);

    auto* first = new CachedTextLabel(QStringLiteral("Label1"), picture1_);
    first->setFont(DesignFont(kFamily, kDesignPoints));
    AutoSize(first);
    lines_[0] = first;

    unwritten_.reset();
    text1_ = new OffsetBox(QStringLiteral("Text1"), &top, [this] { WriteOffset(); });
    // Whatever is written into the box from outside is the offset from then on.
    QObject::connect(text1_, &QLineEdit::textChanged, text1_, [this] { unwritten_.reset(); });
    PlaceTwips(text1_, 3240, 3840, 555, 315);
    text1_->setFont(SystemFont());
    text1_->setVisible(false);

    timer1_ = &AddTimer(1, [this] { Tick(); });
    SetUp();
}

void CreditsWindow::SetUp() {
    const QColor red(255, 0, 0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) {
            // Copies of the first line, with its design values.
            auto* copy = new CachedTextLabel(lines_[0]->text(), picture1_);
            copy->setFont(lines_[0]->font());
            AutoSize(copy);
            lines_[i] = copy;
        }
        QLabel* line = lines_[i];
        line->setVisible(true);
        SetTopTwips(line, kPanelHeight + HeightTwips(line));
        line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        SetColour(line, QPalette::WindowText, red);
        line->setAutoFillBackground(false);
    }
    SetColour(picture1_, QPalette::Window, QApplication::palette().color(QPalette::ButtonText));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        lines_[i]->setText(Lines()[i]);
        AutoSize(lines_[i]);
    }
    for (QLabel* line : lines_) Centre(line);
}

void CreditsWindow::SetOffset(int offset) {
    if (!text1_) return;
    if (text1_->isHidden()) {
        unwritten_ = offset;
        return;
    }
    unwritten_.reset();
    text1_->setText(QString::number(offset));
}

void CreditsWindow::WriteOffset() const {
    if (!unwritten_ || !text1_) return;
    const int offset = *unwritten_;
    unwritten_.reset();
    text1_->setText(QString::number(offset));
}

void CreditsWindow::Tick() {
    const int offset = Offset() + kStepTwips;
    SetOffset(offset);

    RaiseLines(offset);

    if (TopTwips(Line(kLineCount)) < kWrapAbove) {
        for (QLabel* line : lines_) {
            SetTopTwips(line, kPanelHeight + HeightTwips(line));
            SetLineSize(line, kDesignPoints);
            Centre(line);
        }
        SetOffset(0);
    }

    // The comparisons are strict: a line exactly on a limit keeps its size.
    for (QLabel* line : lines_) {
        const int top = TopTwips(line);
        if (Band(0.5) < top && top < Band(0.75)) {
            SetLineSize(line, 15);
            Centre(line);
        }
        if (Band(0.25) < top && top < Band(0.5)) {
            SetLineSize(line, 12);
            Centre(line);
        }
        if (top < Band(0.2)) {
            SetLineSize(line, 10);
            Centre(line);
        }
    }
}

void CreditsWindow::RaiseLines(int offset) {
    auto topOf = [offset](int i) {
        return (kPanelHeight - offset) + kFirstLineBelow + kLineSpacing * (i - 1);
    };
    // The lines rise together, 64 times a second. When every line moves by the same number of
    // pixels, the panel's pixels are scrolled by that much and only the strip it uncovers is
    // painted, instead of every line being drawn again; the lines' places then already match.
    const int move = TopPixelsFor(Line(1), topOf(1)) - Line(1)->y();
    bool together = move != 0;
    for (int i = 2; i <= kLineCount && together; ++i) {
        together = TopPixelsFor(Line(i), topOf(i)) - Line(i)->y() == move;
    }
    if (together) picture1_->scroll(0, move);
    for (int i = 1; i <= kLineCount; ++i) SetTopTwips(Line(i), topOf(i));
}

void CreditsWindow::SetLineSize(QLabel* line, double points) const {
    // A line inside a band gets its band's size on every tick; only a change is worth a new
    // font, layout and repaint (the lines' family never changes).
    if (line->font().pixelSize() == DesignPixelSize(points)) return;
    line->setFont(DesignFont(kFamily, points));
    AutoSize(line);
}

void CreditsWindow::Centre(QLabel* line) const {
    SetLeftTwips(line, (kPanelWidth - WidthTwips(line)) / 2);
}

}  // namespace qf
