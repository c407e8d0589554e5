#include "core/LogContent.h"

#include "core/Format.h"

namespace wtd {

namespace {

LogElement run(QString text, TColor color)
{
    LogElement e;
    e.text = std::move(text);
    e.color = color;
    return e;
}

LogElement lineBreak()
{
    LogElement e;
    e.kind = LogElement::Kind::LineBreak;
    return e;
}

LogElement rule(TColor color, int penWidth, Qt::PenStyle style)
{
    LogElement e;
    e.kind = LogElement::Kind::Rule;
    e.color = color;
    e.penWidth = penWidth;
    e.penStyle = style;
    return e;
}

} // namespace

LogElement logRun(QString text, TColor color)
{
    return run(std::move(text), color);
}

LogElement logLineBreak()
{
    return lineBreak();
}

QList<LogElement> logElements(const LevelValues &v, const QLocale &locale)
{
    const double p = v.ElecPower;
    const std::optional<SoundLevels> &sound = v.sound;
    // At zero power there is no level: its figures print "-".
    const auto level = [&](double SoundLevels::*value) {
        return sound ? format(u"%3.1f dB SPL", {(*sound).*value}, locale)
                     : QStringLiteral("- dB SPL");
    };
    const auto vrms = [p](int load) { return rmsVoltage(p, kLoadOhms[load]); };

    return {
        run(QStringLiteral(" -----  All results shown here are purely theorical ! -----"),
            clLogOrange),
        lineBreak(),
        rule(clGray, 1, Qt::SolidLine),
        run(QStringLiteral("Elec power (applied to speaker) = "), clSilver),
        run(format(u"%3.1f W", {p}, locale), clLime),
        run(format(u" - [%3.2f Vrms / 2 ohms] - [%3.2f Vrms / 4 ohms] - [%3.2f Vrms / 8 ohms] - "
                   u"[%3.2f Vrms / 16 ohms]",
                   {vrms(0), vrms(1), vrms(2), vrms(3)}, locale),
            clSilver),
        lineBreak(),
        run(QStringLiteral("Speaker Sensitivity = "), clSilver),
        run(format(u"%3.1f dB SPL / 1 W / 1 m", {v.SpeakerSensitivity}, locale), clLime),
        lineBreak(),
        run(QStringLiteral(" > Sound Pressure Level at 1,00 m = "), clSilver),
        run(level(&SoundLevels::SplAt1m), clLime),
        run(format(u"  (with %.0f W applied to speaker)", {p}, locale), clSilver),
        lineBreak(),
        run(format(u" > Sound Pressure Level at %3.2f m = ", {v.SpeakerDistance}, locale),
            clSilver),
        run(level(&SoundLevels::SplAtDistance), clLime),
        run(format(u"  (with %.0f W applied to speaker - Attenuation", {p}, locale), clSilver),
        run(sound ? format(u" %3.1f dB", {sound->DistanceLossDb}, locale) : QStringLiteral(" - dB"),
            clYellow),
        run(QStringLiteral(" / 1 m ref.)"), clSilver),
        lineBreak(),
    };
}

RtfDocument logDocument(const QList<LogElement> &elements, const QString &fontFamily,
                        int fontHalfPoints, TColor defaultColor, TColor background)
{
    RtfDocument doc;
    doc.fontFamily = fontFamily;
    doc.fontHalfPoints = fontHalfPoints;
    if (background != clWhite)
        doc.background = background;
    std::optional<TColor> last = defaultColor;
    const auto paragraphEnd = [&] { appendRtfText(doc.runs, u"\n", last); };
    for (const LogElement &e : elements) {
        switch (e.kind) {
        case LogElement::Kind::Run: {
            // A line break inside a run's text ends a paragraph as RichLog::appendRun does.
            QString text = e.text;
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(u'\r', u'\n');
            const QStringList pieces = text.split(u'\n');
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0)
                    paragraphEnd();
                if (!pieces[i].isEmpty()) {
                    appendRtfText(doc.runs, pieces[i], e.color);
                    last = e.color;
                }
            }
            break;
        }
        case LogElement::Kind::LineBreak:
        case LogElement::Kind::Rule: // a rule is not drawn in RTF; it ends its line
            paragraphEnd();
            break;
        }
    }
    return doc;
}

} // namespace wtd
