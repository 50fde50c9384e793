// The user's number format from Qt's default locale: the Linux side of number_format.h.
#include "platform/number_format.h"

#include <QLocale>

namespace qf {

NumberFormat UserNumberFormat() {
    const QLocale locale;
    return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
}

}  // namespace qf
