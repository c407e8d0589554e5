/*
 * Checks how decimal numbers typed by a user are read under different locales, and how a distance
 * value moves up and down in steps. Table-driven tests feed text through the parser alone, through
 * the separator swap followed by the parser, and through formatting, swap and parser in a round
 * trip. The C library's locale is set once before them, so a result that leaned on it instead of
 * on the QLocale passed in would show up. The distance tests use no table and no locale; they pin
 * the step sizes on either side of 1 and the effect of accumulated rounding.
 */
#include "core/Format.h"
#include "core/Inputs.h"
#include "core/NumberParse.h"

#include <QTest>

#include <clocale>
#include <cmath>

using namespace wtd;

// Qt Test finds the private slots through the meta-object and runs them in declaration order, with
// initTestCase first. A slot ending in _data is not a test itself: it fills the table for the slot
// of the same name, which then runs once per row.
class tst_NumberParse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void parse_data();
    void parse();
    void dialogText_data();
    void dialogText();
    void readsBackWhatIsWritten_data();
    void readsBackWhatIsWritten();
    void distanceSteps();
    void distanceWalkOfTenths();
};

// The program takes the C library's locale from the environment (QApplication does so); this test
// has no application object, so it does the same. Under a comma locale the C library would read
// "7.5" as 7.
void tst_NumberParse::initTestCase()
{
    // The empty name selects the environment's locale. If that locale is not installed, setlocale
    // changes nothing and the decimal point stays as it was.
    std::setlocale(LC_ALL, "");
    // Set this variable to the separator the run should have, for instance a comma, to prove that
    // the locale really took effect. A mismatch fails here and Qt Test then skips the test
    // functions. When it is unset or empty, nothing is checked.
    const QByteArray expected = qgetenv("WTD_C_DECIMAL_POINT");
    if (!expected.isEmpty())
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), expected);
}

void tst_NumberParse::parse_data()
{
    // Column names and types must match the QFETCH calls in parse(), and each row must fill the
    // columns in this order. In refused rows the 0.0 is only a filler, since the value is compared
    // only when the text is accepted.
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
    // Group separators are refused even where they are the locale's own, so a number has one
    // reading or none.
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
    // 1e-310 is representable, but only below the smallest normal double, about 2.2e-308, and
    // counts as refused just like a full underflow.
    QTest::newRow("subnormal") << pt << "1e-310" << false << 0.0;
    // A zero mantissa gives a true zero whatever the exponent, so this must not be mistaken for
    // the underflow of 1e-999.
    QTest::newRow("zero exponent huge") << pt << "0e-999" << true << 0.0;
    QTest::newRow("smallest normal")
        << pt << "2.2250738585072014e-308" << true << 2.2250738585072014e-308;
    QTest::newRow("plus comma exponent") << cm << "+2,5e1" << true << 25.0;
    QTest::newRow("minus comma") << cm << "-0,5" << true << -0.5;
    QTest::newRow("plus then minus") << pt << "+-1" << false << 0.0;
    const QString ar = QStringLiteral("ar_EG");
    // With ar_EG the separator is U+066B, yet the digits must be ASCII: the next row has the same
    // number in Arabic digits and is refused.
    QTest::newRow("arabic separator") << ar << QString::fromUtf8("12\u066B5") << true << 12.5;
    QTest::newRow("arabic digits")
        << ar << QString::fromUtf8("\u0661\u0662\u066B\u0665") << false << 0.0;
    QTest::newRow("arabic point") << ar << "12.5" << false << 0.0;
    QTest::newRow("arabic-indic digits") << pt << QString::fromUtf8("\u0661\u0662") << false << 0.0;
    QTest::newRow("fullwidth digit") << pt << QString::fromUtf8("\uFF11") << false << 0.0;
    // 5002 characters that still make an ordinary value: length alone is no ground for refusal.
    // The 400 nines below fail because they exceed the double range.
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
    // An empty optional must not be dereferenced. QCOMPARE returns from the function on a
    // mismatch, so here accepted also means that r holds a value.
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
    // Only the first point is swapped, giving two commas, which the parser refuses rather than
    // guessing which one is the decimal separator.
    QTest::newRow("comma 1.234,5") << "fr_FR"
                                   << "1.234,5"
                                   << "1,234,5" << false << 0.0;
    // The parser alone refuses this text under en_US; the swap beforehand is what makes it 12.5.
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
    QTest::newRow("comma 7,5") << "de_DE"
                               << "7,5"
                               << "7,5" << true << 7.5;
    QTest::newRow("comma blanks") << "de_DE"
                                  << " 3,25 "
                                  << " 3,25 " << true << 3.25;
    QTest::newRow("comma 2,5e1") << "fr_FR"
                                 << "2,5e1"
                                 << "2,5e1" << true << 25.0;
    QTest::newRow("comma 12.5 C") << "fr_FR"
                                  << "12.5"
                                  << "12,5" << true << 12.5;
    // Neither separator is the locale's: the text stays as typed.
    QTest::newRow("arabic 12.5") << "ar_EG"
                                 << "12.5"
                                 << "12.5" << false << 0.0;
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

// Whatever the locale, the one-decimal text the dialogs offer reads back as its value.
void tst_NumberParse::readsBackWhatIsWritten_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("point") << "en_US" << 12.5 << "12.5";
    QTest::newRow("german") << "de_DE" << 95.5 << "95,5";
    // Written without a group separator, because the parser would refuse one.
    QTest::newRow("french thousand") << "fr_FR" << 1000.0 << "1000,0";
    QTest::newRow("arabic") << "ar_EG" << 12.5 << QString::fromUtf8("12\u066B5");
    QTest::newRow("persian") << "fa_IR" << 3.0 << QString::fromUtf8("3\u066B0");
    QTest::newRow("swedish minus") << "sv_SE" << -2.5 << "-2,5";
    QTest::newRow("swiss thousand") << "de_CH" << 1000.0 << "1000.0";
}

