#pragma once
#include <QFont>

#include "platform/fonts.h"

namespace qf {

// The font of a control whose design leaves it at the default: MS Sans Serif 8.25 point.
inline QFont DefaultControlFont() {
    return DesignFont(QStringLiteral("MS Sans Serif"), 8.25);
}

}  // namespace qf
