#pragma once
// Clickable controls of the windows: an image (or, without a picture, an invisible hot spot
// lying over a window's artwork), and a label that acts when clicked. Both act on a
// left-button release inside them, as the image and label controls the windows were designed
// with do, and show the hand cursor exactly while they have something to do (no action: a
// control that only looks like the others).
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "platform/ui_qt/cached_text_label.h"

namespace qf {

class HotSpot final : public QWidget {
    Q_OBJECT
public:
    explicit HotSpot(QWidget* parent, std::function<void()> onClick = {});

    void SetAction(std::function<void()> onClick);
    bool HasAction() const { return static_cast<bool>(onClick_); }

    // The picture shown: stretched to the control, or at its own size on the window's
    // |scale| from the top left; inside a one-pixel border when it has one.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    void SetStretch(bool stretch);
    void SetBorder(bool border);
    void SetScale(double scale) { scale_ = scale; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onClick_;
    QPixmap picture_;
    bool stretch_ = false;
    bool border_ = false;
    double scale_ = 1.0;
};

class ClickLabel final : public CachedTextLabel {
    Q_OBJECT
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick = {});

    void SetAction(std::function<void()> onClick);
    bool HasAction() const { return static_cast<bool>(onClick_); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};

}  // namespace qf
