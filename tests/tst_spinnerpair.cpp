#include "core/AnnouncementPacer.h"
#include "widgets/SpinnerPair.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace wtd;

namespace {

// A clock the test moves by hand; the spinner's repeat timer ticks on it.
struct FakeClock
{
    int now = 0;
    int due = -1; // next tick, -1 when stopped
    int interval = 0;
    std::function<void()> tick;
    QList<int> intervals; // every interval the spinner asked for

    void advanceTo(int t)
    {
        while (due >= 0 && due <= t) {
            now = due;
            due += interval;
            const auto f = tick; // the tick may restart or stop the timer
            f();
        }
        now = t;
    }
};

class FakeTimer : public RepeatTimer
{
public:
    explicit FakeTimer(FakeClock *clock)
        : m_clock(clock)
    {
    }
    void start(int intervalMs, std::function<void()> tick) override
    {
        m_clock->interval = intervalMs;
        m_clock->due = m_clock->now + intervalMs;
        m_clock->tick = std::move(tick);
        m_clock->intervals << intervalMs;
    }
    void stop() override
    {
        m_clock->due = -1;
        m_clock->tick = nullptr;
    }

private:
    FakeClock *m_clock;
};

// A 19 x 47 spinner pair, as in the program, on a clock of its own.
struct Spinner
{
    Spinner()
    {
        w.setRepeatTimer(std::make_unique<FakeTimer>(&clock));
        w.setGeometry(0, 0, 19, 47);
        w.show();
    }
    QPoint over(SpinnerPair::Button b) const
    {
        return b == SpinnerPair::Button::Up ? QPoint(9, 11) : QPoint(9, 35);
    }
    int clicks(SpinnerPair::Button b) const
    {
        return b == SpinnerPair::Button::Up ? int(up.count()) : int(down.count());
    }

    FakeClock clock; // outlives the widget, which stops its timer when destroyed
    SpinnerPair w;
    QSignalSpy up {&w, &SpinnerPair::upClick};
    QSignalSpy down {&w, &SpinnerPair::downClick};
};

using Button = SpinnerPair::Button;

} // namespace

class tst_SpinnerPair : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void halves();
    void hold_data();
    void hold();
    void releaseElsewhere_data();
    void releaseElsewhere();
    void draggedOffPausesRepeat();
    void captureLoss_data();
    void captureLoss();
    void otherButtonsIgnored();
    void heldAnnouncements_data();
    void heldAnnouncements();
};

void tst_SpinnerPair::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void tst_SpinnerPair::halves()
{
    Spinner s;
    QCOMPARE(s.w.sizeHint(), QSize(19, 47));
    QCOMPARE(s.w.buttonAt(QPoint(9, 0)), Button::Up);
    QCOMPARE(s.w.buttonAt(QPoint(9, 22)), Button::Up);
    QCOMPARE(s.w.buttonAt(QPoint(9, 23)), Button::Down);
    QCOMPARE(s.w.buttonAt(QPoint(9, 46)), Button::Down);
    QCOMPARE(s.w.buttonAt(QPoint(9, 47)), Button::None);
    QCOMPARE(s.w.buttonAt(QPoint(19, 11)), Button::None);
    QCOMPARE(s.w.focusPolicy(), Qt::NoFocus);
}

void tst_SpinnerPair::hold_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<int>("repeats");

    // Repeats fall at 400, 500, 600, ... ms after the press; the release adds one click.
    QTest::newRow("short click, up") << int(Button::Up) << 0 << 0;
    QTest::newRow("short click, down") << int(Button::Down) << 120 << 0;
    QTest::newRow("just before the first repeat") << int(Button::Up) << 399 << 0;
    QTest::newRow("first repeat") << int(Button::Down) << 400 << 1;
    QTest::newRow("just before the second") << int(Button::Up) << 499 << 1;
    QTest::newRow("second repeat") << int(Button::Up) << 500 << 2;
    QTest::newRow("released just before 1 s") << int(Button::Up) << 999 << 6;
    QTest::newRow("1 s, the tick at 1000 ms first") << int(Button::Down) << 1000 << 7;
    QTest::newRow("3 s") << int(Button::Up) << 3000 << 27;
}

