#include "platform/ui_qt/qt_peers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>

#include "platform/ui_qt/click_controls.h"
#include "platform/ui_qt/command_button.h"
#include "platform/ui_qt/fonts.h"
#include "platform/ui_qt/picture_box.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/ui_qt/qt_picture.h"
#include "platform/ui_qt/screen_hand_over.h"
#include "platform/ui_qt/shape_widget.h"
#include "platform/ui_qt/units.h"
#include "platform/win32/handle_table.h"

namespace qf {

QColor ResolveColour(Colour colour) {
    if (!colour.IsSystem()) return QColor(colour.Red(), colour.Green(), colour.Blue());
    const QPalette palette = QApplication::palette();
    const std::uint32_t index = colour.value & 0xFFu;
    if (index == (kHighlight.value & 0xFFu)) return palette.color(QPalette::Highlight);
    if (index == (kButtonText.value & 0xFFu)) return palette.color(QPalette::ButtonText);
    if (index == (kButtonFace.value & 0xFFu)) return palette.color(QPalette::Button);
    if (index == (kWindowText.value & 0xFFu)) return palette.color(QPalette::WindowText);
    // The window background, and any colour the windows do not use.
    return palette.color(QPalette::Window);
}

namespace {

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) { return text.toStdString(); }

void SetRole(QWidget& widget, QPalette::ColorRole role, Colour colour) {
    QPalette colours = widget.palette();
    colours.setColor(role, ResolveColour(colour));
    widget.setPalette(colours);
}

// The action of a control, run from a copy: the handler may replace it or close the window.
void Run(const std::function<void()>& action) {
    if (!action) return;
    const std::function<void()> copy = action;
    copy();
}

// Every property of every kind; each kind overrides what it has and ignores the rest.
class QtControlPeer : public ControlPeer {
public:
    QtControlPeer(ControlKind kind, std::string_view name, QWidget* widget,
                  std::shared_ptr<QtWindowState> state)
        : kind_(kind), name_(name), widget_(widget), state_(std::move(state)) {}

    ControlKind Kind() const override { return kind_; }
    const std::string& Name() const override { return name_; }
    bool Alive() const override { return state_->alive && widget_; }

    // The control's widget while its window is open.
    QWidget* Widget() const { return Alive() ? widget_.data() : nullptr; }

    void Move(const TwipRect& rect) override {
        if (QWidget* widget = Widget()) {
            PlaceTwips(widget, rect.left, rect.top, rect.width, rect.height);
        }
    }
    TwipRect Place() const override {
        const QWidget* widget = Widget();
        if (!widget) return {};
        return PlaceTwipsOf(widget);
    }
    void SetVisible(bool visible) override {
        if (QWidget* widget = Widget()) widget->setVisible(visible);
    }
    // The control's own setting: a control of a window not shown yet is visible.
    bool Visible() const override {
        const QWidget* widget = Widget();
        return widget && !widget->isHidden();
    }
    void SetEnabled(bool enabled) override {
        if (QWidget* widget = Widget()) widget->setEnabled(enabled);
    }
    bool Enabled() const override {
        const QWidget* widget = Widget();
        return widget && !widget->testAttribute(Qt::WA_Disabled);
    }