void tst_NumberParse::readsBackWhatIsWritten()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    const QLocale l(locale);
    const QString written = format(u"%.1f", {value}, l);
    QCOMPARE(written, text);
    // Goes through the same swap as typed text, which must not spoil a text already in the
    // locale's form.
    const auto r = parseLocaleNumber(swapFirstOtherSeparator(written, l), l);
    QVERIFY(r.has_value());
    QCOMPARE(*r, value);
}

void tst_NumberParse::distanceSteps()
{
    QCOMPARE(distanceStepDown(1.5), 0.5);
    // Exactly 1.0 goes down by a tenth but up by a whole metre, so the two directions treat the
    // boundary differently.
    QCOMPARE(distanceStepDown(1.0), 0.9);
    QCOMPARE(distanceStepDown(2.0), 1.0);
    QCOMPARE(distanceStepUp(0.01), 0.1);
    // Below 0.1 the step lands on 0.1 instead of adding a tenth, which would give 0.15.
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
    // Plain comparisons are needed here: QCOMPARE on doubles is fuzzy and would take this value
    // for 1.0.
    QVERIFY(p < 1.0);
    QVERIFY(p > 0.9999999);
    p = distanceStepUp(p);
    QVERIFY(p > 1.09 && p < 1.1); // another tenth, not a metre
    // The value is now about 1.1, so the step is a metre. Going down, 2.1 and 1.1 both lose a
    // metre, and two steps return to the 0.1 that took eleven steps to leave.
    p = distanceStepUp(p);
    QVERIFY(std::abs(p - 2.1) < 1e-9);
    p = distanceStepDown(p);
    QVERIFY(std::abs(p - 1.1) < 1e-9);
    p = distanceStepDown(p);
    QVERIFY(std::abs(p - 0.1) < 1e-9);
}

// Generates a main() without an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_NumberParse)
#include "tst_numberparse.moc"
