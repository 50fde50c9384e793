#pragma once
// Drives a real message box while it waits for an answer: runs it as the program does and
// calls |player| once it is on the screen. A box still open after |giveUpMs| is ended without
// an answer, so a test fails instead of hanging.
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/message_box.h"

namespace qf::test {

// Returns what |run| (RunMessageBox unless given) made of the answer.
inline int RunMessageBoxWithPlayer(QMessageBox& box, const std::function<void(QMessageBox&)>& player,
                                   int settleMs = 0, int giveUpMs = 5000,
                                   const std::function<int(QMessageBox&)>& run = RunMessageBox) {
    QPointer<QMessageBox> guard(&box);
    QTimer::singleShot(0, &box, [guard, player, settleMs, giveUpMs] {
        if (!QTest::qWaitForWindowExposed(guard.data(), giveUpMs)) return;
        if (settleMs > 0) QTest::qWait(settleMs);  // the window manager places and stacks it
        if (guard) player(*guard);
    });
    QTimer::singleShot(giveUpMs, &box, [guard] {
        if (guard && guard->isVisible()) guard->done(-1);
    });
    return run(box);
}

}  // namespace qf::test