    void SetText(std::string_view) override {}
    std::string Text() const override { return {}; }
    void SetFont(const Font& font) override {
        if (QWidget* widget = Widget()) widget->setFont(DesignFont(font, state_->fit.scale));
    }
    void SetForeColour(Colour) override {}
    void SetBackColour(Colour) override {}
    void SetOpaque(bool) override {}
    void SetAlignment(Alignment) override {}
    void SetVerticalAlignment(VerticalAlignment) override {}
    void SetWordWrap(bool) override {}
    void SetBorder(bool) override {}
    int TextWidth() const override { return 0; }
    void SetAutoSize(bool) override {}
    void SetPicture(const Picture&) override {}
    void SetStretch(bool) override {}
    void SetShape(ShapeKind) override {}
    void SetBorderColour(Colour) override {}
    void SetBorderWidth(int) override {}
    void SetFill(Colour, Colour) override {}
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    int Value() const override { return 0; }
    void OnClick(std::function<void()>) override {}
    void OnChange(std::function<void()>) override {}
    win32::HWND WindowHandle() const override { return 0; }
    win32::HDC DeviceContext() const override { return 0; }
    void Refresh() override {}
    void ScrollContents(int, int) override {}

protected:
    template <class W>
    W* As() const {
        return static_cast<W*>(Widget());
    }
    // |action| as a control's handler: a closed window's widget that is still around (its
    // deletion waits for the handlers on the stack) runs nothing. Empty stays empty.
    std::function<void()> WhileOpen(std::function<void()> action) const {
        if (!action) return {};
        return [state = std::weak_ptr<QtWindowState>(state_), action = std::move(action)] {
            const auto open = state.lock();
            if (open && open->alive) action();
        };
    }
    // The scale its window's design is shown at.
    double Scale() const { return state_->fit.scale; }

private:
    ControlKind kind_;
    std::string name_;
    QPointer<QWidget> widget_;
    std::shared_ptr<QtWindowState> state_;
};

class LabelPeer final : public QtControlPeer {
public:
    using QtControlPeer::QtControlPeer;

    void SetText(std::string_view text) override {
        if (auto* label = As<ClickLabel>()) label->setText(ToQt(text));
        ApplyAutoSize();
        ShowChange();
    }
    std::string Text() const override {
        const auto* label = As<ClickLabel>();
        return label ? FromQt(label->text()) : std::string();
    }
    void SetForeColour(Colour colour) override {
        if (auto* label = As<ClickLabel>()) SetRole(*label, QPalette::WindowText, colour);
        ShowChange();
    }
    void SetBackColour(Colour colour) override {
        backColourSet_ = true;
        if (auto* label = As<ClickLabel>()) {
            SetRole(*label, QPalette::Window, colour);
            ApplyOpaque(*label);
        }
        ShowChange();
    }
    // A label given a back colour paints it unless told to be transparent; one without
    // leaves what lies under it showing, as the windows' labels over their artwork do.
    void SetOpaque(bool opaque) override {
        opaque_ = opaque;
        if (auto* label = As<ClickLabel>()) ApplyOpaque(*label);
        ShowChange();
    }
    void SetAlignment(Alignment alignment) override {
        horizontal_ = alignment == Alignment::Center  ? Qt::AlignHCenter
                      : alignment == Alignment::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
        ApplyAlignment();
    }
    void SetVerticalAlignment(VerticalAlignment alignment) override {
        vertical_ = alignment == VerticalAlignment::Center ? Qt::AlignVCenter : Qt::AlignTop;
        ApplyAlignment();
    }
    void SetWordWrap(bool wrap) override {
        if (auto* label = As<ClickLabel>()) label->setWordWrap(wrap);
        ShowChange();
    }
    void SetBorder(bool border) override {
        if (auto* label = As<ClickLabel>()) {
            label->setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
            label->setLineWidth(1);
        }
        ApplyAutoSize();
        ShowChange();
    }
    int TextWidth() const override {
        const auto* label = As<ClickLabel>();
        if (!label) return 0;
        return ToTwips(label->fontMetrics().horizontalAdvance(label->text()), Scale());
    }
    void SetAutoSize(bool autoSize) override {
        autoSize_ = autoSize;
        ApplyAutoSize();
    }
    void SetFont(const Font& font) override {
        QtControlPeer::SetFont(font);
        ApplyAutoSize();
        ShowChange();
    }
    void OnClick(std::function<void()> action) override {
        auto* label = As<ClickLabel>();
        if (!label) return;
        if (action) {
            if (PictureBoxWidget* box = PictureBoxWidget::Holding(*label)) box->ChildTakesClicks();
        }
        label->SetAction(WhileOpen(std::move(action)));
    }

private:
    void ApplyOpaque(ClickLabel& label) const {
        label.setAutoFillBackground(opaque_.value_or(backColourSet_));
    }
    void ApplyAlignment() {
        if (auto* label = As<ClickLabel>()) label->setAlignment(horizontal_ | vertical_);
        ShowChange();
    }
    // A label inside a picture box that shows itself (see PictureBoxWidget) is not repainted
    // by Qt: the box is told what it shows now. The box finds moves, resizes, showing and
    // hiding by itself.
    void ShowChange() {
        auto* label = As<ClickLabel>();
        if (!label) return;
        if (PictureBoxWidget* box = PictureBoxWidget::Holding(*label)) box->ChildChanged(*label);
    }
    // Sized to its text in whole pixels of its font, its top left kept; the design size
    // follows, so the twips it reports are those pixels'.
    void ApplyAutoSize() {
        auto* label = As<ClickLabel>();
        if (!label || !autoSize_) return;
        label->AdjustSize();
        ResizeTwips(label, ToTwips(label->width(), Scale()), ToTwips(label->height(), Scale()));
    }

