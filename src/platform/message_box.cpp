#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/fonts.h"
#include "platform/message_box_icon.h"
#include "platform/modal_box_keeper.h"
#include "platform/services.h"

namespace qf {
namespace {

QWidget* VisibleOwner(QWidget* owner) {
    // A box owned by a hidden window (one being closed) would be tied to nothing on the
    // screen; the window the player is using owns it instead.
    if (owner && owner->window()->isVisible()) return owner->window();
    return QApplication::activeWindow();
}

}  // namespace

QMessageBox* BuildMessageBox(QWidget* owner, const QString& prompt, int style) {
    auto* box = new QMessageBox(VisibleOwner(owner));
    box->setWindowTitle(QString::fromLatin1(kAppTitle));
    // Like the windows, a box speaks in the stand-in of the design's system font.
    box->setFont(SystemFont());
    box->setText(prompt);
    if ((style & 0x70) == vbInformation) box->setIcon(QMessageBox::Information);
    if ((style & 0x70) == vbExclamation) box->setIcon(QMessageBox::Warning);
    if ((style & 0x70) == vbCritical) box->setIcon(QMessageBox::Critical);
    KeepIconSharp(*box);
    QPushButton* ok = box->addButton(QMessageBox::Ok);
    QPushButton* cancel = nullptr;
    if ((style & 0x0F) == vbOKCancel) cancel = box->addButton(QMessageBox::Cancel);
    if (style & vbMsgBoxHelpButton) {
        // No help file is given: the button is there, and pressing it does nothing. It takes
        // no focus, so Tab never leaves Return without an answer.
        QPushButton* help = box->addButton(QMessageBox::Help);
        help->disconnect();
        help->setFocusPolicy(Qt::NoFocus);
        help->setAutoDefault(false);
    }
    box->setDefaultButton(ok);
    box->setEscapeButton(cancel ? cancel : ok);
    return box;
}

int RunMessageBox(QMessageBox& box) {
    ModalBoxKeeper keeper(box);
    const int answer = box.exec();
    return answer == QMessageBox::Cancel ? vbCancel : vbOK;
}

}  // namespace qf
