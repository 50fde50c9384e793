#pragma once
// Clickable controls of the windows: an invisible hot spot lying over a window's artwork, and
// a label that acts when clicked. Both act on a left-button release inside them, as the
// image and label controls the windows were designed with do, and show the hand cursor only
// when given something to do (an empty action: a control that only looks like the others).
#include <QLabel>
#include <QWidget>
#include <functional>

#include "platform/cached_text_label.h"

namespace qf {

class HotSpot final : public QWidget {
public:
    HotSpot(QWidget* parent, std::function<void()> onClick);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};

class ClickLabel final : public CachedTextLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};

}  // namespace qf
