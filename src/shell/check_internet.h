#pragma once
// The notice that the start-up window opens when the Internet cannot be reached. Without a
// connection the program has nothing to offer, so the notice ends it 15 seconds later.
#include <QPointer>

#include "platform/form.h"
#include "platform/window_names.h"

namespace qf {

class CheckInternet final : public Form {
public:
    static constexpr const char* kName = window_names::kCheckInternet;
    static constexpr int kCloseAfterMs = 15000;

    CheckInternet(WindowSet& windows, Services& services);

    WindowTimer* Timer1() const { return timer1_; }

protected:
    void CreateControls(QWidget& top) override;
    Qt::WindowFlags Frame() const override;

private:
    QPointer<WindowTimer> timer1_;
};

}  // namespace qf
