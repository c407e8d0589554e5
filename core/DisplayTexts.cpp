#include "core/DisplayTexts.h"

#include "core/Format.h"

namespace wtd {

DisplayTexts displayTexts(const LevelValues &v, bool hasLevels, const QLocale &locale)
{
    const QString cr(u'\r');
    DisplayTexts t;
    t.power = format(u"%3.1f W", {v.ElecPower}, locale);
    t.sensitivity = format(u"%3.1f dB", {v.SpeakerSensitivity}, locale);
    t.distanceDescription =
        format(v.SpeakerDistance <= 1 ? u"Speaker Distance (SD)%s(SD = %.1f meter)"
                                      : u"Speaker Distance (SD)%s(SD = %.1f meters)",
               {cr, v.SpeakerDistance}, locale);
    t.level1mDescription =
        format(u"Sound Pressure Level at 1 m%s(dB SPL / %.0f W / 1 m)", {cr, v.ElecPower}, locale);
    // Below 1 m the distance shows hundredths.
    const bool near = v.SpeakerDistance < 1;
    t.distance = format(near ? u"%.2f m" : u"%.1f m", {v.SpeakerDistance}, locale);
    t.distanceMeterCaption =
        format(near ? u"dB SPL / %.2f m" : u"dB SPL / %.0f m", {v.SpeakerDistance}, locale);
    t.levelXmDescription = format(near ? u"Sound Pressure Level at SD%s(dB SPL / %.0f W / %.2f m)"
                                       : u"Sound Pressure Level at SD%s(dB SPL / %.0f W / %.0f m)",
                                  {cr, v.ElecPower, v.SpeakerDistance}, locale);
    if (hasLevels) {
        t.level1m = format(u"%3.0f dBSPL", {v.SplAt1m}, locale);
        t.levelXm = format(u"%3.0f dBSPL", {v.SplAtDistance}, locale);
    } else {
        t.level1m = t.levelXm = QStringLiteral("-");
    }
    return t;
}

} // namespace wtd
