#include "core/DisplayTexts.h"
#include "core/Inputs.h"
#include "core/SpokenTexts.h"

#include <QTest>

#include <cmath>

using namespace wtd;

class tst_DisplayTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void loudLevelIsRed();
    void columnsAreConsistent();
    void spokenTexts_data();
    void spokenTexts();
};

void tst_DisplayTexts::texts_data()
{
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected"); // in DisplayTexts' member order

    const QString cr(u'\r');
    QTest::newRow("start-up") << 10.0 << 90.0 << 2.0 << "en_US"
                              << QStringList {
                                     "10.0 W",
                                     "90.0 dB",
                                     "2.0 m",
                                     "Speaker Distance (SD)" + cr + "(SD = 2.0 meters)",
                                     "Sound Pressure Level at 1 m" + cr + "(dB SPL / 10 W / 1 m)",
                                     "Sound Pressure Level at SD" + cr + "(dB SPL / 10 W / 2 m)",
                                     "dB SPL / 2 m",
                                     "100 dBSPL",
                                     " 94 dBSPL"};
    QTest::newRow("under 1 m: hundredths")
        << 100.0 << 95.0 << 0.5 << "en_US"
        << QStringList {"100.0 W",
                        "95.0 dB",
                        "0.50 m",
                        "Speaker Distance (SD)" + cr + "(SD = 0.5 meter)",
                        "Sound Pressure Level at 1 m" + cr + "(dB SPL / 100 W / 1 m)",
                        "Sound Pressure Level at SD" + cr + "(dB SPL / 100 W / 0.50 m)",
                        "dB SPL / 0.50 m",
                        "115 dBSPL",
                        "121 dBSPL"};
    QTest::newRow("1 m: one meter, tenths")
        << 1.0 << 80.0 << 1.0 << "en_US"
        << QStringList {"1.0 W",
                        "80.0 dB",
                        "1.0 m",
                        "Speaker Distance (SD)" + cr + "(SD = 1.0 meter)",
                        "Sound Pressure Level at 1 m" + cr + "(dB SPL / 1 W / 1 m)",
                        "Sound Pressure Level at SD" + cr + "(dB SPL / 1 W / 1 m)",
                        "dB SPL / 1 m",
                        " 80 dBSPL",
                        " 80 dBSPL"};
    QTest::newRow("0 W: no levels")
        << 0.0 << 90.0 << 2.0 << "en_US"
        << QStringList {"0.0 W",
                        "90.0 dB",
                        "2.0 m",
                        "Speaker Distance (SD)" + cr + "(SD = 2.0 meters)",
                        "Sound Pressure Level at 1 m" + cr + "(dB SPL / 0 W / 1 m)",
                        "Sound Pressure Level at SD" + cr + "(dB SPL / 0 W / 2 m)",
                        "dB SPL / 2 m",
                        "-",
                        "-"};
    QTest::newRow("comma locale") << 12.5 << 95.5 << 0.25 << "de_DE"
                                  << QStringList {"12,5 W",
                                                  "95,5 dB",
                                                  "0,25 m",
                                                  "Speaker Distance (SD)" + cr + "(SD = 0,3 meter)",
                                                  "Sound Pressure Level at 1 m" + cr
                                                      + "(dB SPL / 13 W / 1 m)",
                                                  "Sound Pressure Level at SD" + cr
                                                      + "(dB SPL / 13 W / 0,25 m)",
                                                  "dB SPL / 0,25 m",
                                                  "106 dBSPL",
                                                  "119 dBSPL"};
}

void tst_DisplayTexts::texts()
{
    QFETCH(double, power);
    QFETCH(double, sensitivity);
    QFETCH(double, distance);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);

    const DisplayTexts t =
        displayTexts(computeLevels(power, sensitivity, distance), QLocale(locale));
    const QStringList got {t.input(Input::Power),
                           t.input(Input::Sensitivity),
                           t.input(Input::Distance),
                           t.distanceDescription,
                           t.level1mDescription,
                           t.levelXmDescription,
                           t.distanceMeterCaption,
                           t.level1m,
                           t.levelXm};
    QCOMPARE(got, expected);
}

void tst_DisplayTexts::loudLevelIsRed()
{
    QCOMPARE(levelColor(119.99), clLime);
    QCOMPARE(levelColor(kLoudLevelDb), clRed);
    QCOMPARE(levelColor(140), clRed);
}

