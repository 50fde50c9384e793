#pragma once
// The catalog pages' window pictures (one for pages 1-3 and 5-7, one for page 4) and the
// picture of their NEXT, BACK, HOME and DONATE buttons.
#include <QDir>
#include <QImage>

namespace artgen {

enum class PageLook { kCommon, kPage4 };

QImage PaintPageWindow(PageLook look);
QImage PaintPageButton();
bool WritePageArt(const QDir& root);

}  // namespace artgen
