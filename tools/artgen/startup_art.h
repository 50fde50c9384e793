#pragma once
// The start-up window's background picture (picBkg).
#include <QDir>
#include <QImage>

namespace artgen {

QImage PaintStartup();
bool WriteStartup(const QDir& root);

}  // namespace artgen
