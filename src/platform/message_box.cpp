#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

#include "platform/message_box_icon.h"
#include "platform/services.h"
#include "platform/ui_qt/fonts.h"
#include "platform/ui_qt/modal_box_keeper.h"

namespace qf {
namespace {

QWidget* VisibleOwner(QWidget* owner) {
    // A box owned by a hidden window (one being closed) would be tied to nothing on the
    // screen; the window the player is using owns it instead.
    if (owner && owner->window()->isVisible()) return owner->window();
    return QApplication::activeWindow();
}

// Marks the buttons of a choice box with the index of their choice.
constexpr const char* kChoiceIndex = "quillfernChoice";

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
    if ((style & 0x70) == vbQuestion) box->setIcon(QMessageBox::Question);
    KeepIconSharp(*box);
    // The first button is the default one; the last answers Escape and a close request.
    QPushButton* first = nullptr;
    QPushButton* last = nullptr;
    switch (style & 0x0F) {
    case vbYesNo:
        first = box->addButton(QMessageBox::Yes);
        last = box->addButton(QMessageBox::No);
        break;
    case vbRetryCancel:
        first = box->addButton(QMessageBox::Retry);
        last = box->addButton(QMessageBox::Cancel);
        break;
    case vbOKCancel:
        first = box->addButton(QMessageBox::Ok);
        last = box->addButton(QMessageBox::Cancel);
        break;
    default:
        first = last = box->addButton(QMessageBox::Ok);
        break;
    }
    if (style & vbMsgBoxHelpButton) {
        // No help file is given: the button is there, and pressing it does nothing. It takes
        // no focus, so Tab never leaves Return without an answer.
        QPushButton* help = box->addButton(QMessageBox::Help);
        help->disconnect();
        help->setFocusPolicy(Qt::NoFocus);
        help->setAutoDefault(false);
    }
    box->setDefaultButton(first);
    box->setEscapeButton(last);
    return box;
}

QMessageBox* BuildChoiceBox(QWidget* owner, const QString& prompt, const QStringList& choices) {
    QMessageBox* box = BuildMessageBox(owner, prompt, vbOKCancel | vbQuestion);
    // The choices take the OK button's place, the first of them the default.
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    box->removeButton(ok);
    delete ok;
    QPushButton* first = nullptr;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        QPushButton* choice = box->addButton(choices[i], QMessageBox::AcceptRole);
        choice->setProperty(kChoiceIndex, static_cast<int>(i));
        if (!first) first = choice;
    }
    if (first) box->setDefaultButton(first);
    return box;
}

int RunChoiceBox(QMessageBox& box) {
    ModalBoxKeeper keeper(box);
    box.exec();
    const QAbstractButton* pressed = box.clickedButton();
    const QVariant index = pressed ? pressed->property(kChoiceIndex) : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

int RunMessageBox(QMessageBox& box) {
    ModalBoxKeeper keeper(box);
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return vbCancel;
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    case QMessageBox::Retry:
        return vbRetry;
    default:
        return vbOK;
    }
}

}  // namespace qf
