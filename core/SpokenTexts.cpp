#include "core/SpokenTexts.h"

#include "core/DisplayTexts.h"
#include "core/Format.h"

#include <limits>

namespace wtd {

namespace {

// A distance as a listener says it: at most two decimals, no trailing zeros ("2", "2.5", "0.25").
QString shortDistance(double metres, const QLocale &locale)
{
    QString s = formatFixed(metres, 2, locale);
    const QString point = locale.decimalPoint();
    if (s.contains(point)) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(point))
            s.chop(point.size());
    }
    return s;
}

QString metres(const QString &number)
{
    return number + (number == u"1" ? QStringLiteral(" metre") : QStringLiteral(" metres"));
}

} // namespace

QString spokenInput(Input input, const LevelValues &v, const QLocale &locale)
{
    const QString number = inputNumber(input, v, locale);
    QString own;
    switch (input) {
    case Input::Power:
        own = number + QStringLiteral(" watts");
        break;
    case Input::Sensitivity:
        own = number + QStringLiteral(" dB");
        break;
    case Input::Distance:
        own = metres(number);
        break;
    }
    if (!v.sound)
        return own + QStringLiteral(": no sound level");
    return own
        + format(u": %.0f dB SPL at 1 metre, %.0f at %s",
                 {v.sound->SplAt1m, v.sound->SplAtDistance,
                  metres(shortDistance(v.SpeakerDistance, locale))},
                 locale);
}

QString spokenLevelAt1m(const LevelValues &v, const QLocale &locale)
{
    if (!v.sound)
        return QStringLiteral("no level");
    return format(u"%.0f dB SPL", {v.sound->SplAt1m}, locale);
}

QString spokenLevelAtDistance(const LevelValues &v, const QLocale &locale)
{
    if (!v.sound)
        return QStringLiteral("no level");
    return format(u"%.0f dB SPL at %s",
                  {v.sound->SplAtDistance, metres(shortDistance(v.SpeakerDistance, locale))},
                  locale);
}

QString refusedValueText(Input input, const QString &typed, std::optional<double> value,
                         ValueRange range, const QLocale &locale)
{
    const InputColumn &c = inputColumn(input);
    // Said, not shown: a long paste is cut, and blanks around it are not heard anyway.
    constexpr qsizetype kLongest = 24;
    QString said = typed.simplified();
    if (said.size() > kLongest)
        said = said.left(kLongest) + u'\u2026';
    QString out = said
        + (value ? QStringLiteral(" is not accepted: the ")
                 : QStringLiteral(" is not a number: the "))
        + format(u"%s goes from %g to %g %s",
                 {c.optionName.toString(), range.minimum, range.maximum, c.unit.toString()},
                 locale);
    if (input != Input::Power || !value || *value <= range.maximum)
        return out;
    // A power that a higher range takes.
    for (const PowerRangeRow &r : powerRanges()) {
        if (*value <= r.maximum)
            return out + QStringLiteral("; choose ") + r.caption.toString()
                + QStringLiteral(" for more");
    }
    return out;
}

QString refusedLevelText(Level level, const QString &typed, std::optional<double> watts,
                         const LevelValues &levels, double maximum, const QLocale &locale)
{
    constexpr qsizetype kLongest = 24;
    QString said = typed.simplified();
    if (said.size() > kLongest)
        said = said.left(kLongest) + u'\u2026';
    if (!watts) {
        // The loudest the window gives there, with its largest power.
        const double loudest = levels.SpeakerSensitivity + powerGainDb(maximum)
            - distanceLossDb(levelDistance(level, levels));
        return said
            + format(
                   u" is not a number: the level at %s goes up to %.0f dB SPL, with %g W",
                   {metres(shortDistance(levelDistance(level, levels), locale)), loudest, maximum},
                   locale);
    }
    if (!(*watts >= std::numeric_limits<double>::min()))
        return said + QStringLiteral(" is not accepted: it needs no power");
    // Tenths where they tell it from the maximum; a power beyond a billion watts is said as that,
    // not in its 300 digits.
    const QString needs = *watts < 1e4 ? format(u"%.1f W", {*watts}, locale)
        : *watts < 1e9                 ? format(u"%.0f W", {*watts}, locale)
                                       : QStringLiteral("more than 1000000000 W");
    return said + QStringLiteral(" is not accepted: it needs ") + needs
        + format(u", and the power goes up to %g W", {maximum}, locale);
}

QString spokenPower(double watts, const QLocale &locale)
{
    return format(u"%.1f watts", {watts}, locale);
}

} // namespace wtd