    bool autoSize_ = false;

    Qt::Alignment horizontal_ = Qt::AlignLeft;
    Qt::Alignment vertical_ = Qt::AlignTop;
    std::optional<bool> opaque_;
    bool backColourSet_ = false;
};

class ImagePeer final : public QtControlPeer {
public:
    using QtControlPeer::QtControlPeer;

    void SetPicture(const Picture& picture) override {
        if (auto* image = As<HotSpot>()) image->SetPicture(PixmapOf(picture));
    }
    void SetStretch(bool stretch) override {
        if (auto* image = As<HotSpot>()) image->SetStretch(stretch);
    }
    void SetBorder(bool border) override {
        if (auto* image = As<HotSpot>()) image->SetBorder(border);
    }
    void OnClick(std::function<void()> action) override {
        if (auto* image = As<HotSpot>()) image->SetAction(WhileOpen(std::move(action)));
    }
};

class PictureBoxPeer final : public QtControlPeer {
public:
    using QtControlPeer::QtControlPeer;

    void SetPicture(const Picture& picture) override {
        if (auto* box = As<PictureBoxWidget>()) box->SetPicture(PixmapOf(picture).toImage());
    }
    void SetBackColour(Colour colour) override {
        if (auto* box = As<PictureBoxWidget>()) box->SetBackColor(ResolveColour(colour));
    }
    win32::HWND WindowHandle() const override {
        const auto* box = As<PictureBoxWidget>();
        return box ? box->Handle() : 0;
    }
    win32::HDC DeviceContext() const override {
        const auto* box = As<PictureBoxWidget>();
        return box ? box->Hdc() : 0;
    }
    void Refresh() override {
        if (auto* box = As<PictureBoxWidget>()) box->Refresh();
    }
    void ScrollContents(int dx, int dy) override {
        if (auto* box = As<PictureBoxWidget>()) box->ScrollContents(dx, dy);
    }
};

class CommandButtonPeer final : public QtControlPeer {
public:
    CommandButtonPeer(ControlKind kind, std::string_view name, CommandButtonWidget* button,
                      std::shared_ptr<QtWindowState> state)
        : QtControlPeer(kind, name, button, std::move(state)) {
        // A click, and Space or Return on the focused button. The peer lives as long as the
        // button, which is deleted only once the signal's emission is over.
        QObject::connect(button, &QPushButton::clicked, button, [this] {
            if (Alive()) Run(action_);
        });
    }

    void SetText(std::string_view text) override {
        if (auto* button = As<CommandButtonWidget>()) button->setText(ToQt(text));
    }
    std::string Text() const override {
        const auto* button = As<CommandButtonWidget>();
        return button ? FromQt(button->text()) : std::string();
    }
    void SetForeColour(Colour colour) override {
        if (auto* button = As<CommandButtonWidget>()) SetRole(*button, QPalette::ButtonText, colour);
    }
    void SetBackColour(Colour colour) override {
        if (auto* button = As<CommandButtonWidget>()) SetRole(*button, QPalette::Button, colour);
    }
    void SetPicture(const Picture& picture) override {
        if (auto* button = As<CommandButtonWidget>()) button->SetPicture(PixmapOf(picture));
    }
    void OnClick(std::function<void()> action) override {
        if (Alive()) action_ = std::move(action);
    }

private:
    std::function<void()> action_;
};

class ShapePeer final : public QtControlPeer {
public:
    using QtControlPeer::QtControlPeer;

