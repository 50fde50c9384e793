/*
 * Keeps a picture box's child widgets on a hidden stage, so Qt neither paints nor moves them and
 * the box draws them itself. Children go onto the stage when this is made and again on each
 * Changes call, and go back to the box when it is destroyed, each keeping its own hidden setting.
 * The drawn_ list records each child's last drawn place. Changes compares that place with the
 * current one and returns both rectangles of any difference.
 */
#include "platform/ui_qt/staged_children.h"

namespace qf {
namespace {

// Reparenting hides a widget; its own setting is given back.
void MoveTo(QWidget& child, QWidget& parent) {
    const bool hidden = child.isHidden();
    child.setParent(&parent);
    child.setVisible(!hidden);
}

}  // namespace

StagedChildren::StagedChildren(QWidget& box, const QWidget* holder)
    : box_(box), holder_(holder), stage_(new QWidget(&box)) {
    // At the box's origin and size, so the children keep their coordinates.
    stage_->setGeometry(box.rect());
    stage_->hide();
    TakeNewChildren();
}

StagedChildren::~StagedChildren() {
    for (QObject* object : stage_->children()) {
        if (auto* child = qobject_cast<QWidget*>(object)) MoveTo(*child, box_);
    }
    delete stage_;
}

QRect StagedChildren::PlaceOf(const QWidget& child) {
    return child.isHidden() ? QRect() : child.geometry();
}

void StagedChildren::TakeNewChildren() {
    for (QObject* object : box_.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child == holder_ || child == stage_ || child->isWindow()) continue;
        MoveTo(*child, *stage_);
        // Not drawn yet: its place is a change.
        drawn_.push_back({child, QRect()});
    }
}

std::vector<QWidget*> StagedChildren::Shown() const {
    std::vector<QWidget*> shown;
    for (QObject* object : stage_->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isHidden()) shown.push_back(child);
    }
    return shown;
}

void StagedChildren::Scroll(int dx, int dy) {
    const QPoint by(dx, dy);
    for (Drawn& drawn : drawn_) {
        if (drawn.child) drawn.child->move(drawn.child->pos() + by);
        // The recorded place moves with the child, so a scroll by itself is not reported by
        // Changes.
        drawn.place.translate(by);
    }
}

QRegion StagedChildren::Changes() {
    TakeNewChildren();
    QRegion changed;
    for (auto drawn = drawn_.begin(); drawn != drawn_.end();) {
        // A deleted child counts as shown nowhere, so its last place is reported once as changed
        // before its entry is erased.
        const QRect now = drawn->child ? PlaceOf(*drawn->child) : QRect();
        if (now != drawn->place) {
            changed |= drawn->place;
            changed |= now;
            drawn->place = now;
        }
        if (drawn->child) {
            ++drawn;
        } else {
            drawn = drawn_.erase(drawn);
        }
    }
    return changed;
}

}  // namespace qf
