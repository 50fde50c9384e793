#pragma once
// Small helpers for tests of real windows: stand-ins for windows of other parts of the
// program, clicks, and the deferred deletion of closed windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cmath>

#include "platform/form.h"
#include "platform/ui/controls.h"
#include "platform/ui_qt/fonts.h"
#include "platform/ui_qt/picture_box.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/ui_qt/units.h"
#include "platform/window_set.h"

namespace qf::test {

// A window of another part of the program, reduced to its name and kind.
class StandInForm final : public Form {
public:
    using Form::Form;

protected:
    void CreateControls() override {}
};

// Lets deferred deletions of closed windows happen now.
inline void DeleteClosedControls() { DeleteClosedWindows(); }

// A closed full screen stays on the screen until the next one has painted over it: lets the
// new one paint (bounded), then deletes what closed, the held screen last, as it goes last.
inline void LetTheNewScreenPaint() {
    DeleteClosedControls();
    QElapsedTimer clock;
    clock.start();
    while (ScreenHandOverHolding() && clock.elapsed() < 10000) QTest::qWait(1);
    EXPECT_FALSE(ScreenHandOverHolding()) << "the new full screen never painted";
    DeleteClosedControls();
}
inline void LetTheNewScreenPaint(WindowSet&) { LetTheNewScreenPaint(); }

inline void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}
inline void Click(const Control& control) {
    ASSERT_TRUE(control) << "the control's window is closed";
    Click(NativeWidget(control));
}

// A control's place and size as designed, in twips.
inline QRect DesignRect(const QWidget* widget) {
    return {LeftTwips(widget), TopTwips(widget), WidthTwips(widget), HeightTwips(widget)};
}
inline QRect DesignRect(const Control& control) {
    const TwipRect place = control.Place();
    return {place.left, place.top, place.width, place.height};
}

// The font a control is written in, as font matching resolved it: the installed family, and
// the design's pixel size on the window's scale.
inline void ExpectShownFont(const QWidget* widget, const char* family, int designPixels,
                            bool bold) {
    ASSERT_NE(widget, nullptr);
    const QFontInfo shown(widget->font());
    EXPECT_EQ(PlainFamily(shown.family()), QLatin1String(family));
    EXPECT_EQ(shown.pixelSize(), std::lround(designPixels * DesignScale(widget)));
    EXPECT_EQ(shown.bold(), bold);
}
inline void ExpectShownFont(const Control& control, const char* family, int designPixels,
                            bool bold) {
    ExpectShownFont(NativeWidget(control), family, designPixels, bold);
}

// What a window holds on the screen, painted bit by bit as things changed, and what drawing
// it afresh gives: the two agree when nothing was left unpainted or painted stale.
inline QImage ShownImage(QWidget* top) {
    return top->screen()->grabWindow(top->winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}
inline QImage RedrawnImage(QWidget* top) {
    QImage image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Qt does not paint a picture box that shows itself; it is drawn afresh here.
    QPainter painter(&image);
    for (PictureBoxWidget* box : top->findChildren<PictureBoxWidget*>()) {
        if (box->PresentedDirectly() && box->isVisibleTo(top)) {
            painter.drawImage(box->mapTo(top, QPoint(0, 0)), box->Composed(box->rect()));
        }
    }
    return image;
}
inline QImage ShownImage(const Form& form) { return ShownImage(NativeWindow(form)); }
inline QImage RedrawnImage(const Form& form) { return RedrawnImage(NativeWindow(form)); }

}  // namespace qf::test
