#include "app/Accessibility.h"

#include "app/frmMain.h"
#include "core/DisplayTexts.h"
#include "core/Format.h"
#include "core/Inputs.h"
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

    for (const InputColumn &c : inputColumns()) {
        describe(f.slider(c.input), c.sliderAccessibleName.toString(),
                 c.sliderAccessibleDescription.toString());
        describe(f.spinner(c.input), c.spinnerAccessibleName.toString(),
                 c.spinnerAccessibleDescription.toString());
        describe(f.valueLabel(c.input), {}, c.valueLabelAccessibleDescription.toString());
    }
    describe(f.vrScalePower, QStringLiteral("Amplifier power meter"),
             QStringLiteral("Power in watts on the chosen range"));
    describe(f.Shape1, QStringLiteral("Power range"),
             QStringLiteral("Backdrop of the two power range buttons"));
    describe(f.rbElecPower100W, QStringLiteral("Power range 100 W"),
             QStringLiteral("Power slider and meter go up to 100 W in steps of 5 W"));
    describe(f.rbElecPower1000W, QStringLiteral("Power range 1 kW"),
             QStringLiteral("Power slider and meter go up to 1000 W in steps of 50 W"));

    // Level at 1 m.
    describe(f.vrScaleSPL_1m, QStringLiteral("Sound pressure level at 1 m meter"),
             QStringLiteral("Level at 1 m from the speaker, in dB SPL"));
    describe(f.lblSPL_1W_1m, {}, QStringLiteral("Sound pressure level at 1 m"));

    // Level at the distance.
    describe(f.vrScaleSPL_Xm, QStringLiteral("Sound pressure level at the distance meter"),
             QStringLiteral("Level at the listening distance, in dB SPL"));
    describe(f.lblSPL_1W_Xm, {}, QStringLiteral("Sound pressure level at the listening distance"));

    // The power meter shows the power as its first band; its Value marker stays at the top.
    f.vrScalePower->setLevelSource(TvrLineMeter::LevelSource::Region1End);

    // Each slider's value text is its own value as its label shows it, then the two levels.
    for (const InputColumn &c : inputColumns()) {
        f.slider(c.input)->setAccessibleValueText([&f, input = c.input] {
            LevelValues v;
            for (const InputColumn &column : inputColumns())
                v.*column.level = f.slider(column.input)->position();
            const bool hasLevels =
                computeLevels(v, v.ElecPower, v.SpeakerSensitivity, v.SpeakerDistance);
            return spokenLevels(displayTexts(v, hasLevels).input(input), v.ElecPower,
                                v.SpeakerSensitivity, v.SpeakerDistance);
        });
    }

    describe(f.reLog, QStringLiteral("Results log"),
             QStringLiteral("Every figure restated in words; the Edit menu copies it"));
}

} // namespace wtd
