#include "platform/ui_qt/cached_text_label.h"

#include <QPainter>
#include <algorithm>

namespace qf {

void CachedTextLabel::paintEvent(QPaintEvent* event) {
    // Pictures, rich text and frames go the ordinary way.
    if (!ShowsPlainText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    PaintText(painter);
}

QColor CachedTextLabel::PenColour() const {
    return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
}

const QImage& CachedTextLabel::ImageOver(const QColor& background) {
    const QColor fill = palette().color(backgroundRole());
    const Look look{CurrentKey(), size(), PenColour().rgb(),
                    autoFillBackground(), fill.rgb(), alignment(), background.rgb()};
    if (image_.isNull() || !(look == look_)) {
        image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image_.fill(background);
        QPainter painter(&image_);
        // As Qt paints a label that fills its background: with the brush of its role.
        if (look.filled) painter.fillRect(rect(), palette().brush(backgroundRole()));
        PaintText(painter);
        look_ = look;
    }
    return image_;
}

CachedTextLabel::Fit CachedTextLabel::CurrentFit() const {
    return {text(),   font(),          wordWrap(),    alignment(),  margin(),
            indent(), contentsMargins(), minimumSize(), maximumSize()};
}

void CachedTextLabel::AdjustSize() {
    if (!ShowsPlainText()) {
        adjustSize();
        return;
    }
    Fit fit = CurrentFit();
    const auto kept = std::find_if(fitted_.begin(), fitted_.end(),
                                   [&fit](const auto& entry) { return entry.first == fit; });
    if (kept != fitted_.end()) {
        resize(kept->second);
        return;
    }
    adjustSize();
    // A few: a line of the credits shows one text in four sizes.
    constexpr std::size_t kKept = 8;
    if (fitted_.size() == kKept) fitted_.erase(fitted_.begin());
    fitted_.emplace_back(std::move(fit), size());
}

bool CachedTextLabel::ShowsPlainText() const {
    if (textFormat() == Qt::RichText || frameShape() != QFrame::NoFrame) return false;
    // A label shows either text or a picture (setting one clears the other); asking for the
    // picture makes a copy of it, and a scrolling box asks on every tick.
    return !text().isEmpty() || pixmap().isNull();
}

CachedTextLabel::Key CachedTextLabel::CurrentKey() const {
    return {text(), font(), width(), wordWrap()};
}

void CachedTextLabel::PaintText(QPainter& painter) {
    const Key key = CurrentKey();
    if (!(key == key_)) {
        layout_ = QStaticText(key.text);
        layout_.setTextFormat(Qt::PlainText);
        layout_.setTextWidth(key.wrap ? key.width : -1);
        layout_.prepare(QTransform(), key.font);
        key_ = key;
    }
    painter.setFont(key.font);
    painter.setPen(PenColour());
    const QSizeF used = layout_.size();
    double x = 0;
    double y = 0;
    if (alignment() & Qt::AlignHCenter) x = (width() - used.width()) / 2;
    if (alignment() & Qt::AlignRight) x = width() - used.width();
    if (alignment() & Qt::AlignVCenter) y = (height() - used.height()) / 2;
    if (alignment() & Qt::AlignBottom) y = height() - used.height();
    painter.drawStaticText(QPointF(x, y), layout_);
}

}  // namespace qf
