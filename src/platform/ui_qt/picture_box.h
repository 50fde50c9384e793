#pragma once
// A picture box's widget: a widget with a persistent 32-bit surface and a window handle of its own.
// GDI calls reach it through its handle: GetDC(Handle()) draws into the surface, a BitBlt
// from that context reads what the box shows, and invalidation or an immediate redraw
// repaints it. It may carry a background picture, drawn at its actual size from the top
// left over the back colour.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/window_surface.h"

namespace qf {

class StagedChildren;
class X11Presenter;

class PictureBoxWidget : public QWidget, private win32::WindowSurfaceOwner {
    Q_OBJECT
public:
    explicit PictureBoxWidget(QWidget* parent = nullptr);
    ~PictureBoxWidget() override;
    PictureBoxWidget(const PictureBoxWidget&) = delete;
    PictureBoxWidget& operator=(const PictureBoxWidget&) = delete;

    win32::HWND Handle() const { return hwnd_; }
    // The box's own device context, valid as long as the box.
    win32::HDC Hdc() const { return hdc_; }

    // Replaces the surface's content with the back colour and |picture| over it.
    void SetPicture(const QImage& picture);
    // Loads a picture file (any format Qt reads); false when it cannot be read, and the box
    // then keeps what it shows.
    bool LoadPicture(const QString& path);
    const QImage& Picture() const { return picture_; }

    void SetBackColor(const QColor& color);
    QColor BackColor() const { return backColor_; }

    // Moves what the box shows and its child widgets by |dx|, |dy| pixels; the strip
    // uncovered shows the background, and only it is painted. A box that scrolls, and holds
    // only labels without a click action, is shown through an X11Presenter where the display
    // allows it, from its first scroll on; its labels are then kept on a stage that Qt does
    // not show (staged_children.h), and the box draws them.
    void ScrollContents(int dx, int dy);
    bool PresentedDirectly() const { return presenter_ != nullptr; }
    // Presented directly, and its window is on the screen.
    bool PresentationShown() const;

    // Draws what the box shows again, now.
    void Refresh();
    // The box that holds |child| as its child control, if any.
    static PictureBoxWidget* Holding(const QWidget& child);
    // A child control shows something else, where it is.
    void ChildChanged(const QWidget& child);
    // A child control takes clicks: Qt shows the box and its children again.
    void ChildTakesClicks();
    // What the box shows in |area| (its pixels), drawn afresh: its surface, and its visible
    // child widgets over it.
    QImage Composed(const QRect& area);

    // What the box shows, as an image (a copy of the surface).
    QImage Snapshot();
    const win32::Surface& Pixels() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    win32::Surface& WindowPixels() override;
    void SyncSurfaceSize();
    void InvalidateArea(const win32::RECT* rect) override;
    void RepaintNow() override;

    QImage SurfaceImage() const;
    // The children not hidden while Qt paints the box (a box that shows itself asks its stage).
    std::vector<QWidget*> ShownChildren() const;
    QImage Composed(const QRect& area, const std::vector<QWidget*>& shown);
    void DrawBackground(const QRect& area);
    void MoveSurface(int dx, int dy);
    // Shows |area| again: through the presenter, or by a Qt update.
    void Show(const QRect& area);
    bool ChildrenCanBeStaged() const;
    void PresentDirectly();
    void StopPresentingDirectly();

    win32::Surface surface_;
    win32::HWND hwnd_;
    win32::HDC hdc_;
    QImage picture_;
    QColor backColor_{240, 240, 240};
    // The surface holds the back colour everywhere and nothing else: scrolling it changes
    // nothing. Drawing the background over it all sets it; a picture or any drawing through
    // the handle clears it.
    bool plain_ = false;

    std::unique_ptr<X11Presenter> presenter_;
    std::unique_ptr<StagedChildren> staged_;  // while presented directly
    bool presenterTried_ = false;
};

}  // namespace qf
