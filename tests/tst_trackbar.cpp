#include "widgets/TrackBar.h"
#include "widgets/TrackBarRules.h"

#include "core/Fonts.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <memory>

using namespace wtd;
using namespace wtd::trackbar;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A bar set up like the power slider (0..100 W, Step 5, SnapMargin 1), shown offscreen, with every
// position event logged as "changing(v)@p" or "changed(v)@p": p is the Position a handler reads.
struct Bar
{
    Bar(double minimum = 0, double maximum = 100, double step = 5, double margin = 1,
        double position = 10, int width = 87)
    {
        bar.setMinimum(minimum);
        bar.setMaximum(maximum);
        bar.setStep(step);
        bar.setSnapMargin(margin);
        bar.setSnapToTickMarks(true);
        bar.setValueFormat(QStringLiteral("%g W"));
        bar.setTickMarkSize(15);
        bar.setTickMarkColor(wtd::clLime);
        bar.setPosition(position);
        bar.setGeometry(0, 0, width, 419);
        bar.show();
        QObject::connect(&bar, &TrackBar::positionChanging, [this](double v) {
            log << QStringLiteral("changing(%1)@%2").arg(v).arg(bar.position());
        });
        QObject::connect(&bar, &TrackBar::positionChanged, [this](double v) {
            log << QStringLiteral("changed(%1)@%2").arg(v).arg(bar.position());
        });
    }
    // The pointer's y for a raw value (before snapping and clamping).
    int yFor(double value) const
    {
        const double length = bar.trackBottom() - bar.trackTop();
        const double fraction = (value - bar.minimum()) / (bar.maximum() - bar.minimum());
        return bar.trackBottom() - int(std::lround(fraction * length));
    }

    TrackBar bar;
    QStringList log;
};

QKeyEvent keyEvent(QEvent::Type type, int key, bool autoRepeat = false)
{
    return QKeyEvent(type, key, Qt::NoModifier, QString(), autoRepeat);
}

} // namespace

class tst_TrackBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void tickCount_data();
    void tickCount();
    void tickLabels_data();
    void tickLabels();
    void snapping_data();
    void snapping();
    void mapping();
    void keyResults_data();
    void keyResults();

    void tickMarksPainted_data();
    void tickMarksPainted();
    void keys_data();
    void keys();
    void heldKeyReportsOnceOnRelease();
    void keyMoveReportedOnFocusLoss();
    void otherKeysPassThrough();
    void wheel_data();
    void wheel();
    void clicks_data();
    void clicks();
    void drags_data();
    void drags();
    void positionWrite_data();
    void positionWrite();
    void maximumBelowPosition();
    void minimumAbovePosition();
    void badStepIgnored_data();
    void badStepIgnored();
    void rangeChangesApplyToNextMove();
};

void tst_TrackBar::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    wtd::registerFonts();
}

void tst_TrackBar::tickCount_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("expected");

    QTest::newRow("power 100 W") << 0.0 << 100.0 << 5.0 << 20;
    QTest::newRow("power 1 kW") << 0.0 << 1000.0 << 50.0 << 20;
    QTest::newRow("sensitivity") << 80.0 << 110.0 << 1.0 << 30;
    QTest::newRow("distance rounds 19.998") << 0.01 << 100.0 << 5.0 << 20;
    QTest::newRow("rounds down 1.67") << 0.0 << 100.0 << 60.0 << 2;
    QTest::newRow("half to even 2.5") << 0.0 << 100.0 << 40.0 << 2;
    QTest::newRow("step beyond range") << 0.0 << 10.0 << 100.0 << 1;
    QTest::newRow("empty range") << 5.0 << 5.0 << 1.0 << 1;
    QTest::newRow("capped") << 0.0 << 1e300 << 1e-300 << maxTickCount;
}

void tst_TrackBar::tickCount()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(int, expected);
    QCOMPARE(wtd::trackbar::tickCount({minimum, maximum, step}), expected);
}

