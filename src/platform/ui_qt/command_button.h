#pragma once
// A command button. A graphical one (with a picture) fills its face with the picture at the
// button's size, over its back colour where the picture does not reach, and writes its caption
// over it; a disabled one is drawn grey, its caption still legible. Without a picture it is
// the platform's push button.
#include <QPixmap>
#include <QPushButton>

namespace qf {

class CommandButtonWidget final : public QPushButton {
    Q_OBJECT
public:
    // Over the grey picture the wash leaves a face between light and mid grey, on which the
    // caption keeps a contrast above 4 : 1 wherever the picture is dark or light.
    static constexpr QColor kDisabledWash{210, 210, 210, 190};
    static constexpr QColor kDisabledCaption{60, 60, 60};

    explicit CommandButtonWidget(QWidget* parent);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& DisabledPicture() const;

    QPixmap picture_;
    mutable QPixmap disabledPicture_;
};

}  // namespace qf
