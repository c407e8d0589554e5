#include "benchutil.h"
#include "core/Fonts.h"
#include "core/Levels.h"
#include "core/LogContent.h"
#include "widgets/LogWriter.h"
#include "widgets/RichLog.h"

#include <QApplication>

using namespace wtd;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wtd::registerFonts();

    // The log as the main window sets it up.
    RichLog log;
    wtd::bench::showAsTheWindowsLog(log);

    const QLocale locale;
    LevelValues v;
    // A dragged power thumb: every rewrite has new figures.
    const double median = wtd::bench::medianMicros([&](int i) {
        v = wtd::computeLevels(1 + (i % 997) * 0.1, 90, 2);
        wtd::writeLog(log, v, locale);
    });
    wtd::bench::report("writeLog on a shown RichLog", median, 250);
    return 0;
}
