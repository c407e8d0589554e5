// One power step (the slider written, UpdateValues with the meters it changed, the log) at device
// pixel ratio 1 and 2 in one run: each ratio in a child process of its own, since the ratio
// (QT_SCALE_FACTOR) is read when the application starts. bench/step-ratio.sh runs it under
// callgrind and prints the instructions of one step at each ratio.
#include "app/frmMain.h"
#include "benchutil.h"
#include "core/Fonts.h"
#include "widgets/TrackBar.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

using namespace wtd;

namespace {

// The unit callgrind counts (--toggle-collect='*powerStep*'): everything a step does.
[[gnu::noinline]] void powerStep(TForm1 &form, double watts)
{
    form.tbElecPower->setPosition(watts);
}

int runAtRatio(int argc, char *argv[], const char *ratio)
{
    qputenv("QT_SCALE_FACTOR", ratio);
    QApplication app(argc, argv);
    registerFonts();
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QApplication::processEvents();
    int steps = 0;
    // Alternate between two powers so that every step changes something.
    const double powers[] = {10.0, 15.0};
    const double median = bench::medianMicros(
        [&](int i) {
            powerStep(form, powers[i % 2]);
            ++steps;
        },
        2000, 200);
    std::printf("ratio %s (pid %d, %s, %d steps, window %g): ", ratio, int(getpid()),
                qPrintable(QGuiApplication::platformName()), steps, form.devicePixelRatio());
    std::fflush(stdout);
    bench::report("power step", median, 1200);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int failed = 0;
    for (const char *ratio : {"1", "2"}) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
            _exit(runAtRatio(argc, argv, ratio));
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0)
            ++failed;
    }
    return failed;
}
