#pragma once
// The push buttons of the catalog pages (NEXT, BACK, HOME, DONATE): a graphical button that
// shows the page-button picture with its caption over it, on an orange back colour that shows
// where the picture does not reach.
#include <QPixmap>
#include <QPushButton>

namespace qf {

class PageButton final : public QPushButton {
public:
    static constexpr QRgb kBackColour = qRgb(255, 128, 0);

    PageButton(const QString& caption, const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace qf