void tst_TrackBar::tickLabels_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("expected");

    QTest::newRow("power bottom") << "C" << 0.0 << 5.0 << "%g W" << 0 << "0 W";
    QTest::newRow("power top") << "C" << 0.0 << 5.0 << "%g W" << 20 << "100 W";
    QTest::newRow("1 kW top") << "C" << 0.0 << 50.0 << "%g W" << 20 << "1000 W";
    QTest::newRow("sensitivity") << "C" << 80.0 << 1.0 << "%g dB" << 13 << "93 dB";
    // The distance ticks sit at 0.01 + 5k; the format rounds them to whole metres.
    QTest::newRow("distance bottom") << "C" << 0.01 << 5.0 << "%.0f m" << 0 << "0 m";
    QTest::newRow("distance top") << "C" << 0.01 << 5.0 << "%.0f m" << 20 << "100 m";
    QTest::newRow("point") << "C" << 0.0 << 0.5 << "%g dB" << 3 << "1.5 dB";
    QTest::newRow("comma") << "de_DE" << 0.0 << 0.5 << "%g dB" << 3 << "1,5 dB";
    QTest::newRow("comma fixed") << "fr_FR" << 0.01 << 5.0 << "%.2f m" << 1 << "5,01 m";
}

void tst_TrackBar::tickLabels()
{
    QFETCH(QString, locale);
    QFETCH(double, minimum);
    QFETCH(double, step);
    QFETCH(QString, format);
    QFETCH(int, k);
    QFETCH(QString, expected);
    const Range r {minimum, minimum + 20 * step, step};
    QCOMPARE(tickLabel(r, k, format, QLocale(locale)), expected);
}

void tst_TrackBar::snapping_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("expected");

    QTest::newRow("within margin below") << 10.6 << 5.0 << 1.0 << 10.0;
    QTest::newRow("within margin above") << 14.2 << 5.0 << 1.0 << 15.0;
    QTest::newRow("on the margin") << 11.0 << 5.0 << 1.0 << 10.0;
    QTest::newRow("outside margin") << 12.3 << 5.0 << 1.0 << 12.3;
    QTest::newRow("wide margin") << 93.4 << 1.0 << 10.0 << 93.0;
    QTest::newRow("1 kW range") << 258.0 << 50.0 << 10.0 << 250.0;
    QTest::newRow("1 kW range, outside") << 262.0 << 50.0 << 10.0 << 262.0;
    QTest::newRow("zero margin keeps") << 10.6 << 5.0 << 0.0 << 10.6;
    QTest::newRow("tie to even multiple") << 12.5 << 5.0 << 2.5 << 10.0;
    QTest::newRow("multiples of step, not of min") << 0.3 << 5.0 << 1.0 << 0.0;
}

void tst_TrackBar::snapping()
{
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(double, margin);
    QFETCH(double, expected);
    QCOMPARE(snapToStep(value, step, margin), expected);
}

void tst_TrackBar::mapping()
{
    const Range r {80, 110, 1};
    QCOMPARE(valueAt(0, 390, r), 80.0);
    QCOMPARE(valueAt(390, 390, r), 110.0);
    QCOMPARE(valueAt(195, 390, r), 95.0);
    QCOMPARE(valueAt(-13, 390, r), 79.0); // mapping alone does not clamp
    QCOMPARE(distanceOf(95, 390, r), 195.0);
    QCOMPARE(distanceOf(200, 390, r), 390.0);
    QCOMPARE(distanceOf(0, 390, r), 0.0);
    QCOMPARE(distanceOf(95, 390, Range {5, 5, 1}), 0.0); // empty range: no division by zero

    // A drag snaps first, then clamps: the multiple 0 below the distance minimum ends at 0.01.
    QCOMPARE(dragPosition(0.1, 390, Range {0.01, 100, 5}, true, 1), 0.01);
    QCOMPARE(dragPosition(500, 390, Range {0.01, 100, 5}, true, 1), 100.0);
    QCOMPARE(dragPosition(-50, 390, Range {0.01, 100, 5}, false, 1), 0.01);
}

