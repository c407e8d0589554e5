#pragma once

// Start-up probe shared by the two start-up benchmark programs: once the first paint of a shown
// top-level window has been handled (painted and flushed to the window system), prints
// "first-frame <CLOCK_REALTIME in ns>" on stdout and quits the application.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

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
        // Queued: runs once the whole repaint, the flush included, has returned to the event loop.
        QTimer::singleShot(0, qApp, [] {
            timespec ts {};
            clock_gettime(CLOCK_REALTIME, &ts);
            std::printf("first-frame %lld\n",
                        static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::quit();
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
