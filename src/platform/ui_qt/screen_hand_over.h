#pragma once
// Moving between full screens closes the old screen before the new one opens, and a window
// shows nothing (black, where no other window lies under it) from the moment it is mapped until
// it has painted. So the old screen's window stays on the screen, inert, under the new one,
// and goes only once the new screen has painted itself over it: the player never sees black.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace qf {

class ScreenHandOver : public QObject {
public:
    ScreenHandOver();
    ~ScreenHandOver() override;
    ScreenHandOver(const ScreenHandOver&) = delete;
    ScreenHandOver& operator=(const ScreenHandOver&) = delete;

    // A move between full screens starts: full screens closed from now on are held.
    void Begin();
    // The move has opened what it opens: without a new full screen showing, nothing is kept.
    void End();
    bool Moving() const { return moving_; }

    // Keeps a closed full screen's window (now ours to delete) until the next one has painted.
    void Hold(QWidget* closedScreen);
    // The new full screen is being shown: the held windows go after its first paint.
    void Showing(QWidget& newScreen);
    // Hides and deletes the held windows now.
    void Release();

    bool Holding() const { return !held_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsHeld(const QObject* object) const;

    std::vector<QPointer<QWidget>> held_;
    QPointer<QWidget> awaited_;
    QTimer lastResort_;
    bool moving_ = false;
};

// The program's one hand-over, made on first use (the application exists by then) and kept
// until the process ends: a window may still be held while the application goes.
ScreenHandOver& TheScreenHandOver();

}  // namespace qf
