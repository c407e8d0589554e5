#include "core/DisplayTexts.h"

#include "core/Format.h"

namespace wtd {

namespace {

// clang-format off
constexpr std::array<LevelDialog, 2> kLevelDialogs {{
    {Level::At1m, u"Niveau \u00e0 1 m", u"dB SPL (xx.x) :"},
    {Level::AtDistance, u"Niveau \u00e0 la distance", u"dB SPL (xx.x) :"},
}};
// clang-format on
static_assert(kLevelDialogs[0].level == Level::At1m && kLevelDialogs[1].level == Level::AtDistance);

} // namespace

const LevelDialog &levelDialog(Level level)
{
    return kLevelDialogs[std::size_t(level)];
}

double levelDistance(Level level, const LevelValues &levels)
{
    return level == Level::At1m ? 1 : levels.SpeakerDistance;
}

int inputDecimals(Input input, double value)
{
    switch (input) {
    case Input::Power:
    case Input::Sensitivity:
        return 1;
    case Input::Distance:
        return value < 1 ? 2 : 1;
    }
    return 1;
}

QString inputNumber(Input input, const LevelValues &v, const QLocale &locale)
{
    const double value = v.*inputColumn(input).level;
    return formatFixed(value, inputDecimals(input, value), locale);
}

DisplayTexts displayTexts(const LevelValues &v, const QLocale &locale)
{
    const QString cr(u'\r');
    DisplayTexts t;
    // "15.0 W", "90.0 dB", "0.50 m": every number here has three characters or more.
    for (const InputColumn &c : inputColumns())
        t.values[std::size_t(c.input)] = inputNumber(c.input, v, locale) + u' ' + c.unit.toString();
    t.distanceDescription =
        format(v.SpeakerDistance <= 1 ? u"Speaker Distance (SD)%s(SD = %.1f meter)"
                                      : u"Speaker Distance (SD)%s(SD = %.1f meters)",
               {cr, v.SpeakerDistance}, locale);
    t.level1mDescription =
        format(u"Sound Pressure Level at 1 m%s(dB SPL / %.0f W / 1 m)", {cr, v.ElecPower}, locale);
    const bool near = v.SpeakerDistance < 1;
    t.distanceMeterCaption =
        format(near ? u"dB SPL / %.2f m" : u"dB SPL / %.0f m", {v.SpeakerDistance}, locale);
    t.levelXmDescription = format(near ? u"Sound Pressure Level at SD%s(dB SPL / %.0f W / %.2f m)"
                                       : u"Sound Pressure Level at SD%s(dB SPL / %.0f W / %.0f m)",
                                  {cr, v.ElecPower, v.SpeakerDistance}, locale);
    if (v.sound) {
        t.level1m = format(u"%3.0f dBSPL", {v.sound->SplAt1m}, locale);
        t.levelXm = format(u"%3.0f dBSPL", {v.sound->SplAtDistance}, locale);
    } else {
        t.level1m = t.levelXm = QStringLiteral("-");
    }
    return t;
}

} // namespace wtd
