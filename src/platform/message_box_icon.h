#pragma once
// The icons of the message boxes, drawn at the resolution of the screen the box is on. The
// style's own icons come as 32-pixel pictures only, which a screen at twice the density
// enlarges into visible blocks.
#include <QMessageBox>
#include <QPixmap>

namespace qf {

// |icon| drawn |logicalSize| device-independent pixels square for |devicePixelRatio|; a null
// pixmap for NoIcon and Question.
QPixmap DrawMessageBoxIcon(QMessageBox::Icon icon, int logicalSize, qreal devicePixelRatio);

// Keeps |box|'s icon sharp: drawn anew at the box's own resolution when it is shown and
// whenever it moves to another screen. The box's icon() stays what it was set to.
void KeepIconSharp(QMessageBox& box);

}  // namespace qf