void tst_SpinnerPair::hold()
{
    QFETCH(int, button);
    QFETCH(int, heldMs);
    QFETCH(int, repeats);

    Spinner s;
    const Button b = Button(button);
    const Button other = b == Button::Up ? Button::Down : Button::Up;
    QTest::mousePress(&s.w, Qt::LeftButton, {}, s.over(b));
    QCOMPARE(s.clicks(b), 0); // nothing on the press itself
    QCOMPARE(s.w.pressedButton(), b);
    s.clock.advanceTo(heldMs);
    QCOMPARE(s.clicks(b), repeats);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, s.over(b));
    QCOMPARE(s.clicks(b), repeats + 1);
    QCOMPARE(s.clicks(other), 0);
    QCOMPARE(s.w.pressedButton(), Button::None);

    // The first repeat waits 400 ms, the later ones 100 ms; nothing ticks after the release.
    const QList<int> expectedIntervals = repeats ? QList<int> {400, 100} : QList<int> {400};
    QCOMPARE(s.clock.intervals, expectedIntervals);
    s.clock.advanceTo(heldMs + 2000);
    QCOMPARE(s.clicks(b), repeats + 1);
}

void tst_SpinnerPair::releaseElsewhere_data()
{
    QTest::addColumn<QPoint>("releaseAt");
    QTest::newRow("outside the control") << QPoint(60, 11);
    QTest::newRow("above the control") << QPoint(9, -20);
    QTest::newRow("over the other button") << QPoint(9, 35);
}

// Releasing away from the pressed button ends the press without a click; repeats already given
// stay.
void tst_SpinnerPair::releaseElsewhere()
{
    QFETCH(QPoint, releaseAt);

    Spinner s;
    QTest::mousePress(&s.w, Qt::LeftButton, {}, s.over(Button::Up));
    s.clock.advanceTo(450);
    QCOMPARE(s.up.count(), 1);
    QTest::mouseMove(&s.w, releaseAt);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, releaseAt);
    QCOMPARE(s.up.count(), 1);
    QCOMPARE(s.down.count(), 0);
    s.clock.advanceTo(3000);
    QCOMPARE(s.up.count(), 1);
}

// Off its button a held button gives no repeats; back over it, they resume on the same beat.
void tst_SpinnerPair::draggedOffPausesRepeat()
{
    Spinner s;
    QTest::mousePress(&s.w, Qt::LeftButton, {}, s.over(Button::Down));
    s.clock.advanceTo(450);
    QCOMPARE(s.down.count(), 1);
    QTest::mouseMove(&s.w, QPoint(60, 35));
    s.clock.advanceTo(1050);
    QCOMPARE(s.down.count(), 1);
    QTest::mouseMove(&s.w, s.over(Button::Down));
    s.clock.advanceTo(1200); // 1100 and 1200
    QCOMPARE(s.down.count(), 3);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, s.over(Button::Down));
    QCOMPARE(s.down.count(), 4);
    QCOMPARE(s.up.count(), 0);
}

void tst_SpinnerPair::captureLoss_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("hidden") << "hide";
    QTest::newRow("disabled") << "disable";
    QTest::newRow("window deactivated") << "deactivate";
    QTest::newRow("mouse grab lost") << "ungrab";
    QTest::newRow("window blocked by a modal one") << "blocked";
}

