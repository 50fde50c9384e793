#pragma once
// The "Coming Soon!" notice that the main menu's PC Games hot spot opens: a fixed tool window
// with a marquee line that points the user to the fan page and the updater.
#include <QLabel>
#include <QPointer>

#include "platform/form.h"
#include "platform/window_names.h"

namespace qf {

class ComingSoon final : public Form {
public:
    static constexpr const char* kName = window_names::kComingSoon;
    static constexpr int kMarqueeIntervalMs = 120;

    ComingSoon(WindowSet& windows, Services& services);

    QLabel* Label2() const { return label2_; }
    WindowTimer* Timer1() const { return timer1_; }

protected:
    void CreateControls(QWidget& top) override;

private:
    QPointer<QLabel> label2_;
    QPointer<WindowTimer> timer1_;
};

}  // namespace qf
