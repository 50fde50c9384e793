#pragma once
// A label that keeps its text laid out and only draws the laid-out glyphs when it is painted.
// For labels that move or change colour on every tick of a timer (the credits' lines, the
// catalog pages' news lines): laying out their text each time was most of their cost. The
// layout is made afresh when the text, font, width or wrapping change; the colour is the
// pen's, so a new colour costs no new layout.
#include <QImage>
#include <QLabel>
#include <QStaticText>
#include <utility>
#include <vector>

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
    // Sizes the label to its text as adjustSize() does. The size is kept for the last few texts
    // and fonts shown: the credits' lines take one of four sizes as they cross the band limits,
    // several times a second, and laying their text out afresh each time was a sixth of the
    // instructions the window ran.
    void AdjustSize();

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

    // Everything adjustSize() reads for a label of plain text (not its present size), and the
    // size it gave.
    struct Fit {
        QString text;
        QFont font;
        bool wrap = false;
        Qt::Alignment alignment;
        int margin = 0;
        int indent = 0;
        QMargins contents;
        QSize minimum;
        QSize maximum;
        bool operator==(const Fit&) const = default;
    };
    Fit CurrentFit() const;
    std::vector<std::pair<Fit, QSize>> fitted_;
};

}  // namespace qf
