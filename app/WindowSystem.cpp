#include "app/WindowSystem.h"

#include "app/Process.h"
#include "core/Options.h"

#include <QApplication>
#include <QMutex>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace wtd {

namespace {

// A message of Qt's start, held until the start is known to have succeeded or failed. The context's
// strings are Qt's own literals and outlive the start.
struct HeldMessage
{
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

QMutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

// Qt's words (6.4) for a display the X plugin could not open, and before the list of plugins.
constexpr QLatin1String kNoDisplay("could not connect to display");
constexpr QLatin1String kAvailable("Available platform plugins are:");

QString firstQuoted(const QString &text)
{
    const qsizetype open = text.indexOf(u'"');
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + 1);
    return close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

// Ends the start with one line and status 1. The display's or the platform's name stands in it
// as given: its control characters are escaped.
[[noreturn]] void refuseStart(const QString &line)
{
    const QByteArray bytes = escapedControls(line).toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), standardError());
    std::fflush(standardError());
    std::_Exit(1);
}

// The line that refuses the window: why, then how to run without it.
QString refusalLine(const QString &reason)
{
    // A script that starts the program (./run) names itself, so that the hint is a whole command.
    const QString script = qEnvironmentVariable("WTD_START_COMMAND");
    return QStringLiteral("WattsToDecibels: %1; to run without one, use --print for the levels "
                          "as text, or start the window under xvfb-run%2")
        .arg(reason,
             script.isEmpty() ? QString() : QStringLiteral(" (xvfb-run -a %1)").arg(script));
}

// Why the start failed, from Qt's messages: the display the X plugin could not open, a platform
// plugin that does not exist, or one that was found and could not start.
QString failureLine(const QString &fatalText)
{
    const qsizetype listed = fatalText.indexOf(kAvailable);
    QString available = listed < 0
        ? QString()
        : fatalText.mid(listed + kAvailable.size()).section(u'\n', 0, 0).trimmed();
    if (available.endsWith(u'.'))
        available.chop(1);
    QStringList reasons;
    bool displayNamed = false;
    for (const HeldMessage &m : held) {
        const QLatin1String category(m.category ? m.category : "");
        if (category == QLatin1String("qt.qpa.xcb") && m.text.startsWith(kNoDisplay)) {
            const QString display = m.text.mid(kNoDisplay.size()).trimmed();
            reasons += display.isEmpty()
                ? QStringLiteral("cannot open a display: DISPLAY is not set")
                : QStringLiteral("cannot open display \"%1\"").arg(display);
            displayNamed = true;
        } else if (category == QLatin1String("qt.qpa.plugin")) {
            const QString platform = firstQuoted(m.text);
            if (platform.isEmpty())
                continue;
            if (m.text.contains(QLatin1String("Could not find"))) {
                reasons +=
                    QStringLiteral("no window system \"%1\" (QT_QPA_PLATFORM or -platform%2)")
                        .arg(platform,
                             available.isEmpty() ? QString()
                                                 : QStringLiteral("; available: ") + available);
            } else if (platform == QLatin1String("xcb")) {
                if (!displayNamed)
                    reasons += QStringLiteral("cannot open the X display");
            } else if (platform.startsWith(QLatin1String("wayland"))) {
                const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
                reasons += QStringLiteral("cannot open the Wayland display \"%1\"")
                               .arg(display.isEmpty() ? QStringLiteral("wayland-0") : display);
            } else {
                reasons += QStringLiteral("cannot start the window system \"%1\"").arg(platform);
            }
        }
    }
    if (reasons.isEmpty())
        reasons += QStringLiteral("cannot open a window: %1")
                       .arg(fatalText.section(u'\n', 0, 0).trimmed());
    return refusalLine(reasons.join(QStringLiteral(", ")));
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    QMutexLocker lock(&heldMutex);
    if (type == QtFatalMsg) {
        // Qt's only fatal message while the application object is built is the failed platform;
        // Qt would abort after it.
        refuseStart(failureLine(text));
    }
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

std::unique_ptr<QApplication> createApplication(int &argc, char **argv)
{
    previousHandler = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    const QString unpaintable = screenRefusal();
    if (!unpaintable.isEmpty())
        refuseStart(refusalLine(unpaintable));
    qInstallMessageHandler(previousHandler);

    std::vector<HeldMessage> messages;
    {
        QMutexLocker lock(&heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage &m : messages) {
        const QMessageLogContext context(m.file, m.line, m.function, m.category);
        if (previousHandler) {
            previousHandler(m.type, context, m.text);
        } else {
            const QByteArray line = qFormatLogMessage(m.type, context, m.text).toLocal8Bit() + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), standardError());
        }
    }
    return app;
}

} // namespace wtd
