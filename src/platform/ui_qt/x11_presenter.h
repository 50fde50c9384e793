#pragma once
// Shows a picture box on an X11 display through a window of its own, which the X server draws
// from a pixmap holding what the box shows. A scroll moves the pixmap's pixels inside the
// server and only the strips that changed are sent; Qt never repaints the box. Qt's own
// painting costs a repaint, a copy into its back buffer and a round trip to the server on
// every frame, and at 64 frames a second that was most of what an open credits window cost.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>
#include <memory>

class QWidget;

namespace qf {

class X11Presenter {
public:
    // What the box shows in |area|, in its pixels, drawn afresh.
    using Compose = std::function<QImage(const QRect& area)>;
    // Where the box shows something else since last asked, beyond what it was told of.
    using Changes = std::function<QRegion()>;

    // Null where the box cannot be shown this way: not on X11, at a device-pixel ratio other
    // than 1, or on a server that does not keep pixels as 32-bit 0x00RRGGBB words.
    static std::unique_ptr<X11Presenter> Create(QWidget& box, Compose compose, Changes changes);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Everything shown moves by |dx|, |dy| pixels; the strip uncovered is drawn afresh.
    void Scroll(int dx, int dy);
    // |area| of the box shows something else now.
    void Changed(const QRect& area);
    // The box's size changed.
    void Resized();
    // Sends what changed now, instead of when the event loop next starts or ends a round.
    void PresentNow();

    // The window is on the screen, showing what was last presented.
    bool Shown() const;

    // The box's child widget that holds the presenting window: not one of its controls.
    const QWidget* Holder() const;

private:
    class Window;
    struct Server;
    X11Presenter(QWidget& box, Compose compose, Changes changes, std::unique_ptr<Server> server);

    void Schedule();
    // One round of the event loop: sends what changed.
    void Round();
    // Sends what is due, with the changes already taken in.
    void Send();
    void Exposed();
    void MakePixmap();
    void Put(const QImage& image, QPoint at);

    QWidget& box_;
    Compose compose_;
    Changes changes_;
    std::unique_ptr<Server> server_;
    Window* window_ = nullptr;   // owned by holder_
    QWidget* holder_ = nullptr;  // a child of the box
    QSize size_;
    QRegion due_;     // parts of the pixmap that no longer show what the box shows
    QRegion stale_;   // parts of the window that no longer show the pixmap
    bool scheduled_ = false;
};

}  // namespace qf
