#pragma once
// Drives a real message box while it waits for an answer: runs it as the program does and
// calls |player| once it is on the screen and, when |ready| is given, once |ready| holds (a
// window manager places and stacks a box some time after it is exposed). A box still open
// after |giveUpMs| is ended without an answer, so a test fails instead of hanging.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/message_box.h"

namespace qf::test {

inline void RunMessageBoxWithPlayer(QMessageBox& box, const std::function<void(QMessageBox&)>& player,
                                    const std::function<bool(const QMessageBox&)>& ready = {},
                                    int giveUpMs = 5000) {
    QPointer<QMessageBox> guard(&box);
    QTimer::singleShot(0, &box, [guard, player, ready, giveUpMs] {
        if (!QTest::qWaitForWindowExposed(guard.data())) {
            ADD_FAILURE() << "the message box was never exposed";
            return;
        }
        if (ready && !QTest::qWaitFor([&] { return !guard || ready(*guard); }, giveUpMs)) {
            ADD_FAILURE() << "the message box never became ready for its player";
            return;
        }
        if (guard) player(*guard);
    });
    QTimer::singleShot(giveUpMs, &box, [guard] {
        if (guard && guard->isVisible()) guard->done(-1);
    });
    RunMessageBox(box);
}

}  // namespace qf::test
