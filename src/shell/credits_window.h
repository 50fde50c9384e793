#pragma once
// The credits: nine centred lines that rise through a dark panel, grow and shrink by height
// band on the way, and start again from the bottom once the last line has left the top.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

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

    static const std::array<QString, kLineCount>& Lines();

    CreditsWindow(WindowSet& windows, Services& services);

    // Controls of the current opening (null when closed), for tests.
    QLabel* Line(int i) const;  // i = 1 ... 9
    QWidget* Picture1() const { return picture1_; }
    // The offset box, holding the current offset whenever it is asked for.
    QLineEdit* Text1() const;
    WindowTimer* Timer1() const { return timer1_; }
    int Offset() const;  // the scroll offset held by Text1

protected:
    void CreateControls(QWidget& top) override;

private:
    void SetUp();
    void SetOffset(int offset);
    void WriteOffset() const;
    void Tick();
    void RaiseLines(int offset);
    void SetLineSize(QLabel* line, double points) const;
    void Centre(QLabel* line) const;

    QPointer<QWidget> picture1_;
    QPointer<QLineEdit> text1_;
    // The offset of the latest tick while the box, hidden, has not been given it yet.
    mutable std::optional<int> unwritten_;
    std::array<QPointer<QLabel>, kLineCount> lines_;
    QPointer<WindowTimer> timer1_;
};

}  // namespace qf
