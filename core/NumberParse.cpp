#include "core/NumberParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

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

    // The number re-spelt in ASCII with a point, read by from_chars: nothing here depends on the C
    // library's locale, which the application sets from the environment.
    std::string ascii;
    ascii.reserve(size_t(n - i) + 1);
    if (i < n && text[i] == u'+')
        ++i; // from_chars takes no plus sign on the mantissa
    else if (i < n && text[i] == u'-')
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

    double v = 0;
    const char *const end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, v, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    // A result too small for a normal double is an underflow, refused as the overflow is.
    if (v != 0 && std::abs(v) < std::numeric_limits<double>::min())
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

namespace {

// What readTypedNumber reads: the text without the line ends and blanks after it, either
// separator taken once.
QString typedText(QString text, const QLocale &locale)
{
    while (!text.isEmpty()
           && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' '
               || text.back() == u'\t'))
        text.chop(1);
    return swapFirstOtherSeparator(std::move(text), locale);
}

} // namespace

std::optional<double> readTypedNumber(QString text, const QLocale &locale)
{
    return parseLocaleNumber(typedText(std::move(text), locale), locale);
}

int typedDecimals(QString text, const QLocale &locale)
{
    const QString t = typedText(std::move(text), locale);
    const QString sep = locale.decimalPoint();
    qsizetype i = 0;
    const qsizetype n = t.size();
    int fraction = 0;
    while (i < n && !isDigit(t[i]) && !(!sep.isEmpty() && t.mid(i).startsWith(sep)))
        ++i; // blanks and sign
    while (i < n && isDigit(t[i]))
        ++i;
    if (!sep.isEmpty() && t.mid(i).startsWith(sep)) {
        i += sep.size();
        while (i < n && isDigit(t[i])) {
            ++i;
            ++fraction;
        }
    }
    long exponent = 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        const bool negative = i < n && t[i] == u'-';
        if (i < n && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        while (i < n && isDigit(t[i]) && exponent < 100000)
            exponent = exponent * 10 + t[i++].digitValue();
        if (negative)
            exponent = -exponent;
    }
    return int(std::clamp<long>(long(fraction) - exponent, 0, 100000));
}

} // namespace wtd
