#include "app/Accessibility.h"

#include "app/frmMain.h"
#include "core/DisplayTexts.h"
#include "core/Inputs.h"
#include "core/Levels.h"
#include "core/SpokenTexts.h"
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

} // namespace

void setAccessibleTexts(TForm1 &f)
{
    f.setAccessibleDescription(QStringLiteral("Loudspeaker sound level calculator"));
    if (QWidget *client = f.centralWidget())
        client->setAccessibleName(QStringLiteral("Sound levels"));
    f.menuBar()->setAccessibleName(QStringLiteral("Main menu"));

    for (const InputColumn &c : inputColumns()) {
        f.slider(c.input)->setAccessibleName(c.sliderAccessibleName.toString());
        describe(f.spinner(c.input), c.spinnerAccessibleName.toString(),
                 c.spinnerAccessibleDescription.toString());
        f.spinner(c.input)->setButtonAccessibleNames(c.spinnerUpAccessibleName.toString(),
                                                     c.spinnerDownAccessibleName.toString());
        describe(f.valueLabel(c.input), {}, c.valueLabelAccessibleDescription.toString());
    }
    describe(f.vrScalePower, QStringLiteral("Amplifier power meter"),
             QStringLiteral("Power in watts on the chosen range"));
    describe(f.Shape1, QStringLiteral("Power range"),
             QStringLiteral("Backdrop of the two power range buttons"));
    for (const PowerRangeRow &r : powerRanges()) {
        describe(f.rangeButton(r.range), QStringLiteral("Power range %1").arg(r.caption),
                 QStringLiteral("Power slider and meter go up to %1 W in steps of %2 W")
                     .arg(r.maximum)
                     .arg(r.step));
    }

    // Level at 1 m.
    describe(f.vrScaleSPL_1m, QStringLiteral("Sound pressure level at 1 metre"),
             QStringLiteral("Meter of the level at 1 m from the speaker, in dB SPL"));
    describe(f.lblSPL_1W_1m, {},
             QStringLiteral("Sound pressure level at 1 m; double-click for the power a level "
                            "needs"));

    // Level at the distance.
    describe(f.vrScaleSPL_Xm, QStringLiteral("Sound pressure level at the listening distance"),
             QStringLiteral("Meter of the level at the listening distance, in dB SPL"));
    describe(f.lblSPL_1W_Xm, {},
             QStringLiteral("Sound pressure level at the listening distance; double-click, or "
                            "Ctrl+L, for the power a level needs"));

    // The power meter shows the power as its first band; its Value marker stays at the top.
    f.vrScalePower->setLevelSource(TvrLineMeter::LevelSource::Region1End);
    f.vrScalePower->setAccessibleLevelText(
        [&f] { return spokenPower(f.slider(Input::Power)->position()); });
    f.vrScaleSPL_1m->setAccessibleLevelText([&f] { return spokenLevelAt1m(f.currentLevels()); });
    f.vrScaleSPL_Xm->setAccessibleLevelText(
        [&f] { return spokenLevelAtDistance(f.currentLevels()); });

    // Each slider's value text and description: its value in words, then the two levels.
    for (const InputColumn &c : inputColumns()) {
        f.slider(c.input)->setAccessibleValueText(
            [&f, input = c.input] { return spokenInput(input, f.currentLevels()); });
        f.slider(c.input)->setValueDecimals(
            [input = c.input](double position) { return inputDecimals(input, position); });
    }

    describe(f.reLog, QStringLiteral("Results log"),
             QStringLiteral("Every figure restated in words; the Edit menu copies it"));
}

} // namespace wtd