    void SetShape(ShapeKind kind) override {
        if (auto* shape = As<ShapeWidget>()) shape->SetRounded(kind == ShapeKind::RoundedRectangle);
    }
    void SetBorderColour(Colour colour) override {
        if (auto* shape = As<ShapeWidget>()) shape->SetBorderColour(ResolveColour(colour));
    }
    void SetBorderWidth(int pixels) override {
        if (auto* shape = As<ShapeWidget>()) shape->SetBorderWidth(pixels);
    }
    void SetFill(Colour top, Colour bottom) override {
        if (auto* shape = As<ShapeWidget>()) shape->SetFill(ResolveColour(top), ResolveColour(bottom));
    }
};

// A one-line edit box that, while hidden, keeps the text it is given until it is shown: a
// hidden box written on every tick of a timer (the credits' offset) spent a tenth of its
// window's time laying out text that nobody saw.
class TextBoxWidget final : public QLineEdit {
public:
    explicit TextBoxWidget(QWidget* parent) : QLineEdit(parent) {
        // Whatever the widget itself is given replaces a text kept for later.
        connect(this, &QLineEdit::textChanged, this, [this] { kept_.reset(); });
    }
    // True when the text is kept for later instead of set now.
    bool SetTextWhenSeen(const QString& text) {
        if (!isHidden()) {
            kept_.reset();
            setText(text);
            return false;
        }
        kept_ = text;
        return true;
    }
    QString CurrentText() const { return kept_ ? *kept_ : text(); }

    void setVisible(bool visible) override {
        if (visible && kept_) {
            const QString text = *kept_;
            setText(text);
        }
        QLineEdit::setVisible(visible);
    }

private:
    std::optional<QString> kept_;
};

class TextBoxPeer final : public QtControlPeer {
public:
    TextBoxPeer(ControlKind kind, std::string_view name, TextBoxWidget* edit,
                std::shared_ptr<QtWindowState> state)
        : QtControlPeer(kind, name, edit, std::move(state)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
            if (Alive()) Run(onChange_);
        });
    }

    void SetText(std::string_view text) override {
        auto* edit = As<TextBoxWidget>();
        if (!edit) return;
        // A text kept for later changes nothing in the widget, so no signal tells of it.
        if (edit->SetTextWhenSeen(ToQt(text))) Run(onChange_);
    }
    std::string Text() const override {
        const auto* edit = As<TextBoxWidget>();
        return edit ? FromQt(edit->CurrentText()) : std::string();
    }
    void SetForeColour(Colour colour) override {
        if (auto* edit = As<QLineEdit>()) SetRole(*edit, QPalette::Text, colour);
    }
    void SetBackColour(Colour colour) override {
        if (auto* edit = As<QLineEdit>()) SetRole(*edit, QPalette::Base, colour);
    }
    void OnChange(std::function<void()> action) override {
        if (Alive()) onChange_ = std::move(action);
    }

private:
    std::function<void()> onChange_;
};

class ProgressBarPeer final : public QtControlPeer {
public:
    using QtControlPeer::QtControlPeer;

    void SetRange(int minimum, int maximum) override {
        if (auto* bar = As<QProgressBar>()) bar->setRange(minimum, maximum);
    }
    void SetValue(int value) override {
        if (auto* bar = As<QProgressBar>()) bar->setValue(value);
    }
    int Value() const override {
        const auto* bar = As<QProgressBar>();
        return bar ? bar->value() : 0;
    }
};

// Holds a control's peer for as long as its widget lives: the handles' weak references
// expire when the widget goes.
class PeerHolder final : public QObject {
public:
    PeerHolder(QWidget* widget, std::shared_ptr<ControlPeer> peer)
        : QObject(widget), peer_(std::move(peer)) {}

private:
    std::shared_ptr<ControlPeer> peer_;
};

