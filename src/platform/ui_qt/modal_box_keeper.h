#pragma once
// Keeps an open modal box where the player can answer it. A modal box blocks every other
// window of the program, so a box out of sight (minimised with its owner, or covered by a
// window raised or opened behind its back) leaves a program that ignores every click. While
// the box is the innermost open modal window, the keeper brings it and its owners back
// (restored, raised, active) when the box is shown, when it or an owner is minimised, when
// another window of the program is shown, and when another window of the program gets the
// focus (the player clicked it).
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qf {

class ModalBoxKeeper final : public QObject {
public:
    explicit ModalBoxKeeper(QWidget& box);
    ~ModalBoxKeeper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleBringBack();
    void BringBack();

    QPointer<QWidget> box_;
    bool scheduled_ = false;
};

}  // namespace qf
