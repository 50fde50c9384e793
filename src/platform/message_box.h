#pragma once
// The program's message boxes: the prompt, the application title as caption, an icon and
// buttons by style, modal to the whole program. Building and running are apart, so a box can
// be looked at and answered while it runs.
#include <QString>

class QMessageBox;
class QWidget;

namespace qf {

// Builds the box for |style| (MsgBoxStyle values), not yet shown. Its owner is |owner| while
// that window is on the screen, else the program's active window. OK is the default and the
// escape button, so Escape and a close request answer OK (Cancel where the box has one); a
// Help button does nothing, never closes the box and takes no focus. The caller deletes it.
QMessageBox* BuildMessageBox(QWidget* owner, const QString& prompt, int style);

// Shows |box| modally until the player answers, and keeps it and its owner on the screen and
// in front meanwhile. Returns vbOK or vbCancel.
int RunMessageBox(QMessageBox& box);

}  // namespace qf
