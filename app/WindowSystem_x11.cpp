#include "app/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>

namespace wtd {

namespace {

// Whether Qt can paint windows on the primary screen. Qt's X backing store has image formats for
// 15-, 16-, 24- and 30-bit true color; on an 8-bit screen (a color map) it holds a null image: the
// window stays black, and a widget that paints through it anyway can crash. Told by the screen's
// depth, which asks nothing more of the X server. (A backing store made to try it was no judge:
// at a desktop scale of 1.5 its one-pixel image is null on every screen.) An 8-bit gray-scale
// screen, which Qt may paint, is refused with the rest: no X server here could make one.
bool canPaintWindows()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->depth() >= 15;
}

} // namespace

QString screenRefusal()
{
    // Other window systems hand Qt memory of a format it chooses itself.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || canPaintWindows())
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString where = QStringLiteral("the %1-bit screen").arg(screen ? screen->depth() : 0)
        + (display.isEmpty() ? QString() : QStringLiteral(" of display \"%1\"").arg(display));
    return QStringLiteral("cannot paint on %1 (it needs 15-bit color or more)").arg(where);
}

} // namespace wtd
