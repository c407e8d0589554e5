#pragma once

#include <QLocale>
#include <QString>

#include <initializer_list>
#include <string_view>
#include <variant>

namespace wtd {

using FormatArg = std::variant<double, QString>;

// printf-like formatting as the program's texts need it: %[-][width][.precision]conversion with the
// conversions f (fixed, default precision 2), g (general, default 15 significant digits), e
// (scientific), d (integer part), s (string) and %% for a percent sign. Numbers are written with
// ASCII digits and sign and the locale's decimal separator, never a group separator, whatever the
// C library's locale, and round halves away from zero ("%.0f" of 2.5 is "3"). A width is a minimum
// length reached with leading blanks (trailing with '-'). A conversion without a matching argument,
// or of the wrong kind, is written as it stands.
QString format(QStringView pattern, std::initializer_list<FormatArg> args,
               const QLocale &locale = QLocale());

// Fixed notation with `decimals` digits, halves away from zero, ASCII digits, the locale's
// separator, no groups.
QString formatFixed(double value, int decimals, const QLocale &locale = QLocale());

// formatFixed's text as UTF-8 into [first, last), with `point` (UTF-8) as the decimal separator,
// made without QLocale or any allocation, for tables of millions of numbers. Gives the end, or
// `first` when the text does not fit.
char *writeFixed(char *first, char *last, double value, int decimals, std::string_view point);

} // namespace wtd