// Each column's start position lies in its range, its spinner steps move the way they say, and
// the level value it feeds is its own.
void tst_DisplayTexts::columnsAreConsistent()
{
    int index = 0;
    for (const InputColumn &c : inputColumns()) {
        QCOMPARE(int(c.input), index++);
        QCOMPARE(&inputColumn(c.input), &c);
        QVERIFY(c.minimum < c.maximum);
        QVERIFY(c.position >= c.minimum && c.position <= c.maximum);
        QVERIFY(c.stepUp(c.position) > c.position);
        QVERIFY(c.stepDown(c.position) < c.position);
    }
    LevelValues v;
    v.ElecPower = 1;
    v.SpeakerSensitivity = 2;
    v.SpeakerDistance = 3;
    QCOMPARE(v.*inputColumn(Input::Power).level, 1.0);
    QCOMPARE(v.*inputColumn(Input::Sensitivity).level, 2.0);
    QCOMPARE(v.*inputColumn(Input::Distance).level, 3.0);
}

void tst_DisplayTexts::spokenTexts_data()
{
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("locale");
    // The three sliders, then the two level meters.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("start-up") << 10.0 << 90.0 << 2.0 << "en_US"
                              << QStringList {"10.0 watts: 100 dB SPL at 1 metre, 94 at 2 metres",
                                              "90.0 dB: 100 dB SPL at 1 metre, 94 at 2 metres",
                                              "2.0 metres: 100 dB SPL at 1 metre, 94 at 2 metres",
                                              "100 dB SPL", "94 dB SPL at 2 metres"};
    // One metre is singular where it is said as "1"; below 1 m hundredths, trailing zeros dropped
    // in the levels part.
    QTest::newRow("at 1 m") << 1.0 << 80.0 << 1.0 << "en_US"
                            << QStringList {"1.0 watts: 80 dB SPL at 1 metre, 80 at 1 metre",
                                            "80.0 dB: 80 dB SPL at 1 metre, 80 at 1 metre",
                                            "1.0 metres: 80 dB SPL at 1 metre, 80 at 1 metre",
                                            "80 dB SPL", "80 dB SPL at 1 metre"};
    QTest::newRow("under 1 m") << 100.0 << 95.0 << 0.5 << "en_US"
                               << QStringList {
                                      "100.0 watts: 115 dB SPL at 1 metre, 121 at 0.5 metres",
                                      "95.0 dB: 115 dB SPL at 1 metre, 121 at 0.5 metres",
                                      "0.50 metres: 115 dB SPL at 1 metre, 121 at 0.5 metres",
                                      "115 dB SPL", "121 dB SPL at 0.5 metres"};
    // Halves away from zero, as the level labels round: 92.5 reads 93 (glibc would say 92).
    QTest::newRow("half rounds up")
        << std::pow(10.0, 0.25) << 90.0 << 2.0 << "en_US"
        << QStringList {"1.8 watts: 93 dB SPL at 1 metre, 86 at 2 metres",
                        "90.0 dB: 93 dB SPL at 1 metre, 86 at 2 metres",
                        "2.0 metres: 93 dB SPL at 1 metre, 86 at 2 metres", "93 dB SPL",
                        "86 dB SPL at 2 metres"};
    QTest::newRow("comma locale") << 12.5 << 95.5 << 2.5 << "fr_FR"
                                  << QStringList {
                                         "12,5 watts: 106 dB SPL at 1 metre, 99 at 2,5 metres",
                                         "95,5 dB: 106 dB SPL at 1 metre, 99 at 2,5 metres",
                                         "2,5 metres: 106 dB SPL at 1 metre, 99 at 2,5 metres",
                                         "106 dB SPL", "99 dB SPL at 2,5 metres"};
    QTest::newRow("0 W: no levels")
        << 0.0 << 90.0 << 2.0 << "en_US"
        << QStringList {"0.0 watts: no sound level", "90.0 dB: no sound level",
                        "2.0 metres: no sound level", "no level", "no level"};
}

// What a screen reader says of each slider and level meter: the numbers as the window shows them.
void tst_DisplayTexts::spokenTexts()
{
    QFETCH(double, power);
    QFETCH(double, sensitivity);
    QFETCH(double, distance);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    const QLocale l(locale);
    const LevelValues v = computeLevels(power, sensitivity, distance);
    const QStringList spoken {
        spokenInput(Input::Power, v, l), spokenInput(Input::Sensitivity, v, l),
        spokenInput(Input::Distance, v, l), spokenLevelAt1m(v, l), spokenLevelAtDistance(v, l)};
    QCOMPARE(spoken, expected);
    // The level labels show the same numbers.
    if (v.sound) {
        const DisplayTexts t = displayTexts(v, l);
        QVERIFY(spoken[3].startsWith(t.level1m.trimmed().chopped(5)));
        QVERIFY(spoken[4].startsWith(t.levelXm.trimmed().chopped(5)));
    }
}

QTEST_GUILESS_MAIN(tst_DisplayTexts)
#include "tst_displaytexts.moc"
