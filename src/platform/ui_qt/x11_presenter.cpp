#include "platform/ui_qt/x11_presenter.h"

#include <QAbstractEventDispatcher>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace qf {

// The connection Qt talks to the server on, and what the presenter made there.
struct X11Presenter::Server {
    xcb_connection_t* connection = nullptr;
    std::uint8_t depth = 0;
    xcb_gcontext_t gc = 0;
    xcb_pixmap_t pixmap = 0;
    xcb_window_t window = 0;

    ~Server() {
        if (pixmap != 0) xcb_free_pixmap(connection, pixmap);
        if (gc != 0) xcb_free_gc(connection, gc);
        xcb_flush(connection);
    }
};

// The presenting window: Qt makes and places it, and tells when it is exposed; it has no
// back buffer, and nothing but the presenter draws into it.
class X11Presenter::Window final : public QWindow {
public:
    explicit Window(X11Presenter& owner) : owner_(owner) {
        // Clicks reach the box's window beneath, as they would without this one.
        setFlag(Qt::WindowTransparentForInput);
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed()) owner_.Exposed();
    }

private:
    X11Presenter& owner_;
};

namespace {

// Whether the server keeps a pixel of |window| as the 32-bit little-endian 0x00RRGGBB word
// that QImage::Format_RGB32 holds, so the box's pixels can be sent as they are.
bool TakesRgb32(xcb_connection_t* connection, xcb_window_t window, std::uint8_t* depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;

    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool answered = geometry != nullptr && attributes != nullptr;
    const std::uint8_t windowDepth = answered ? geometry->depth : 0;
    const xcb_visualid_t visual = answered ? attributes->visual : 0;
    std::free(geometry);
    std::free(attributes);
    if (!answered || windowDepth != 24) return false;

    bool wordPerPixel = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == windowDepth) wordPerPixel = format.data->bits_per_pixel == 32;
    }
    if (!wordPerPixel) return false;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto type = xcb_depth_visuals_iterator(depths.data); type.rem;
                 xcb_visualtype_next(&type)) {
                if (type.data->visual_id != visual) continue;
                *depth = windowDepth;
                return type.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       type.data->red_mask == 0xFF0000 && type.data->green_mask == 0x00FF00 &&
                       type.data->blue_mask == 0x0000FF;
            }
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::Create(QWidget& box, Compose compose,
                                                   Changes changes) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    if (box.devicePixelRatioF() != 1.0) return nullptr;
    auto server = std::make_unique<Server>();
    server->connection = x11->connection();
    std::unique_ptr<X11Presenter> presenter(
        new X11Presenter(box, std::move(compose), std::move(changes), std::move(server)));
    if (presenter->server_->window == 0) return nullptr;
    return presenter;
}

X11Presenter::X11Presenter(QWidget& box, Compose compose, Changes changes,
                           std::unique_ptr<Server> server)
    : box_(box),
      compose_(std::move(compose)),
      changes_(std::move(changes)),
      server_(std::move(server)) {
    window_ = new Window(*this);
    holder_ = QWidget::createWindowContainer(window_, &box_);
    holder_->setGeometry(box_.rect());
    holder_->show();
    const auto id = static_cast<xcb_window_t>(window_->winId());
    if (!TakesRgb32(server_->connection, id, &server_->depth)) {
        delete holder_;  // and the window with it
        holder_ = nullptr;
        window_ = nullptr;
        return;
    }
    server_->window = id;
    server_->gc = xcb_generate_id(server_->connection);
    // No exposure events for copies: the copies read from a pixmap, which is never covered.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(server_->connection, server_->gc, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    MakePixmap();
    // What changed is sent when the event loop has nothing left to do and is about to wait,
    // after the handler that made the changes, at no cost of its own: a queued call would
    // wake the event loop once more on every tick. A loop that runs without waiting (a
    // DoEvents loop, say) sends it as it starts its next round.
    if (auto* loop = QAbstractEventDispatcher::instance(box_.thread())) {
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, window_, [this] { Round(); });
        QObject::connect(loop, &QAbstractEventDispatcher::awake, window_, [this] { Round(); });
    }
    Schedule();
}

X11Presenter::~X11Presenter() {
    // The window, and its hooks in the event loop, go before what it draws with.
    delete holder_;
}

const QWidget* X11Presenter::Holder() const { return holder_; }

bool X11Presenter::Shown() const { return server_->pixmap != 0 && window_->isExposed(); }

