#include "core/DisplayTexts.h"
#include "core/Inputs.h"

#include <QTest>

using namespace wtd;

class tst_DisplayTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void loudLevelIsRed();
    void columnsAreConsistent();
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

    LevelValues v;
    const bool hasLevels = computeLevels(v, power, sensitivity, distance);
    const DisplayTexts t = displayTexts(v, hasLevels, QLocale(locale));
    const QStringList got {t.power,
                           t.sensitivity,
                           t.distance,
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

QTEST_GUILESS_MAIN(tst_DisplayTexts)
#include "tst_displaytexts.moc"
