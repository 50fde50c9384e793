#pragma once
// The open windows in opening order (hidden ones included), and every window object of the
// program by name. The program ends when the set of open windows becomes empty.
#include <QObject>
#include <QString>
#include <vector>

#include "platform/screen_hand_over.h"

namespace qf {

class Form;

class WindowSet : public QObject {
    Q_OBJECT
public:
    // Every window object is registered once, when it is constructed.
    void Register(Form& form);
    void Unregister(Form& form);
    Form* Find(const QString& name) const;

    // Opens (or shows and raises) the window of that name; false when no such window exists.
    bool Open(const QString& name);
    // Moving to a full screen: close everything, then open the target. Nothing happens when
    // no window of that name exists.
    bool Navigate(const QString& name);
    // Closes every open window, the most recently opened first; stops at a window that
    // refuses to close.
    void CloseAllWindows();

    const std::vector<Form*>& OpenWindows() const { return open_; }
    // The hand-over between full screens (screen_hand_over.h).
    ScreenHandOver& HandOver() { return handOver_; }
    bool IsOpen(const QString& name) const;

signals:
    void Emptied();

private:
    friend class Form;
    void Opened(Form& form);
    void Removed(Form& form);

    std::vector<Form*> all_;
    std::vector<Form*> open_;
    ScreenHandOver handOver_;
};

}  // namespace qf