// Whatever ends the pointer capture ends the repeat, and the late release gives no click.
void tst_SpinnerPair::captureLoss()
{
    QFETCH(QString, how);

    Spinner s;
    QTest::mousePress(&s.w, Qt::LeftButton, {}, s.over(Button::Up));
    s.clock.advanceTo(550);
    QCOMPARE(s.up.count(), 2);

    if (how == "hide") {
        s.w.hide();
        s.w.show();
    } else if (how == "disable") {
        s.w.setEnabled(false);
        s.w.setEnabled(true);
    } else {
        const QEvent::Type type = how == "deactivate" ? QEvent::WindowDeactivate
            : how == "ungrab"                         ? QEvent::UngrabMouse
                                                      : QEvent::WindowBlocked;
        QEvent e(type);
        QCoreApplication::sendEvent(&s.w, &e);
    }
    QCOMPARE(s.w.pressedButton(), Button::None);
    s.clock.advanceTo(2000);
    QCOMPARE(s.up.count(), 2);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, s.over(Button::Up));
    QCOMPARE(s.up.count(), 2);

    // The next press works as ever.
    QTest::mouseClick(&s.w, Qt::LeftButton, {}, s.over(Button::Up));
    QCOMPARE(s.up.count(), 3);
}

void tst_SpinnerPair::otherButtonsIgnored()
{
    Spinner s;
    QTest::mousePress(&s.w, Qt::LeftButton, {}, s.over(Button::Up));
    // A second button pressed meanwhile neither restarts nor ends the press.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(s.over(Button::Down)),
                      QPointF(s.w.mapToGlobal(s.over(Button::Down))), Qt::RightButton,
                      Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&s.w, &right);
    QCOMPARE(s.w.pressedButton(), Button::Up);
    s.clock.advanceTo(400);
    QCOMPARE(s.up.count(), 1);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, s.over(Button::Up));
    QCOMPARE(s.up.count(), 2);
    QCOMPARE(s.down.count(), 0);
}

QTEST_MAIN(tst_SpinnerPair)
#include "tst_spinnerpair.moc"

void tst_SpinnerPair::heldAnnouncements_data()
{
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<QList<int>>("saidAt"); // the times of the values said

    // Steps fall at 400, 500, ... ms and at the release. The first repeat is said at once, then
    // at most one value every 1.5 s, and the value the hold ended on at the release.
    QTest::newRow("a click") << 50 << QList<int> {50};
    QTest::newRow("released at the first repeat") << 400 << QList<int> {400, 400};
    QTest::newRow("1 s") << 1000 << QList<int> {400, 1000};
    QTest::newRow("3 s") << 3000 << QList<int> {400, 1900, 3000};
    // The release's own step comes after the paced value of the same moment: it is said too.
    QTest::newRow("3.4 s, a paced value at the release")
        << 3400 << QList<int> {400, 1900, 3400, 3400};
    QTest::newRow("5 s") << 5000 << QList<int> {400, 1900, 3400, 4900, 5000};
}

// A held button's steps, announced through the pacer as the slider does it (its timer driven on
// the test's clock): each value said is the latest step, and the last one is the value the hold
// ended on.
void tst_SpinnerPair::heldAnnouncements()
{
    QFETCH(int, heldMs);
    QFETCH(QList<int>, saidAt);

    using Clock = AnnouncementPacer::Clock;
    const auto at = [](int ms) { return Clock::time_point(std::chrono::milliseconds(ms)); };
    Spinner s;
    AnnouncementPacer pacer;
    int value = 0;
    QList<int> said;
    QList<int> saidValues;
    const auto say = [&] {
        said << s.clock.now;
        saidValues << value;
    };
    QObject::connect(&s.w, &SpinnerPair::repeatStarted, [&] { pacer.hold(); });
    QObject::connect(&s.w, &SpinnerPair::upClick, [&] {
        ++value;
        if (pacer.changed(at(s.clock.now)))
            say();
    });
    QObject::connect(&s.w, &SpinnerPair::repeatEnded, [&] {
        if (pacer.release(at(s.clock.now)))
            say();
    });

    QTest::mousePress(&s.w, Qt::LeftButton, {}, s.over(Button::Up));
    for (int t = 0; t <= heldMs; ++t) {
        s.clock.advanceTo(t);
        if (const auto due = pacer.dueAt(); due && *due <= at(t) && pacer.due(at(t)))
            say();
    }
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, s.over(Button::Up));

    QCOMPARE(said, saidAt);
    QCOMPARE(saidValues.last(), value);
    QVERIFY(!pacer.dueAt());
}
