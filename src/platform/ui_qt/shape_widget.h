#pragma once
// A shape control: a rectangle or a rounded rectangle with a border, filled with a vertical
// gradient (a solid fill when both ends are one colour). It lies under the other controls and
// lets clicks through to what is under it, as the lightweight shape of the design does.
#include <QColor>
#include <QWidget>

namespace qf {

class ShapeWidget final : public QWidget {
    Q_OBJECT
public:
    explicit ShapeWidget(QWidget* parent);

    void SetRounded(bool rounded);
    void SetBorderColour(const QColor& colour);
    // In design pixels; drawn on the window's |scale|.
    void SetBorderWidth(int pixels);
    void SetFill(const QColor& top, const QColor& bottom);
    void SetScale(double scale) { scale_ = scale; }

    // The corner radius of a rounded shape, in design pixels.
    static constexpr double kRadiusPixels = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool rounded_ = false;
    QColor border_{Qt::black};
    int borderWidth_ = 1;
    QColor top_{Qt::transparent};
    QColor bottom_{Qt::transparent};
    double scale_ = 1.0;
};

}  // namespace qf
