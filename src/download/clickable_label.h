#pragma once
// A label that acts on a click, as the designed windows' labels do.
#include <QLabel>

namespace qf {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qf