void tst_TrackBar::keyResults_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("expected"); // NaN: ignored

    QTest::newRow("up") << int(Key::Up) << 10.0 << 15.0;
    QTest::newRow("right") << int(Key::Right) << 10.0 << 15.0;
    QTest::newRow("down") << int(Key::Down) << 10.0 << 5.0;
    QTest::newRow("left") << int(Key::Left) << 10.0 << 5.0;
    QTest::newRow("home") << int(Key::Home) << 10.0 << 0.0;
    QTest::newRow("end") << int(Key::End) << 10.0 << 100.0;
    QTest::newRow("up unsnapped") << int(Key::Up) << 12.34 << 17.34;
    QTest::newRow("up to the end") << int(Key::Up) << 95.0 << 100.0;
    QTest::newRow("up past the end") << int(Key::Up) << 97.0 << notANumber;
    QTest::newRow("down past the start") << int(Key::Down) << 2.5 << notANumber;
    QTest::newRow("home at minimum") << int(Key::Home) << 0.0 << notANumber;
    QTest::newRow("end at maximum") << int(Key::End) << 100.0 << notANumber;
}

void tst_TrackBar::keyResults()
{
    QFETCH(int, key);
    QFETCH(double, position);
    QFETCH(double, expected);
    const std::optional<double> r = keyResult(Key(key), position, Range {0, 100, 5});
    QCOMPARE(r.has_value(), !std::isnan(expected));
    if (r)
        QCOMPARE(*r, expected);
}

void tst_TrackBar::tickMarksPainted_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tickSize");

    QTest::newRow("power") << 0.0 << 100.0 << 5.0 << 87 << 15;
    QTest::newRow("power 1 kW") << 0.0 << 1000.0 << 50.0 << 87 << 15;
    QTest::newRow("sensitivity") << 80.0 << 110.0 << 1.0 << 130 << 24;
    QTest::newRow("distance") << 0.01 << 100.0 << 5.0 << 130 << 24;
    QTest::newRow("one interval") << 0.0 << 10.0 << 100.0 << 87 << 15;
}

// n + 1 ticks of the tick color and length, from the bottom of the track to its top, evenly.
void tst_TrackBar::tickMarksPainted()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(int, width);
    QFETCH(int, tickSize);

    Bar b(minimum, maximum, step, 1, minimum, width);
    b.bar.setTickMarkSize(tickSize);
    b.bar.setTickMarkColor(wtd::clYellow);
    const QImage image = b.bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb tick = wtd::toQRgb(wtd::clYellow);

    // The top tick is the first run of tickSize tick-colored pixels in its row.
    const int top = b.bar.trackTop();
    int tickLeft = -1;
    for (int x = 0, run = 0; x < image.width() && tickLeft < 0; ++x) {
        run = image.pixel(x, top) == tick ? run + 1 : 0;
        if (run == tickSize && (x + 1 == image.width() || image.pixel(x + 1, top) != tick))
            tickLeft = x - tickSize + 1;
    }
    QVERIFY(tickLeft > b.bar.thumbRect().right());

    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(tickLeft, y) == tick && image.pixel(tickLeft + tickSize - 1, y) == tick)
            rows << y;
    }
    const int n = wtd::trackbar::tickCount({minimum, maximum, step});
    QCOMPARE(rows.size(), n + 1);
    QCOMPARE(rows.last(), b.bar.trackBottom());
    QCOMPARE(rows.first(), b.bar.trackTop());
    const double spacing = double(rows.last() - rows.first()) / n;
    for (int k = 1; k < rows.size(); ++k)
        QVERIFY2(std::abs(rows[k] - rows[k - 1] - spacing) <= 1, qPrintable(QString::number(k)));
}

