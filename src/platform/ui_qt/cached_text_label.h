#pragma once
// A label that keeps its text laid out and only draws the laid-out glyphs when it is painted.
// For labels that move or change colour on every tick of a timer (the credits' lines, the
// catalog pages' news lines): laying out their text each time was most of their cost. The
// layout is made afresh when the text, font, width or wrapping change; the colour is the
// pen's, so a new colour costs no new layout.
#include <QLabel>
#include <QStaticText>

class QPainter;

namespace qf {

class CachedTextLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Whether it shows only plain text: not a picture, rich text or a frame, which only Qt's
    // own label painting draws.
    bool ShowsPlainText() const;
    // Paints what paintEvent paints for plain text, through |painter|, whose origin is the
    // label's top left.
    void PaintText(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Key {
        QString text;
        QFont font;
        int width = -1;
        bool wrap = false;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    QStaticText layout_;
};

}  // namespace qf
