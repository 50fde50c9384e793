#pragma once
// The push buttons of the catalog pages (NEXT, BACK, HOME, DONATE): a graphical button that
// shows the page-button picture with its caption over it, on an orange back colour that shows
// where the picture does not reach. A disabled one is drawn grey, its caption still legible.
#include <QPixmap>
#include <QPushButton>

namespace qf {

class PageButton final : public QPushButton {
public:
    static constexpr QRgb kBackColour = qRgb(255, 128, 0);
    // Over the grey picture the wash leaves a face between light and mid grey, on which the
    // caption keeps a contrast above 4 : 1 wherever the picture is dark or light.
    static constexpr QColor kDisabledWash{210, 210, 210, 190};
    static constexpr QColor kDisabledCaption{60, 60, 60};

    PageButton(const QString& caption, const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& DisabledPicture() const;

    QPixmap picture_;
    mutable QPixmap disabledPicture_;
};

}  // namespace qf
