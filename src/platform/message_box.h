#pragma once
// The program's message boxes: the prompt, the application title as caption, an icon and
// buttons by style, modal to the whole program. Building and running are apart, so a box can
// be looked at and answered while it runs.
#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

namespace qf {

// Builds the box for |style| (MsgBoxStyle values), not yet shown. Its owner is |owner| while
// that window is on the screen, else the program's active window. OK is the default and the
// escape button, so Escape and a close request answer OK (Cancel where the box has one); Yes
// and No, Retry and Cancel boxes default to their first button and escape to their second. A
// Help button does nothing, never closes the box and takes no focus. The caller deletes it.
QMessageBox* BuildMessageBox(QWidget* owner, const QString& prompt, int style);

// Shows |box| modally until the player answers, and keeps it and its owner on the screen and
// in front meanwhile. Returns the MsgBoxResult of the button pressed.
int RunMessageBox(QMessageBox& box);

// A box with a button per choice, the first the default, and Cancel, which Escape and a close
// request answer. The caller deletes it.
QMessageBox* BuildChoiceBox(QWidget* owner, const QString& prompt, const QStringList& choices);

// As RunMessageBox; returns the index of the choice pressed, or -1 for Cancel.
int RunChoiceBox(QMessageBox& box);

}  // namespace qf
