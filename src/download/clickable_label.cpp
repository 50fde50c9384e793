#include "download/clickable_label.h"

#include <QMouseEvent>

namespace qf {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The click is the label's and goes no further. Left ignored, Qt would pass it on to
        // the parent through this label after the handler returns; but the handler may open a
        // message box, under which the window can be closed and the label deleted.
        event->accept();
        emit Clicked();
    }
}

}  // namespace qf
