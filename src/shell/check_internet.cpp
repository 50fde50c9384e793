#include "shell/check_internet.h"

#include <QLabel>

#include "platform/units.h"
#include "platform/window_set.h"
#include "platform/fonts.h"

namespace qf {

CheckInternet::CheckInternet(WindowSet& windows, Services& services)
    : Form(windows, services, QString::fromLatin1(kName), Kind::Secondary) {}

Qt::WindowFlags CheckInternet::Frame() const {
    // No border and no title bar; still kept off the taskbar.
    return Qt::Tool | Qt::FramelessWindowHint;
}

void CheckInternet::CreateControls(QWidget& top) {
    top.setWindowTitle(QStringLiteral("Connection Lost!"));
    PlaceTwips(&top, 2715, 3375, 4695, 1035);
    top.setFixedSize(top.size());

    auto* label1 = new QLabel(QStringLiteral("You Do Not Have An Internet Connection!"), &top);
    PlaceTwips(label1, 120, 120, 5535, 855);
    label1->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 12));
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* label2 = new QLabel(QStringLiteral("Please Check Your Connection"), &top);
    PlaceTwips(label2, 1080, 600, 3855, 375);
    label2->setFont(SystemFont());
    label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    WindowSet& windows = Windows();
    timer1_ = &AddTimer(kCloseAfterMs, [&windows] { windows.CloseAllWindows(); });
}

}  // namespace qf
