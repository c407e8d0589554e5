#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace wtd {

// Reads a typed number with the locale's decimal separator: blanks around it, a leading sign and an
// exponent (E or e, optional sign, digits) are accepted; anything else (empty text, group
// separators, "nan", "inf", hexadecimal, other digits, trailing letters, a result that overflows or
// underflows) is refused. An accepted value is always finite.
std::optional<double> parseLocaleNumber(QStringView text, const QLocale &locale = QLocale());

// The value dialogs accept either separator once: under a point locale the first comma becomes a
// point, under a comma locale the first point becomes a comma; any other locale leaves the text
// alone.
QString swapFirstOtherSeparator(QString text, const QLocale &locale = QLocale());

} // namespace wtd