void tst_TrackBar::keys_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("afterPress");
    QTest::addColumn<double>("positionAfterPress");
    QTest::addColumn<QStringList>("afterRelease");

    using L = QStringList;
    // The changing handler still reads the old Position; the changed one reads the result.
    QTest::newRow("up") << 10.0 << int(Qt::Key_Up) << L {"changing(15)@10"} << 15.0
                        << L {"changing(15)@10", "changed(15)@15"};
    QTest::newRow("right") << 10.0 << int(Qt::Key_Right) << L {"changing(15)@10"} << 15.0
                           << L {"changing(15)@10", "changed(15)@15"};
    QTest::newRow("down") << 10.0 << int(Qt::Key_Down) << L {"changing(5)@10"} << 5.0
                          << L {"changing(5)@10", "changed(5)@5"};
    QTest::newRow("left") << 10.0 << int(Qt::Key_Left) << L {"changing(5)@10"} << 5.0
                          << L {"changing(5)@10", "changed(5)@5"};
    QTest::newRow("home") << 10.0 << int(Qt::Key_Home) << L {"changing(0)@10"} << 0.0
                          << L {"changing(0)@10", "changed(0)@0"};
    QTest::newRow("end") << 10.0 << int(Qt::Key_End) << L {"changing(100)@10"} << 100.0
                         << L {"changing(100)@10", "changed(100)@100"};
    QTest::newRow("up from unsnapped") << 12.5 << int(Qt::Key_Up) << L {"changing(17.5)@12.5"}
                                       << 17.5 << L {"changing(17.5)@12.5", "changed(17.5)@17.5"};
    QTest::newRow("up to the end") << 95.0 << int(Qt::Key_Up) << L {"changing(100)@95"} << 100.0
                                   << L {"changing(100)@95", "changed(100)@100"};
    QTest::newRow("up past the end") << 97.0 << int(Qt::Key_Up) << L {} << 97.0 << L {};
    QTest::newRow("down past the start") << 2.5 << int(Qt::Key_Down) << L {} << 2.5 << L {};
    QTest::newRow("left at minimum") << 0.0 << int(Qt::Key_Left) << L {} << 0.0 << L {};
    QTest::newRow("home at minimum") << 0.0 << int(Qt::Key_Home) << L {} << 0.0 << L {};
    QTest::newRow("end at maximum") << 100.0 << int(Qt::Key_End) << L {} << 100.0 << L {};
}

void tst_TrackBar::keys()
{
    QFETCH(double, start);
    QFETCH(int, key);
    QFETCH(QStringList, afterPress);
    QFETCH(double, positionAfterPress);
    QFETCH(QStringList, afterRelease);

    Bar b(0, 100, 5, 1, start);
    b.log.clear();
    QTest::keyPress(&b.bar, Qt::Key(key));
    QCOMPARE(b.log, afterPress);
    QCOMPARE(b.bar.position(), positionAfterPress);
    QTest::keyRelease(&b.bar, Qt::Key(key));
    QCOMPARE(b.log, afterRelease);
    QCOMPARE(b.bar.position(), positionAfterPress);
}

// Auto-repeat sends press/release pairs flagged as repeats; they count as presses, one real
// release.
void tst_TrackBar::heldKeyReportsOnceOnRelease()
{
    Bar b;
    b.log.clear();
    auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e = keyEvent(type, Qt::Key_Up, repeat);
        QCoreApplication::sendEvent(&b.bar, &e);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 2; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    QCOMPARE(b.log, (QStringList {"changing(15)@10", "changing(20)@15", "changing(25)@20"}));
    send(QEvent::KeyRelease, false);
    QCOMPARE(b.log.size(), 4);
    QCOMPARE(b.log.last(), QStringLiteral("changed(25)@25"));
}

// The release of a key goes elsewhere once focus has moved on; the stored move is reported then.
void tst_TrackBar::keyMoveReportedOnFocusLoss()
{
    Bar b;
    b.log.clear();
    QTest::keyPress(&b.bar, Qt::Key_Up);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&b.bar, &out);
    QCOMPARE(b.log, (QStringList {"changing(15)@10", "changed(15)@15"}));
    QTest::keyRelease(&b.bar, Qt::Key_Up);
    QCOMPARE(b.log.size(), 2);
}