// Runs |then| once |watched| is first exposed, or soon after |watched| goes without having
// been exposed. A window manager stacks a window mapped after its owner above it, as its
// transient; one mapped before its owner is covered when the owner maps and takes the focus,
// and a raise afterwards did not reliably win against that on a busy machine.
class OnFirstExpose : public QObject {
public:
    OnFirstExpose(QWindow& watched, QObject& context, std::function<void()> then)
        : QObject(&watched), context_(&context), then_(std::move(then)) {
        watched.installEventFilter(this);
    }
    ~OnFirstExpose() override {
        // Not from inside the owner's destruction: from the event loop, if still wanted.
        if (then_ && context_) QTimer::singleShot(0, context_.data(), std::move(then_));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (then_ && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            auto then = std::move(then_);
            then_ = nullptr;
            deleteLater();
            then();
        }
        return false;
    }

private:
    QPointer<QObject> context_;
    std::function<void()> then_;
};

// The mean colour of a picture's top and left edges: what a scaled full screen shows around
// its design, so that the margins continue the artwork instead of framing it.
QColor EdgeColour(const QPixmap& picture) {
    const QImage image = picture.toImage();
    const QImage edges[] = {image.copy(0, 0, image.width(), 1), image.copy(0, 0, 1, image.height())};
    int red = 0, green = 0, blue = 0;
    for (const QImage& edge : edges) {
        const QColor mean =
            edge.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
        red += mean.red();
        green += mean.green();
        blue += mean.blue();
    }
    return QColor(red / 2, green / 2, blue / 2);
}

}  // namespace

// The top-level widget of one opening. A close asked for by the user (close box, Alt+F4)
// goes through the form, so it runs the same close handling as a programmatic close.
class QtFormWidget final : public QWidget {
public:
    explicit QtFormWidget(Form& form) : form_(&form) {}
    // The window has closed: what reaches it now is no longer the form's.
    void Forget() { form_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // Closing hides and deletes this widget itself.
        if (form_ == nullptr || form_->CloseFromUser()) {
            event->accept();
        } else {
            event->ignore();
        }
    }

private:
    Form* form_;
};

QtFormPeer::QtFormPeer(Form& form, const FormStyle& style)
    : style_(style), state_(std::make_shared<QtWindowState>()) {
    auto* top = new QtFormWidget(form);
    top->setAttribute(Qt::WA_DeleteOnClose, false);
    top->setObjectName(QString::fromStdString(form.Name()));
    if (style.kind == FormStyle::Kind::FullScreen) {
        // A full screen without a taskbar button is a tool window without a frame.
        top->setWindowFlags(style.inTaskbar ? Qt::Window | Qt::FramelessWindowHint
                                            : Qt::Tool | Qt::FramelessWindowHint);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize size = screen->geometry().size();
            state_->fit = FitDesign(style.designWidthTwips, style.designHeightTwips, size.width(),
                                    size.height());
            SetDesignFit(top, state_->fit);
        }
    } else if (!style.titleBar) {
        // Only its client area: no border, no title bar, no taskbar button.
        top->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    } else {
        // A tool window: a small title bar with a close box and no taskbar button, unless the
        // design gives the window a button of its own.
        Qt::WindowFlags flags = style.ownTaskbarButton ? Qt::Window : Qt::Tool;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (style.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
        top->setWindowFlags(flags);
    }
    if (style.kind == FormStyle::Kind::Secondary && style.placed) {
        top->move(ToPixels(style.leftTwips), ToPixels(style.topTwips));
    }
    top_ = top;
    hwnd_ = win32::CreateWindowHandle();
}

QtFormPeer::~QtFormPeer() { Destroy(); }

QWidget* QtFormPeer::Widget() const { return state_->alive ? top_.data() : nullptr; }

std::weak_ptr<ControlPeer> QtFormPeer::AddControl(ControlKind kind, std::string_view name) {
    return AddControlTo(Widget(), kind, name);
}

std::weak_ptr<ControlPeer> QtFormPeer::AddControlIn(const ControlPeer& container, ControlKind kind,
                                                    std::string_view name) {
    const auto* box = dynamic_cast<const QtControlPeer*>(&container);
    if (box == nullptr || Widget() == nullptr) return {};
    return AddControlTo(box->Widget(), kind, name);
}

