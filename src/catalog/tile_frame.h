#pragma once
// The lit frame around a catalog tile. The pages share one window picture while their tiles
// sit a few twips apart from page to page, so the page draws each frame itself, around the
// tile where it is: the same margin on every side, clear of the page buttons above.
#include <QColor>
#include <QWidget>

namespace qf {

class TileFrame : public QWidget {
public:
    TileFrame(const QColor& colour, QWidget* parent);

    // Places the frame around |tile| (a sibling, placed in twips), under it.
    void Surround(QWidget* tile);

    // The frame's width around the tile, in twips: 6 design pixels.
    static constexpr int kMarginTwips = 90;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

}  // namespace qf
