#pragma once
// The Qt backend's peers: a top-level widget per opening of a window and a widget per control,
// each control's peer owned by its widget (and deleted with it).
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/form.h"
#include "platform/ui/design_fit.h"
#include "platform/ui/form_peer.h"

namespace qf {

// A design colour as Qt draws it: system colours through the application's palette.
QColor ResolveColour(Colour colour);

// What the controls of one opening share with their window.
struct QtWindowState {
    bool alive = true;
    DesignFit fit;  // the design's fit (scale 1 at the origin but for full screens)
};

class QtFormWidget;

class QtFormPeer final : public FormPeer {
public:
    QtFormPeer(Form& form, const FormStyle& style);
    ~QtFormPeer() override;

    std::weak_ptr<ControlPeer> AddControl(ControlKind kind, std::string_view name) override;
    std::weak_ptr<ControlPeer> AddControlIn(const ControlPeer& container, ControlKind kind,
                                            std::string_view name) override;
    void ShowFirst(const FormPeer* over) override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;
    void Destroy() override;
    void SetCaption(std::string_view caption) override;
    void SetIcon(const Picture& icon) override;
    void SetPicture(const Picture& picture) override;
    void SetBackColour(Colour colour) override;
    void SetClientSize(int widthTwips, int heightTwips) override;
    int OuterWidthTwips() const override;
    double DesignScale() const override;
    win32::HWND WindowHandle() const override;

    // The top-level widget; null once closed.
    QWidget* Widget() const;

private:
    // A control as a child of |parent| (the window or a picture box of it).
    std::weak_ptr<ControlPeer> AddControlTo(QWidget* parent, ControlKind kind,
                                            std::string_view name);
    // Makes the window transient for |owner|; true when it is to be shown later, once the owner
    // is exposed.
    bool MapAfterOwner(QWidget* owner);
    void ShowRaised();

    FormStyle style_;
    QPointer<QtFormWidget> top_;
    QPointer<QWidget> picture_;
    std::shared_ptr<QtWindowState> state_;
    win32::HWND hwnd_ = 0;
    bool backColourSet_ = false;
};

}  // namespace qf
