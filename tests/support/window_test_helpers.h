#pragma once
// Small helpers for tests of real windows: stand-ins for windows of other parts of the
// program, clicks, and the deferred deletion of closed windows' controls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include "platform/form.h"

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

inline void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

}  // namespace qf::test
