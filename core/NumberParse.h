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

// A number as typed into a value dialog or given on the command line: line ends and blanks after it
// are dropped (a copied spreadsheet cell ends in one), either separator is taken once, and
// parseLocaleNumber reads the rest.
std::optional<double> readTypedNumber(QString text, const QLocale &locale = QLocale());

// The decimals of a number readTypedNumber reads, as typed: the digits after the separator less
// the exponent, 0 at least ("0.25" 2, "1e-3" 3, "1.5e2" 0).
int typedDecimals(QString text, const QLocale &locale = QLocale());

} // namespace wtd