std::weak_ptr<ControlPeer> QtFormPeer::AddControlTo(QWidget* top, ControlKind kind,
                                                    std::string_view name) {
    if (top == nullptr) return {};
    QWidget* widget = nullptr;
    std::shared_ptr<QtControlPeer> peer;
    switch (kind) {
    case ControlKind::Label: {
        auto* label = new ClickLabel(QString(), top);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        peer = std::make_shared<LabelPeer>(kind, name, label, state_);
        break;
    }
    case ControlKind::Image: {
        auto* image = new HotSpot(top);
        image->SetScale(state_->fit.scale);
        widget = image;
        peer = std::make_shared<ImagePeer>(kind, name, image, state_);
        break;
    }
    case ControlKind::PictureBox:
        widget = new PictureBoxWidget(top);
        peer = std::make_shared<PictureBoxPeer>(kind, name, widget, state_);
        break;
    case ControlKind::CommandButton: {
        auto* button = new CommandButtonWidget(top);
        widget = button;
        peer = std::make_shared<CommandButtonPeer>(kind, name, button, state_);
        break;
    }
    case ControlKind::Shape: {
        auto* shape = new ShapeWidget(top);
        shape->SetScale(state_->fit.scale);
        widget = shape;
        peer = std::make_shared<ShapePeer>(kind, name, shape, state_);
        break;
    }
    case ControlKind::TextBox: {
        auto* edit = new TextBoxWidget(top);
        widget = edit;
        peer = std::make_shared<TextBoxPeer>(kind, name, edit, state_);
        break;
    }
    case ControlKind::ProgressBar: {
        // The platform's bar shows no figure of its own.
        auto* bar = new QProgressBar(top);
        bar->setTextVisible(false);
        widget = bar;
        peer = std::make_shared<ProgressBarPeer>(kind, name, widget, state_);
        break;
    }
    }
    widget->setObjectName(ToQt(name));
    if (kind == ControlKind::Shape) {
        // Under every other control, over the window's picture.
        widget->lower();
        if (picture_) picture_->lower();
    }
    widget->show();
    new PeerHolder(widget, peer);
    return peer;
}

void QtFormPeer::ShowRaised() {
    if (!top_) return;
    top_->show();
    top_->raise();
    top_->activateWindow();
}

void QtFormPeer::ShowFirst(const FormPeer* over) {
    QWidget* top = Widget();
    if (top == nullptr) return;
    if (style_.kind == FormStyle::Kind::FullScreen) {
        // Without a window manager "maximized" means nothing: cover the screen ourselves.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            top->setGeometry(screen->geometry());
        }
        TheScreenHandOver().Showing(*top);
        top->showMaximized();
    } else {
        if (style_.centred) {
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->geometry();
                top->move(area.x() + (area.width() - top->width()) / 2,
                          area.y() + (area.height() - top->height()) / 2);
            }
        }
        const auto* owner = dynamic_cast<const QtFormPeer*>(over);
        if (!MapAfterOwner(owner != nullptr ? owner->Widget() : nullptr)) top->show();
    }
    top->raise();
    top->activateWindow();
}

bool QtFormPeer::MapAfterOwner(QWidget* owner) {
    if (owner == nullptr) return false;
    QWidget* top = top_;
    // Both native windows must exist for the window manager to learn the relation before
    // this one is mapped; the owner may not have been shown yet (it opens us from its load
    // step). The relation ends by itself when the owner's window is destroyed.
    top->winId();
    owner->winId();
    QWindow* ownerWindow = owner->windowHandle();
    if (QWindow* window = top->windowHandle()) window->setTransientParent(ownerWindow);
    if (ownerWindow == nullptr || ownerWindow->isExposed()) return false;
    new OnFirstExpose(*ownerWindow, *top,
                      [state = std::weak_ptr<QtWindowState>(state_), top = QPointer<QWidget>(top)] {
                          const auto open = state.lock();
                          if (!open || !open->alive || !top) return;
                          top->show();
                          top->raise();
                          top->activateWindow();
                      });
    return true;
}

void QtFormPeer::Show() {
    if (Widget() != nullptr) ShowRaised();
}

