/*
 * Turns scale values into pixels, tick counts and label texts, keeping no state between calls.
 * Positions are interpolated in extended precision, and inputs that cannot be placed fall back to
 * a fixed result instead of failing. A label is built in two stages: the number is rounded and
 * written first, then set into the caller's pattern.
 */
#include "meter/MeterScale.h"

#include "core/Format.h"

#include <algorithm>
#include <cmath>

namespace wtd {

int MapValue(int PixelAtMax, int PixelAtMin, bool Linear, double Max, double Min, double Value)
{
    // NaN compares unequal even to itself, so the bounds need their own tests.
    if (!(Max != Min) || std::isnan(Max) || std::isnan(Min))
        return 0;
    if (Value > Max)
        return PixelAtMax;
    // Negated so that a NaN Value also lands on Min's end. Past here Min <= Value <= Max holds.
    if (!(Value >= Min))
        return PixelAtMin;
    const long double d = static_cast<long double>(PixelAtMax) - PixelAtMin;
    long double h;
    if (Linear) {
        h = PixelAtMin
            + d * (static_cast<long double>(Value) - Min) / (static_cast<long double>(Max) - Min);
    } else {
        // Zero has no logarithm; the tiny substitute makes a bound of 0 act almost like 1, so 10
        // on a 0 to 100 scale falls halfway.
        const auto lg = [](long double x) { return x != 0 ? std::log10(x) : 5e-200L; };
        h = PixelAtMin + d * (lg(Value) - lg(Min)) / (lg(Max) - lg(Min));
    }
    const double stored = double(h);
    if (std::isnan(stored))
        return PixelAtMin;
    // Beyond the int range (a logarithmic value far below a Min of 0) saturates.
    constexpr double limit = double(std::int64_t(1) << 30);
    return int(std::nearbyint(std::clamp(stored, -limit, limit)));
}

int tickCount(double Max, double Min, double step)
{
    const long double q = (static_cast<long double>(Max) - Min) / step;
    // A step of 0 gives an infinity or NaN and ends here too; converting either to int would be
    // undefined.
    if (std::isnan(q) || q >= 2147483648.0L || q <= -2147483649.0L)
        return 0;
    return int(q);
}

QString formatScaleNumber(double value, int decimals, const QLocale &locale)
{
    if (!std::isfinite(value))
        return {};
    decimals = std::clamp(decimals, 0, 18);
    // Eight significant digits decide the number of integer digits.
    const QString sci = format(u"%.7e", {value}, QLocale::c());
    const qsizetype ePos = sci.indexOf(u'e');
    const int exponent = sci.mid(ePos + 1).toInt();
    if (exponent + 1 > 8) {
        QString mantissa = sci.left(ePos);
        mantissa.replace(u'.', locale.decimalPoint());
        // The exponent is zero-padded to `decimals` places, four at most: 123456789 with 2
        // decimals reads 1.2345679E+08.
        const QString digits =
            QString::number(std::abs(exponent)).rightJustified(std::min(decimals, 4), u'0');
        return mantissa + u'E' + (exponent < 0 ? u'-' : u'+') + digits;
    }
    // Decimals past the eighth significant digit become zeros: 1234.56789 with 6 decimals has
    // exponent 3, keeps 4 and reads 1234.567900.
    const int frac = std::max(0, std::min(decimals, 7 - exponent));
    const double rounded =
        frac < decimals ? formatFixed(value, frac, QLocale::c()).toDouble() : value;
    QString text = formatFixed(rounded, decimals, locale);
    // A value that rounds to zero carries no sign.
    const bool nonZero =
        std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; });
    if (!nonZero && text.startsWith(u'-'))
        text.remove(0, 1);
    return text;
}

QString formatScaleLabel(double value, int decimals, const QString &pattern, const QLocale &locale)
{
    // Without this test the pattern's own text would still appear around an empty number.
    if (!std::isfinite(value))
        return {};
    return format(pattern, {formatScaleNumber(value, decimals, locale)}, locale);
}

} // namespace wtd