void X11Presenter::MakePixmap() {
    size_ = box_.size().expandedTo(QSize(1, 1));
    if (server_->pixmap != 0) xcb_free_pixmap(server_->connection, server_->pixmap);
    server_->pixmap = xcb_generate_id(server_->connection);
    xcb_create_pixmap(server_->connection, server_->depth, server_->pixmap, server_->window,
                      static_cast<std::uint16_t>(size_.width()),
                      static_cast<std::uint16_t>(size_.height()));
    due_ = QRegion(QRect(QPoint(), size_));
    stale_ = due_;
}

void X11Presenter::Resized() {
    holder_->setGeometry(box_.rect());
    MakePixmap();
    Schedule();
}

void X11Presenter::Scroll(int dx, int dy) {
    const QRect all(QPoint(), size_);
    const QRect kept = all.intersected(all.translated(dx, dy));
    if (!kept.isEmpty()) {
        // The server copies overlapping areas as if through a buffer of its own.
        xcb_copy_area(server_->connection, server_->pixmap, server_->pixmap, server_->gc,
                      static_cast<std::int16_t>(kept.left() - dx),
                      static_cast<std::int16_t>(kept.top() - dy),
                      static_cast<std::int16_t>(kept.left()), static_cast<std::int16_t>(kept.top()),
                      static_cast<std::uint16_t>(kept.width()),
                      static_cast<std::uint16_t>(kept.height()));
    }
    // What was due moved with the pixels; the strips uncovered are due as well. Worked out
    // with rectangles: this runs on every tick of a scroll, and usually nothing was due.
    QRegion due = due_.isEmpty() ? QRegion() : due_.translated(dx, dy) & all;
    if (kept.isEmpty()) {
        due = QRegion(all);
    } else {
        if (kept.top() > 0) due |= QRect(0, 0, all.width(), kept.top());
        if (kept.bottom() < all.bottom()) {
            due |= QRect(0, kept.bottom() + 1, all.width(), all.bottom() - kept.bottom());
        }
        if (kept.left() > 0) due |= QRect(0, kept.top(), kept.left(), kept.height());
        if (kept.right() < all.right()) {
            due |= QRect(kept.right() + 1, kept.top(), all.right() - kept.right(), kept.height());
        }
    }
    due_ = due;
    stale_ = QRegion(all);
    Schedule();
}

void X11Presenter::Changed(const QRect& area) {
    const QRect inside = area.intersected(QRect(QPoint(), size_));
    if (inside.isEmpty()) return;
    due_ |= inside;
    stale_ |= inside;
    Schedule();
}

void X11Presenter::Schedule() { scheduled_ = true; }

void X11Presenter::Round() {
    for (const QRect& area : changes_()) Changed(area);
    if (scheduled_) Send();
}

void X11Presenter::Exposed() {
    if (server_->pixmap == 0) return;  // exposed while being made: presented once made
    stale_ = QRegion(QRect(QPoint(), size_));
    PresentNow();
}

void X11Presenter::PresentNow() {
    for (const QRect& area : changes_()) Changed(area);
    Send();
}

void X11Presenter::Send() {
    scheduled_ = false;
    // A window that is not shown is brought up to date when it is exposed.
    if (server_->pixmap == 0 || !window_->isExposed()) return;
    for (const QRect& area : due_) Put(compose_(area), area.topLeft());
    due_ = QRegion();
    const QRect copy = stale_.boundingRect();
    stale_ = QRegion();
    if (!copy.isEmpty()) {
        xcb_copy_area(server_->connection, server_->pixmap, server_->window, server_->gc,
                      static_cast<std::int16_t>(copy.left()), static_cast<std::int16_t>(copy.top()),
                      static_cast<std::int16_t>(copy.left()), static_cast<std::int16_t>(copy.top()),
                      static_cast<std::uint16_t>(copy.width()),
                      static_cast<std::uint16_t>(copy.height()));
    }
    xcb_flush(server_->connection);
}

void X11Presenter::Put(const QImage& image, QPoint at) {
    if (image.isNull() || image.format() != QImage::Format_RGB32) return;
    // Requests have a size limit (in 4-byte units); a large area goes in bands of rows.
    const std::size_t limit =
        std::min<std::size_t>(std::size_t{xcb_get_maximum_request_length(server_->connection)} * 4,
                              std::size_t{1} << 20) -
        64;
    const auto rowBytes = static_cast<std::size_t>(image.bytesPerLine());
    const int band = std::max(1, static_cast<int>(limit / rowBytes));
    for (int top = 0; top < image.height(); top += band) {
        const int rows = std::min(band, image.height() - top);
        xcb_put_image(server_->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, server_->pixmap,
                      server_->gc, static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y() + top), 0, server_->depth,
                      static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)),
                      image.constScanLine(top));
    }
}

}  // namespace qf