void tst_TrackBar::otherKeysPassThrough()
{
    Bar b;
    b.log.clear();
    QCOMPARE(b.bar.focusPolicy(), Qt::StrongFocus);
    for (int key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_A, Qt::Key_Space}) {
        QKeyEvent e = keyEvent(QEvent::KeyPress, key);
        QCoreApplication::sendEvent(&b.bar, &e);
        QVERIFY2(!e.isAccepted(), qPrintable(QString::number(key, 16)));
    }
    QVERIFY(b.log.isEmpty());
    QCOMPARE(b.bar.position(), 10.0);
}

void tst_TrackBar::wheel_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QList<int>>("deltas"); // angleDelta().y() of each event, 120 a notch
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<double>("position");

    using L = QStringList;
    using D = QList<int>;
    // Each notch reports as a key pressed and released: the changing handler reads the old
    // Position, the changed one the result.
    QTest::newRow("notch up") << 10.0 << D {120} << false << L {"changing(15)@10", "changed(15)@15"}
                              << 15.0;
    QTest::newRow("notch down") << 10.0 << D {-120} << false << L {"changing(5)@10", "changed(5)@5"}
                                << 5.0;
    QTest::newRow("two notches in one event")
        << 10.0 << D {240} << false
        << L {"changing(15)@10", "changed(15)@15", "changing(20)@15", "changed(20)@20"} << 20.0;
    QTest::newRow("three quarters of a notch") << 10.0 << D {30, 30, 30} << false << L {} << 10.0;
    QTest::newRow("a notch in four parts")
        << 10.0 << D {30, 30, 30, 30} << false << L {"changing(15)@10", "changed(15)@15"} << 15.0;
    QTest::newRow("a turn back starts again")
        << 10.0 << D {90, -60, -60} << false << L {"changing(5)@10", "changed(5)@5"} << 5.0;
    QTest::newRow("natural scrolling")
        << 10.0 << D {-120} << true << L {"changing(15)@10", "changed(15)@15"} << 15.0;
    QTest::newRow("up past the end") << 97.0 << D {120} << false << L {} << 97.0;
    QTest::newRow("down at minimum") << 0.0 << D {-120} << false << L {} << 0.0;
    // A turn that could not move leaves nothing behind for the next one.
    QTest::newRow("at maximum, then down")
        << 100.0 << D {120, 60, -120} << false << L {"changing(95)@100", "changed(95)@95"} << 95.0;
}

void tst_TrackBar::wheel()
{
    QFETCH(double, start);
    QFETCH(QList<int>, deltas);
    QFETCH(bool, inverted);
    QFETCH(QStringList, log);
    QFETCH(double, position);

    Bar b(0, 100, 5, 1, start);
    b.log.clear();
    const QPointF at = b.bar.thumbRect().center();
    for (int delta : deltas) {
        QWheelEvent e(at, b.bar.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, inverted);
        QCoreApplication::sendEvent(&b.bar, &e);
        QVERIFY(e.isAccepted());
    }
    QCOMPARE(b.log, log);
    QCOMPARE(b.bar.position(), position);
}

void tst_TrackBar::clicks_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("expected");

    using L = QStringList;
    QTest::newRow("above") << 10.0 << "above" << L {"changed(15)@15"};
    QTest::newRow("below") << 10.0 << "below" << L {"changed(5)@5"};
    QTest::newRow("above, unsnapped") << 12.5 << "above" << L {"changed(17.5)@17.5"};
    QTest::newRow("above to the end") << 95.0 << "above" << L {"changed(100)@100"};
    QTest::newRow("above past the end") << 97.0 << "above" << L {};
    QTest::newRow("below past the start") << 3.0 << "below" << L {};
    QTest::newRow("beside the track") << 10.0 << "beside" << L {};
    QTest::newRow("on the thumb") << 10.0 << "thumb" << L {"changed(10)@10"};
}

