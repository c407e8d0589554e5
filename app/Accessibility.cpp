#include "app/Accessibility.h"

#include "app/frmMain.h"
#include "core/Format.h"
#include "core/Levels.h"
#include "meter/vrLineMeter.h"
#include "widgets/RichLog.h"
#include "widgets/SpinnerPair.h"
#include "widgets/TrackBar.h"

#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>

namespace wtd {

namespace {

void describe(QWidget *w, const QString &name, const QString &description)
{
    if (!name.isEmpty())
        w->setAccessibleName(name);
    w->setAccessibleDescription(description);
}

// A distance as a listener says it: at most two decimals, no trailing zeros ("2", "2.5", "0.25").
QString spokenDistance(double metres)
{
    QString s = formatFixed(metres, 2);
    const QChar point = QLocale().decimalPoint().front();
    if (s.contains(point)) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(point))
            s.chop(1);
    }
    return s;
}

} // namespace

QString spokenLevels(const QString &own, double power, double sensitivity, double distance)
{
    LevelValues v;
    if (!computeLevels(v, power, sensitivity, distance))
        return own + QStringLiteral(", no sound level at 0 W");
    return format(u"%s, %.0f dB SPL at 1 m, %.0f dB SPL at %s m",
                  {own, v.SplAt1m, v.SplAtDistance, spokenDistance(distance)});
}

void setAccessibleTexts(TForm1 &f)
{
    f.setAccessibleDescription(QStringLiteral("Loudspeaker sound level calculator"));
    if (QWidget *client = f.centralWidget())
        client->setAccessibleName(QStringLiteral("Sound levels"));
    f.menuBar()->setAccessibleName(QStringLiteral("Main menu"));

    // Power column.
    describe(f.tbElecPower, QStringLiteral("Amplifier power"),
             QStringLiteral("Electrical power the amplifier applies to the speaker, in watts"));
    describe(f.vrScalePower, QStringLiteral("Amplifier power meter"),
             QStringLiteral("Power in watts on the chosen range"));
    describe(f.VrSpinner1, QStringLiteral("Amplifier power up and down"),
             QStringLiteral("Raises or lowers the power by 1 W"));
    describe(f.Shape1, QStringLiteral("Power range"),
             QStringLiteral("Backdrop of the two power range buttons"));
    describe(f.rbElecPower100W, QStringLiteral("Power range 100 W"),
             QStringLiteral("Power slider and meter go up to 100 W in steps of 5 W"));
    describe(f.rbElecPower1000W, QStringLiteral("Power range 1 kW"),
             QStringLiteral("Power slider and meter go up to 1000 W in steps of 50 W"));
    describe(f.lblElecPower, {}, QStringLiteral("Amplifier power; double-click to type a value"));

    // Sensitivity column.
    describe(f.tbSpeakerSensitvity, QStringLiteral("Speaker sensitivity"),
             QStringLiteral("Level the speaker gives with 1 W at 1 m, in dB SPL"));
    describe(f.VrSpinner2, QStringLiteral("Speaker sensitivity up and down"),
             QStringLiteral("Raises or lowers the sensitivity by 0.1 dB"));
    describe(f.lblSpeakerSensitvity, {},
             QStringLiteral("Speaker sensitivity; double-click to type a value"));

    // Level at 1 m.
    describe(f.vrScaleSPL_1m, QStringLiteral("Sound pressure level at 1 m meter"),
             QStringLiteral("Level at 1 m from the speaker, in dB SPL"));
    describe(f.lblSPL_1W_1m, {}, QStringLiteral("Sound pressure level at 1 m"));

    // Distance column.
    describe(f.tbDistance, QStringLiteral("Speaker distance"),
             QStringLiteral("Listening distance from the speaker, in metres"));
    describe(f.VrSpinner3, QStringLiteral("Speaker distance up and down"),
             QStringLiteral("Steps the listening distance up or down"));
    describe(f.lblDistance, {}, QStringLiteral("Speaker distance; double-click to type a value"));

    // Level at the distance.
    describe(f.vrScaleSPL_Xm, QStringLiteral("Sound pressure level at the distance meter"),
             QStringLiteral("Level at the listening distance, in dB SPL"));
    describe(f.lblSPL_1W_Xm, {}, QStringLiteral("Sound pressure level at the listening distance"));

    // The power meter shows the power as its first band; its Value marker stays at the top.
    f.vrScalePower->setLevelSource(TvrLineMeter::LevelSource::Region1End);

    // Each slider's value text is its own value as its label shows it, then the two levels.
    const auto levelsWith = [&f](QString own) {
        return spokenLevels(own, f.tbElecPower->position(), f.tbSpeakerSensitvity->position(),
                            f.tbDistance->position());
    };
    f.tbElecPower->setAccessibleValueText(
        [&f, levelsWith] { return levelsWith(format(u"%3.1f W", {f.tbElecPower->position()})); });
    f.tbSpeakerSensitvity->setAccessibleValueText([&f, levelsWith] {
        return levelsWith(format(u"%3.1f dB", {f.tbSpeakerSensitvity->position()}));
    });
    f.tbDistance->setAccessibleValueText([&f, levelsWith] {
        const double d = f.tbDistance->position();
        return levelsWith(format(d < 1 ? u"%.2f m" : u"%.1f m", {d}));
    });

    describe(f.reLog, QStringLiteral("Results log"),
             QStringLiteral("Every figure restated in words; the Edit menu copies it"));
}

} // namespace wtd
