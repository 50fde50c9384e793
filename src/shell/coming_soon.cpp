#include "shell/coming_soon.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include "platform/marquee.h"
#include "platform/units.h"
#include "platform/fonts.h"

namespace qf {

ComingSoon::ComingSoon(WindowSet& windows, Services& services)
    : Form(windows, services, QString::fromLatin1(kName), Kind::Secondary) {}

void ComingSoon::CreateControls(QWidget& top) {
    top.setWindowTitle(QStringLiteral("Pc Games"));
    PlaceTwips(&top, 2760, 3690, 4380, 1335);
    top.setFixedSize(top.size());

    auto* label1 = new QLabel(QStringLiteral("Coming Soon!"), &top);
    PlaceTwips(label1, 480, 240, 3375, 615);
    label1->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 24, true));
    QPalette highlighted = label1->palette();
    highlighted.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Highlight));
    label1->setPalette(highlighted);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Two blanks after "Facebook", as the notice has always read.
    label2_ = new QLabel(
        QStringLiteral(
            "You Can See New Update In Fanspage Facebook  Quillfern Games Or Click Update"),
        &top);
    PlaceTwips(label2_, 0, 1080, 10455, 255);
    label2_->setFont(SystemFont());
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QLabel* marquee = label2_;
    QWidget* window = &top;
    timer1_ = &AddTimer(kMarqueeIntervalMs, [marquee, window] { MarqueeStep(marquee, window); });
}

}  // namespace qf
