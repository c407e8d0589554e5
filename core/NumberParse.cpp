#include "core/NumberParse.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace wtd {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<double> parseLocaleNumber(QStringView text, const QLocale &locale)
{
    const QString sep = locale.decimalPoint();
    qsizetype i = 0, n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;

    std::string ascii; // the number re-spelt for strtod in the C locale
    ascii.reserve(size_t(n - i) + 1);
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ascii += char(text[i++].unicode());
    qsizetype mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        ascii += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (!sep.isEmpty() && text.mid(i).startsWith(sep)) {
        ascii += '.';
        i += sep.size();
        while (i < n && isDigit(text[i])) {
            ascii += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ascii += char(text[i++].unicode());
        qsizetype expDigits = 0;
        while (i < n && isDigit(text[i])) {
            ascii += char(text[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    errno = 0;
    char *end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);
    if (end != ascii.c_str() + ascii.size() || errno == ERANGE || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString swapFirstOtherSeparator(QString text, const QLocale &locale)
{
    const QString sep = locale.decimalPoint();
    if (sep == QLatin1String(".")) {
        const qsizetype at = text.indexOf(u',');
        if (at >= 0)
            text[at] = u'.';
    }
    if (sep == QLatin1String(",")) {
        const qsizetype at = text.indexOf(u'.');
        if (at >= 0)
            text[at] = u',';
    }
    return text;
}

} // namespace wtd