void tst_TrackBar::clicks()
{
    QFETCH(double, start);
    QFETCH(QString, where);
    QFETCH(QStringList, expected);

    Bar b(0, 100, 5, 1, start);
    b.log.clear();
    const QRect thumb = b.bar.thumbRect();
    QPoint at = thumb.center();
    if (where == "above")
        at.setY(b.bar.trackTop() + 2);
    else if (where == "below")
        at.setY(b.bar.trackBottom());
    else if (where == "beside")
        at = QPoint(thumb.right() + 20, b.bar.trackTop() + 2);
    if (where == "below" && thumb.contains(at))
        at.setY(thumb.bottom() + 1);
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, at);
    QCOMPARE(b.log, expected);
}

void tst_TrackBar::drags_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("margin");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("pointer"); // the raw value under the pointer
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance"); // 0: exact

    // One pixel is about a quarter of a watt on a 419 px power bar.
    QTest::newRow("snaps within margin")
        << 0.0 << 100.0 << 5.0 << 1.0 << true << 50.0 << 20.6 << 20.0 << 0.0;
    QTest::newRow("snaps up within margin")
        << 0.0 << 100.0 << 5.0 << 1.0 << true << 50.0 << 74.4 << 75.0 << 0.0;
    QTest::newRow("outside margin")
        << 0.0 << 100.0 << 5.0 << 1.0 << true << 50.0 << 22.5 << 22.5 << 0.3;
    QTest::newRow("snapping off") << 0.0 << 100.0 << 5.0 << 1.0 << false << 50.0 << 20.6 << 20.6
                                  << 0.3;
    QTest::newRow("clamped at the top")
        << 0.0 << 100.0 << 5.0 << 1.0 << true << 50.0 << 130.0 << 100.0 << 0.0;
    QTest::newRow("clamped at the bottom")
        << 0.0 << 100.0 << 5.0 << 1.0 << true << 50.0 << -30.0 << 0.0 << 0.0;
    QTest::newRow("sensitivity snaps to whole dB")
        << 80.0 << 110.0 << 1.0 << 10.0 << true << 90.0 << 93.4 << 93.0 << 0.0;
    QTest::newRow("distance snaps to 0, clamped")
        << 0.01 << 100.0 << 5.0 << 1.0 << true << 2.0 << 0.4 << 0.01 << 0.0;
    QTest::newRow("distance top") << 0.01 << 100.0 << 5.0 << 1.0 << true << 2.0 << 150.0 << 100.0
                                  << 0.0;
}

void tst_TrackBar::drags()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, margin);
    QFETCH(bool, snap);
    QFETCH(double, start);
    QFETCH(double, pointer);
    QFETCH(double, expected);
    QFETCH(double, tolerance);

    Bar b(minimum, maximum, step, margin, start);
    b.bar.setSnapToTickMarks(snap);
    b.log.clear();
    const QPoint grab = b.bar.thumbRect().center();
    QTest::mousePress(&b.bar, Qt::LeftButton, {}, grab);
    QVERIFY(b.log.isEmpty());

    const QPoint to(grab.x(), b.yFor(pointer));
    QTest::mouseMove(&b.bar, QPoint(grab.x(), (grab.y() + to.y()) / 2));
    QTest::mouseMove(&b.bar, to);
    const double reached = b.bar.position();
    if (tolerance == 0)
        QCOMPARE(reached, expected);
    else
        QVERIFY2(std::abs(reached - expected) <= tolerance, qPrintable(QString::number(reached)));
    if (snap && tolerance > 0)
        QVERIFY(reached != std::nearbyint(reached / step) * step);

    // Every change is stored before it is reported; nothing is final before the release.
    QVERIFY(!b.log.isEmpty());
    for (const QString &entry : std::as_const(b.log)) {
        QVERIFY2(entry.startsWith("changing("), qPrintable(entry));
        const QString value = entry.section('(', 1).section(')', 0, 0);
        QCOMPARE(entry.section('@', 1), value);
    }
    QCOMPARE(b.log.last(), QStringLiteral("changing(%1)@%1").arg(reached));

    const int changes = b.log.size();
    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, to);
    QCOMPARE(b.log.size(), changes + 1);
    QCOMPARE(b.log.last(), QStringLiteral("changed(%1)@%1").arg(reached));

    // Once released, moving the pointer drags nothing.
    QTest::mouseMove(&b.bar, grab);
    QCOMPARE(b.bar.position(), reached);
}

