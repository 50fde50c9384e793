#pragma once
// The child widgets of a picture box that shows itself (x11_presenter.h). Visible children
// cost Qt a move with its region work and events every time a scroll moves them, 64 times a
// second on the credits' panel. Under a stage that is never shown they are plain state: Qt
// neither paints nor moves them on the screen, and the box draws them. Each keeps its own
// shown or hidden setting. What was last drawn where is kept, so that a move, a resize, a
// show or a hide is found by comparing instead of by events, which hidden widgets do not get.
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <vector>

namespace qf {

class StagedChildren {
public:
    // |box|'s children other than |holder| go onto the stage.
    StagedChildren(QWidget& box, const QWidget* holder);
    // The children go back to the box, as they were.
    ~StagedChildren();
    StagedChildren(const StagedChildren&) = delete;
    StagedChildren& operator=(const StagedChildren&) = delete;

    bool IsStage(const QWidget& widget) const { return &widget == stage_; }
    const QWidget& Stage() const { return *stage_; }
    // The children not hidden, bottom first.
    std::vector<QWidget*> Shown() const;
    // Moves every child by |dx|, |dy|, with what was drawn of them.
    void Scroll(int dx, int dy);
    // Takes in children added to the box since, and gives where the box now shows something
    // else than when this was last asked: the old and new places of each child that moved,
    // was resized, shown, hidden, added or deleted.
    QRegion Changes();

private:
    struct Drawn {
        QPointer<QWidget> child;
        QRect place;  // empty when not shown
    };
    static QRect PlaceOf(const QWidget& child);
    void TakeNewChildren();

    QWidget& box_;
    const QWidget* holder_;
    QWidget* stage_;
    std::vector<Drawn> drawn_;
};

}  // namespace qf
