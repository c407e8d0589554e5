// One input change as a dragged thumb makes it: a slider position written, UpdateValues with the
// meters it changed repainted once each, and the log rewritten. Runs on the offscreen platform
// unless told otherwise; bench/xserver.sh runs it on a real X server (QT_QPA_PLATFORM=xcb).
// What it leaves out: the positions are set back to back without returning to the event loop, so
// the paints Qt defers (the labels, the log, the slider) and the key or click that makes a change
// never happen inside its timing. bench/step.sh measures the whole step a user pays for.
#include "app/frmMain.h"
#include "benchutil.h"
#include "core/Fonts.h"
#include "core/LogContent.h"
#include "core/PaintCache.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"
#include "widgets/TrackBar.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

using namespace wtd;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wtd::registerFonts();
    // WTD_BENCH_FROM_SCRATCH=1: every paint from nothing and every meter write repainted at once
    // (core/PaintCache.h), for comparison.
    setPaintFromScratch(qEnvironmentVariableIntValue("WTD_BENCH_FROM_SCRATCH") != 0);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    using namespace wtd::bench;
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    std::printf("platform %s; deferred paints and input events are not counted here, see "
                "bench/step.sh\n",
                qPrintable(QGuiApplication::platformName()));
    // Alternate between two distances so that every write changes something.
    const double distances[] = {2.0, 2.5};
    const double distanceMedian =
        medianMicros([&](int i) { form.tbDistance->setPosition(distances[i % 2]); }, 2000, 200);
    report("input change (distance drag step)", distanceMedian, 1000);
    // Let the server catch up before the next series.
    QApplication::sync();

    const double powers[] = {10.0, 15.0};
    const double powerMedian =
        medianMicros([&](int i) { form.tbElecPower->setPosition(powers[i % 2]); }, 2000, 200);
    report("input change (power drag step)", powerMedian, onX ? 1200 : 1000);
    QApplication::sync();

    // A slider key reports its result before storing it, so one UpdateValues in two sees the old
    // position: nothing to repaint, no log to rewrite.
    const double updateMedian = medianMicros([&](int) { form.UpdateValues(); }, 2000, 200);
    report("UpdateValues, nothing changed", updateMedian, 100);

    // The log rewrite itself, as UpdateValues ends with it when the levels changed.
    const LevelValues levels[] = {form.levels(), [&] {
                                      LevelValues l = form.levels();
                                      l.sound->SplAt1m += 1;
                                      return l;
                                  }()};
    const double logMedian =
        medianMicros([&](int i) { wtd::writeLog(*form.reLog, levels[i % 2]); }, 2000, 200);
    report("log rewrite (writeLog)", logMedian, 250);
    return 0;
}