void QtFormPeer::Hide() {
    if (QWidget* top = Widget()) top->hide();
}

bool QtFormPeer::Visible() const {
    const QWidget* top = Widget();
    return top != nullptr && top->isVisible();
}

void QtFormPeer::Destroy() {
    state_->alive = false;
    QtFormWidget* top = top_.data();
    top_ = nullptr;
    if (hwnd_ != 0) {
        win32::DestroyWindowHandle(hwnd_);
        hwnd_ = 0;
    }
    if (top == nullptr) return;
    top->Forget();
    ScreenHandOver& handOver = TheScreenHandOver();
    if (style_.kind == FormStyle::Kind::FullScreen && handOver.Moving() && top->isVisible()) {
        handOver.Hold(top);
    } else {
        top->hide();
        // Not now: a handler of this window may be on the stack.
        top->deleteLater();
    }
}

void QtFormPeer::SetCaption(std::string_view caption) {
    if (QWidget* top = Widget()) top->setWindowTitle(ToQt(caption));
}

void QtFormPeer::SetIcon(const Picture& icon) {
    if (QWidget* top = Widget()) top->setWindowIcon(QIcon(PixmapOf(icon)));
}

void QtFormPeer::SetPicture(const Picture& picture) {
    QWidget* top = Widget();
    if (top == nullptr) return;
    const QPixmap pixmap = PixmapOf(picture);
    if (!picture_) {
        auto* label = new QLabel(top);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setScaledContents(true);
        picture_ = label;
    }
    auto* label = static_cast<QLabel*>(picture_.data());
    if (pixmap.isNull()) {
        label->hide();
        return;
    }
    // At its size in design pixels: scaled with a full screen's design.
    PlaceTwips(label, 0, 0, pixmap.width() * kTwipsPerPixel, pixmap.height() * kTwipsPerPixel);
    label->setPixmap(pixmap);
    // Opaque: whatever repaints over it (a moving news line, a ticking clock) does not first
    // fill the window's background beneath it.
    label->setAttribute(Qt::WA_OpaquePaintEvent, !pixmap.hasAlphaChannel());
    label->lower();
    label->show();
    if (!backColourSet_) {
        QPalette colours = top->palette();
        colours.setColor(QPalette::Window, EdgeColour(pixmap));
        top->setPalette(colours);
        top->setAutoFillBackground(true);
    }
}

void QtFormPeer::SetBackColour(Colour colour) {
    QWidget* top = Widget();
    if (top == nullptr) return;
    backColourSet_ = true;
    SetRole(*top, QPalette::Window, colour);
    top->setAutoFillBackground(true);
}

void QtFormPeer::SetClientSize(int widthTwips, int heightTwips) {
    QWidget* top = Widget();
    if (top == nullptr) return;
    ResizeTwips(top, widthTwips, heightTwips);
    if (style_.fixedSize) top->setFixedSize(top->size());
}

int QtFormPeer::OuterWidthTwips() const {
    const QWidget* top = Widget();
    return top != nullptr ? qf::OuterWidthTwips(top) : 0;
}

double QtFormPeer::DesignScale() const { return state_->fit.scale; }

win32::HWND QtFormPeer::WindowHandle() const { return hwnd_; }

std::unique_ptr<FormPeer> CreateFormPeer(Form& form, const FormStyle& style) {
    return std::make_unique<QtFormPeer>(form, style);
}

void BeginScreenMove() { TheScreenHandOver().Begin(); }
void EndScreenMove() { TheScreenHandOver().End(); }

QWidget* NativeWidget(const Control& control) {
    const auto* peer = dynamic_cast<const QtControlPeer*>(control.Peer());
    return peer != nullptr ? peer->Widget() : nullptr;
}

QWidget* NativeWindow(const Form& form) {
    const auto* peer = dynamic_cast<const QtFormPeer*>(form.Peer());
    return peer != nullptr ? peer->Widget() : nullptr;
}

QWidget* NativeWindow(const Form* form) { return form != nullptr ? NativeWindow(*form) : nullptr; }

bool ScreenHandOverHolding() { return TheScreenHandOver().Holding(); }

void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace qf
