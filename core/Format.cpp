#include "core/Format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace wtd {

namespace {

// Digits, sign and exponent are always ASCII, spelt as in the C locale; only the decimal separator
// is the locale's. Locales with digits of their own (Arabic) or a minus sign of their own thus get
// texts that parseLocaleNumber reads back. QLocale rounds halves away from zero and, in the C
// locale, writes no group separator.
QString number(double v, QChar conversion, int precision, const QString &decimalPoint)
{
    const QLocale c = QLocale::c();
    QString s;
    switch (conversion.unicode()) {
    case 'f':
        s = c.toString(v, 'f', precision < 0 ? 2 : precision);
        break;
    case 'e':
        s = c.toString(v, 'e', precision < 0 ? 6 : precision);
        break;
    case 'g':
        s = c.toString(v, 'g', precision < 0 ? 15 : (precision == 0 ? 1 : precision));
        break;
    case 'd':
        return c.toString(static_cast<qlonglong>(v));
    default:
        return {};
    }
    if (decimalPoint != QLatin1String("."))
        s.replace(u'.', decimalPoint);
    return s;
}

} // namespace

QString formatFixed(double value, int decimals, const QLocale &locale)
{
    return number(value, u'f', decimals, locale.decimalPoint());
}

char *writeFixed(char *first, char *last, double value, int decimals, std::string_view point)
{
    // std::to_chars rounds the exact binary value, but an exact tie to the even digit. A tie at
    // `decimals` is a value whose 2^(decimals + 1) multiple is an odd whole number: its digits
    // end in that 5, which is dropped while the rest goes one up, away from zero.
    if (value == 0)
        value = 0; // QLocale writes -0 as 0, but -0.04 as -0.0
    const double twice = std::ldexp(value, decimals + 1);
    const bool tie = std::abs(twice) < 9007199254740992.0 && twice == std::trunc(twice)
        && std::fmod(twice, 2.0) != 0;
    const auto [end, ec] =
        std::to_chars(first, last, value, std::chars_format::fixed, decimals + (tie ? 1 : 0));
    if (ec != std::errc())
        return first;
    char *out = end;
    if (tie) {
        out -= decimals == 0 ? 2 : 1; // the 5, and the point with it where no decimal stays
        char *d = out;
        bool carry = true;
        while (carry && d > first) {
            --d;
            if (*d == '.')
                continue;
            if (*d < '0' || *d > '9')
                break;
            carry = *d == '9';
            *d = carry ? '0' : char(*d + 1);
        }
        if (carry) { // 9.5 is 10: a 1 before the digits, after any sign
            if (out == last)
                return first;
            char *const digits = *first == '-' ? first + 1 : first;
            std::memmove(digits + 1, digits, std::size_t(out - digits));
            *digits = '1';
            ++out;
        }
    }
    if (point == ".")
        return out;
    char *const dot = static_cast<char *>(std::memchr(first, '.', std::size_t(out - first)));
    if (!dot)
        return out;
    const std::size_t after = std::size_t(out - dot - 1);
    if (point.size() > 1 && std::size_t(last - out) < point.size() - 1)
        return first;
    std::memmove(dot + point.size(), dot + 1, after);
    std::memcpy(dot, point.data(), point.size());
    return dot + point.size() + after;
}

QString format(QStringView pattern, std::initializer_list<FormatArg> args, const QLocale &locale)
{
    const QString decimalPoint = locale.decimalPoint();
    QString out;
    out.reserve(pattern.size() + 16);
    auto arg = args.begin();
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // %[-][width][.precision]conversion
        qsizetype j = i + 1;
        bool leftAlign = false;
        if (j < n && pattern[j] == u'-') {
            leftAlign = true;
            ++j;
        }
        int width = 0;
        while (j < n && pattern[j].isDigit() && width < 1000)
            width = width * 10 + pattern[j++].digitValue();
        int precision = -1;
        if (j < n && pattern[j] == u'.') {
            ++j;
            precision = 0;
            while (j < n && pattern[j].isDigit() && precision < 100)
                precision = precision * 10 + pattern[j++].digitValue();
        }
        if (j >= n) {
            out += pattern.mid(i);
            break;
        }
        const QChar conv = pattern[j].toLower();
        QString piece;
        bool ok = false;
        if (arg != args.end()) {
            if (conv == u's' && std::holds_alternative<QString>(*arg)) {
                piece = std::get<QString>(*arg);
                if (precision >= 0)
                    piece.truncate(precision);
                ok = true;
            } else if ((conv == u'f' || conv == u'e' || conv == u'g' || conv == u'd')
                       && std::holds_alternative<double>(*arg)) {
                piece = number(std::get<double>(*arg), conv, precision, decimalPoint);
                ok = true;
            }
        }
        if (!ok) {
            out += pattern.mid(i, j - i + 1);
            i = j;
            continue;
        }
        ++arg;
        if (piece.size() < width) {
            const QString pad(width - piece.size(), u' ');
            piece = leftAlign ? piece + pad : pad + piece;
        }
        out += piece;
        i = j;
    }
    return out;
}

} // namespace wtd
