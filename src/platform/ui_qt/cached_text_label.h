#pragma once
// A label that keeps its text laid out and only draws the laid-out glyphs when it is painted.
// For labels that move or change colour on every tick of a timer (the credits' lines, the
// catalog pages' news lines): laying out their text each time was most of their cost. The
// layout is made afresh when the text, font, width or wrapping change; the colour is the
// pen's, so a new colour costs no new layout.
#include <QImage>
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
    // What a label of plain text shows over a plain |background|, at its size: drawn once and
    // kept until anything it shows changes. A label in a scrolling box is drawn a strip at a
    // time, 64 times a second.
    const QImage& ImageOver(const QColor& background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor PenColour() const;

    struct Key {
        QString text;
        QFont font;
        int width = -1;
        bool wrap = false;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    Key key_;
    QStaticText layout_;

    // Everything the kept image depends on.
    struct Look {
        Key text;
        QSize size;
        QRgb pen = 0;
        bool filled = false;
        QRgb fill = 0;
        Qt::Alignment alignment;
        QRgb background = 0;
        bool operator==(const Look&) const = default;
    };
    Look look_;
    QImage image_;
};

}  // namespace qf
