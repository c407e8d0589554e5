#include "core/Inputs.h"
#include "core/NumberParse.h"

#include <QTest>

#include <cmath>

using namespace wtd;

class tst_NumberParse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void dialogText_data();
    void dialogText();
    void distanceSteps();
    void distanceWalkOfTenths();
};

void tst_NumberParse::parse_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    const QString pt = QStringLiteral("en_US"), cm = QStringLiteral("fr_FR");
    QTest::newRow("plain") << pt << "12.5" << true << 12.5;
    QTest::newRow("blanks around") << pt << "  12.5 \t" << true << 12.5;
    QTest::newRow("sign plus") << pt << "+3" << true << 3.0;
    QTest::newRow("sign minus") << pt << "-3" << true << -3.0;
    QTest::newRow("exponent") << pt << "1e2" << true << 100.0;
    QTest::newRow("exponent signed") << pt << "2.5E-1" << true << 0.25;
    QTest::newRow("leading separator") << pt << ".5" << true << 0.5;
    QTest::newRow("trailing separator") << pt << "5." << true << 5.0;
    QTest::newRow("comma locale") << cm << "12,5" << true << 12.5;
    QTest::newRow("comma locale point") << cm << "12.5" << false << 0.0;
    QTest::newRow("point locale comma") << pt << "12,5" << false << 0.0;
    QTest::newRow("empty") << pt << "" << false << 0.0;
    QTest::newRow("blanks only") << pt << "   " << false << 0.0;
    QTest::newRow("sign only") << pt << "-" << false << 0.0;
    QTest::newRow("separator only") << pt << "." << false << 0.0;
    QTest::newRow("group separator") << pt << "1,234.5" << false << 0.0;
    QTest::newRow("group separator comma") << cm << "1 234,5" << false << 0.0;
    QTest::newRow("nan") << pt << "nan" << false << 0.0;
    QTest::newRow("inf") << pt << "inf" << false << 0.0;
    QTest::newRow("infinity") << pt << "-Infinity" << false << 0.0;
    QTest::newRow("hex") << pt << "0x10" << false << 0.0;
    QTest::newRow("trailing letters") << pt << "12abc" << false << 0.0;
    QTest::newRow("inner blank") << pt << "1 2" << false << 0.0;
    QTest::newRow("two signs") << pt << "--1" << false << 0.0;
    QTest::newRow("exponent without digits") << pt << "1e" << false << 0.0;
    QTest::newRow("overflow") << pt << "1e999" << false << 0.0;
    QTest::newRow("underflow") << pt << "1e-999" << false << 0.0;
    QTest::newRow("arabic-indic digits") << pt << QString::fromUtf8("\u0661\u0662") << false << 0.0;
    QTest::newRow("fullwidth digit") << pt << QString::fromUtf8("\uFF11") << false << 0.0;
    QTest::newRow("long digits") << pt << QString(5000, u'1').prepend(QStringLiteral("0.")) << true
                                 << 0.11111111111111111;
    QTest::newRow("long overflow") << pt << QString(400, u'9') << false << 0.0;
}

void tst_NumberParse::parse()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    const auto r = parseLocaleNumber(text, QLocale(locale));
    QCOMPARE(r.has_value(), accepted);
    if (accepted) {
        QVERIFY(std::isfinite(*r));
        QCOMPARE(*r, value);
    }
}

// What the value dialogs do with a typed text: swap one separator, then read.
void tst_NumberParse::dialogText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("swapped");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    QTest::newRow("comma 12.5") << "fr_FR"
                                << "12.5"
                                << "12,5" << true << 12.5;
    QTest::newRow("comma 12,5") << "fr_FR"
                                << "12,5"
                                << "12,5" << true << 12.5;
    QTest::newRow("comma 1.234,5") << "fr_FR"
                                   << "1.234,5"
                                   << "1,234,5" << false << 0.0;
    QTest::newRow("point 12,5") << "en_US"
                                << "12,5"
                                << "12.5" << true << 12.5;
    QTest::newRow("point 1,2,3") << "en_US"
                                 << "1,2,3"
                                 << "1.2,3" << false << 0.0;
    QTest::newRow("point 1e2") << "en_US"
                               << "1e2"
                               << "1e2" << true << 100.0;
    QTest::newRow("comma 1e2") << "de_DE"
                               << "1e2"
                               << "1e2" << true << 100.0;
    QTest::newRow("comma 1.5e1") << "de_DE"
                                 << "1.5e1"
                                 << "1,5e1" << true << 15.0;
}

void tst_NumberParse::dialogText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, swapped);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    const QLocale l(locale);
    const QString s = swapFirstOtherSeparator(text, l);
    QCOMPARE(s, swapped);
    const auto r = parseLocaleNumber(s, l);
    QCOMPARE(r.has_value(), accepted);
    if (accepted)
        QCOMPARE(*r, value);
}

void tst_NumberParse::distanceSteps()
{
    QCOMPARE(distanceStepDown(1.5), 0.5);
    QCOMPARE(distanceStepDown(1.0), 0.9);
    QCOMPARE(distanceStepDown(2.0), 1.0);
    QCOMPARE(distanceStepUp(0.01), 0.1);
    QCOMPARE(distanceStepUp(0.05), 0.1);
    QCOMPARE(distanceStepUp(0.1), 0.2); // the test against 0.1 is strict
    QCOMPARE(distanceStepUp(1.0), 2.0);
    QVERIFY(distanceStepDown(0.1) < 0.01); // about 0: below the slider's minimum
}

// Tenths from 0.1 m gather rounding error: the ninth step lands a hair below 1 m.
void tst_NumberParse::distanceWalkOfTenths()
{
    double p = 0.1;
    for (int i = 0; i < 9; ++i)
        p = distanceStepUp(p);
    QVERIFY(p < 1.0);
    QVERIFY(p > 0.9999999);
    p = distanceStepUp(p);
    QVERIFY(p > 1.09 && p < 1.1); // another tenth, not a metre
    p = distanceStepUp(p);
    QVERIFY(std::abs(p - 2.1) < 1e-9);
    p = distanceStepDown(p);
    QVERIFY(std::abs(p - 1.1) < 1e-9);
    p = distanceStepDown(p);
    QVERIFY(std::abs(p - 0.1) < 1e-9);
}

QTEST_APPLESS_MAIN(tst_NumberParse)
#include "tst_numberparse.moc"