void tst_TrackBar::positionWrite_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("equal") << 10.0 << false;
    QTest::newRow("below") << -0.5 << false;
    QTest::newRow("above") << 100.5 << false;
    QTest::newRow("NaN") << notANumber << false;
    QTest::newRow("+inf") << inf << false;
    QTest::newRow("-inf") << -inf << false;
    QTest::newRow("inside, not snapped") << 42.42 << true;
    QTest::newRow("minimum") << 0.0 << true;
    QTest::newRow("maximum") << 100.0 << true;
}

void tst_TrackBar::positionWrite()
{
    QFETCH(double, value);
    QFETCH(bool, accepted);

    Bar b;
    b.log.clear();
    b.bar.setPosition(value);
    // Reported before the write returns, once, and never as "changing".
    if (accepted) {
        QCOMPARE(b.log, QStringList {QStringLiteral("changed(%1)@%1").arg(value)});
        QCOMPARE(b.bar.position(), value);
    } else {
        QVERIFY(b.log.isEmpty());
        QCOMPARE(b.bar.position(), 10.0);
    }
}

void tst_TrackBar::maximumBelowPosition()
{
    Bar b(0, 100, 5, 1, 80);
    b.log.clear();
    b.bar.setMaximum(50);
    QCOMPARE(b.bar.maximum(), 50.0);
    QCOMPARE(b.bar.position(), 50.0);
    b.bar.setMaximum(60); // raising it again leaves Position alone
    QCOMPARE(b.bar.position(), 50.0);
    b.bar.setMaximum(1000);
    QCOMPARE(b.bar.position(), 50.0);
    QVERIFY(b.log.isEmpty());
}

void tst_TrackBar::minimumAbovePosition()
{
    Bar b(0, 100, 5, 1, 10);
    b.log.clear();
    b.bar.setMinimum(20);
    QCOMPARE(b.bar.position(), 20.0);
    QVERIFY(b.log.isEmpty());
}

void tst_TrackBar::badStepIgnored_data()
{
    QTest::addColumn<double>("step");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -5.0;
    QTest::newRow("NaN") << notANumber;
    QTest::newRow("inf") << inf;
}

void tst_TrackBar::badStepIgnored()
{
    QFETCH(double, step);
    Bar b;
    b.bar.setStep(step);
    QCOMPARE(b.bar.step(), 5.0);
    QTest::keyClick(&b.bar, Qt::Key_Up);
    QCOMPARE(b.bar.position(), 15.0);
}

// The power range switch: Maximum, SnapMargin and Step change and the next move uses them.
void tst_TrackBar::rangeChangesApplyToNextMove()
{
    Bar b(0, 100, 5, 1, 10);
    b.bar.setMaximum(1000);
    b.bar.setSnapMargin(10);
    b.bar.setStep(50);
    b.log.clear();
    QTest::keyClick(&b.bar, Qt::Key_Up);
    QCOMPARE(b.bar.position(), 60.0);
    QTest::keyClick(&b.bar, Qt::Key_End);
    QCOMPARE(b.bar.position(), 1000.0);

    const QPoint grab = b.bar.thumbRect().center();
    QTest::mousePress(&b.bar, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&b.bar, QPoint(grab.x(), b.yFor(258)));
    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, QPoint(grab.x(), b.yFor(258)));
    QCOMPARE(b.bar.position(), 250.0);
}

QTEST_MAIN(tst_TrackBar)
#include "tst_trackbar.moc"
