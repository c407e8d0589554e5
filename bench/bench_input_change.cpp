// One input change as a dragged thumb makes it: a slider position written, UpdateValues with every
// synchronous meter repaint, and the log rewritten. Runs on the offscreen platform unless told
// otherwise.
#include "app/frmMain.h"
#include "benchutil.h"
#include "core/Fonts.h"
#include "widgets/TrackBar.h"

#include <QApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wtd::registerFonts();
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    using namespace wtd::bench;
    // Alternate between two distances so that every write changes something.
    const double distances[] = {2.0, 2.5};
    const double distanceMedian =
        medianMicros([&](int i) { form.tbDistance->setPosition(distances[i % 2]); }, 2000, 200);
    report("input change (distance drag step)", distanceMedian, 1000);

    const double powers[] = {10.0, 15.0};
    const double powerMedian =
        medianMicros([&](int i) { form.tbElecPower->setPosition(powers[i % 2]); }, 2000, 200);
    report("input change (power drag step)", powerMedian, 1000);

    const double updateMedian = medianMicros([&](int) { form.UpdateValues(); }, 2000, 200);
    report("UpdateValues, nothing changed", updateMedian, 1000);

    // The main window's own log rewrite, as UpdateValues ends with it.
    const double logMedian = medianMicros([&](int) { form.UpdateLog(); }, 2000, 200);
    report("TForm1::UpdateLog", logMedian, 250);
    return 0;
}
