#pragma once
// The catalog pages' window pictures (one for pages 1-3 and 5-7, one for page 4) and the
// picture of their NEXT, BACK, HOME and DONATE buttons.
#include <QDir>
#include <QImage>
#include <span>

namespace artgen {

enum class PageLook { kCommon, kPage4 };

// titleCards: every game's title card in the order of Games(), shown small below the footer.
QImage PaintPageWindow(PageLook look, std::span<const QImage> titleCards);
QImage PaintPageButton();
bool WritePageArt(const QDir& root, std::span<const QImage> titleCards);

}  // namespace artgen
