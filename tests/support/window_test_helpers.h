#pragma once
// Small helpers for tests of real windows: stand-ins for windows of other parts of the
// program, clicks, and the deferred deletion of closed windows' controls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <cmath>

#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/units.h"
#include "platform/window_set.h"

namespace qf::test {

// A window of another part of the program, reduced to its name and kind.
class StandInForm final : public Form {
public:
    using Form::Form;

protected:
    void CreateControls(QWidget&) override {}
};

// Lets deferred deletions of closed windows' controls happen now.
inline void DeleteClosedControls() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A closed full screen stays on the screen until the next one has painted over it: lets the
// new one paint (bounded), then deletes what closed, the held screen last, as it goes last.
inline void LetTheNewScreenPaint(WindowSet& windows) {
    DeleteClosedControls();
    QElapsedTimer clock;
    clock.start();
    while (windows.HandOver().Holding() && clock.elapsed() < 10000) QTest::qWait(1);
    EXPECT_FALSE(windows.HandOver().Holding()) << "the new full screen never painted";
    DeleteClosedControls();
}

inline void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A control's place and size as designed, in twips.
inline QRect DesignRect(const QWidget* widget) {
    return {LeftTwips(widget), TopTwips(widget), WidthTwips(widget), HeightTwips(widget)};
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

// What a window holds on the screen, painted bit by bit as things changed, and what drawing
// it afresh gives: the two agree when nothing was left unpainted or painted stale.
inline QImage ShownImage(QWidget* top) {
    return top->screen()->grabWindow(top->winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}
inline QImage RedrawnImage(QWidget* top) {
    return top->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace qf::test
