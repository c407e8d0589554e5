#pragma once

// Start-up probe shared by the start-up benchmark programs: once the first paint of a shown
// top-level window has been handled (painted and flushed to the window system) and the event loop
// then has nothing left to do, prints "first-idle <CLOCK_REALTIME in ns>" on stdout and quits the
// application. Under callgrind the counts up to that moment are dumped apart ("first idle"), so
// the tear-down after it is not counted as start-up. With WTD_PROBE_SMAPS set to a file name, the
// process's memory map at that moment (/proc/self/smaps) is copied there.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace wtd::bench {

class FirstFrameProbe : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_isSeen || event->type() != QEvent::Paint)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !w->window()->isVisible())
            return false;
        m_isSeen = true;
        // Queued: runs once the whole repaint, the flush included, has returned to the event loop;
        // from there the loop works off whatever is still queued and stamps when it would wait.
        QTimer::singleShot(0, qApp, [] {
            QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
                static bool isStamped = false;
                if (isStamped)
                    return;
                isStamped = true;
                CALLGRIND_DUMP_STATS_AT("first idle");
                if (const QString name = qEnvironmentVariable("WTD_PROBE_SMAPS"); !name.isEmpty()) {
                    QFile in(QStringLiteral("/proc/self/smaps")), out(name);
                    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                        out.write(in.readAll()); // a /proc file has no size to copy by
                }
                timespec ts {};
                clock_gettime(CLOCK_REALTIME, &ts);
                std::printf("first-idle %lld\n",
                            static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        });
        return false;
    }

private:
    bool m_isSeen = false;
};

} // namespace wtd::bench

// Runs when the application object is constructed, before main() builds any window.
static void wtdInstallFirstFrameProbe()
{
    qApp->installEventFilter(new wtd::bench::FirstFrameProbe(qApp));
}
Q_COREAPP_STARTUP_FUNCTION(wtdInstallFirstFrameProbe)
