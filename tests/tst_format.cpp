#include "core/Format.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <random>

using wtd::format;

class tst_Format : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void texts_data();
    void texts();
    void noGroupSeparator();
    void writeFixedAsFormatFixed_data();
    void writeFixedAsFormatFixed();
};

// As the program does: the C library's locale from the environment, which must not matter.
void tst_Format::initTestCase()
{
    std::setlocale(LC_ALL, "");
}

void tst_Format::texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Halves go away from zero, unlike printf.
    QTest::newRow("half up 2.5") << "C"
                                 << "%.0f" << 2.5 << "3";
    QTest::newRow("half up 0.5") << "C"
                                 << "%.0f" << 0.5 << "1";
    QTest::newRow("half 0.125") << "C"
                                << "%.2f" << 0.125 << "0.13";
    QTest::newRow("negative half") << "C"
                                   << "%.0f" << -2.5 << "-3";
    QTest::newRow("width pads") << "C"
                                << "%3.0f dBSPL" << 93.9794 << " 94 dBSPL";
    QTest::newRow("width reached") << "C"
                                   << "%3.0f dBSPL" << 100.0 << "100 dBSPL";
    QTest::newRow("width never cuts") << "C"
                                      << "%3.1f W" << 1000.0 << "1000.0 W";
    QTest::newRow("left align") << "C"
                                << "%-5.1f|" << 2.0 << "2.0  |";
    QTest::newRow("default precision") << "C"
                                       << "%f" << 1.0 << "1.00";
    QTest::newRow("g integer") << "C"
                               << "%g W" << 50.0 << "50 W";
    QTest::newRow("g fraction") << "C"
                                << "%g m" << 5.01 << "5.01 m";
    QTest::newRow("comma") << "fr_FR"
                           << "%3.1f dB" << 90.0 << "90,0 dB";
    QTest::newRow("comma g") << "de_DE"
                             << "%g" << 0.5 << "0,5";
    // ASCII digits and sign everywhere; only the separator is the locale's.
    QTest::newRow("arabic") << "ar_EG"
                            << "%3.1f W" << 12.5 << QString::fromUtf8("12\u066B5 W");
    QTest::newRow("arabic whole") << "ar_EG"
                                  << "%.0f dB" << 94.0 << "94 dB";
    QTest::newRow("arabic g") << "ar_EG"
                              << "%g" << 0.5 << QString::fromUtf8("0\u066B5");
    QTest::newRow("swedish minus") << "sv_SE"
                                   << "%.1f" << -2.5 << "-2,5";
    QTest::newRow("percent") << "C"
                             << "%.0f%%" << 50.0 << "50%";
    QTest::newRow("no argument left") << "C"
                                      << "%.1f %.1f" << 1.0 << "1.0 %.1f";
}

void tst_Format::texts()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(format(pattern, {value}, QLocale(locale)), expected);
}

void tst_Format::noGroupSeparator()
{
    QCOMPARE(format(u"%3.1f W", {1000.0}, QLocale(QLocale::English, QLocale::UnitedStates)),
             QStringLiteral("1000.0 W"));
    QCOMPARE(format(u"%.2f", {12345.625}, QLocale(QLocale::German)), QStringLiteral("12345,63"));
    QCOMPARE(format(u"A%sB", {QStringLiteral("\r")}), QStringLiteral("A\rB"));
    QCOMPARE(format(u"%s dB", {QStringLiteral("40")}), QStringLiteral("40 dB"));
    // A string where a number is expected is written back as the pattern stands.
    QCOMPARE(format(u"%d", {QStringLiteral("x")}), QStringLiteral("%d"));
}

// The text tables write their numbers without QLocale: the same text as formatFixed, halves away
// from zero, whatever the value.
void tst_Format::writeFixedAsFormatFixed_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");

    const struct
    {
        const char *name;
        double value;
        int decimals;
    } rows[] = {
        {"tie up", 2.5, 0},
        {"tie to even would go down", 0.125, 2},
        {"tie carries into a new digit", 9.5, 0},
        {"tie carries through nines", 99.95, 1}, // not a tie: 99.9500000000000028...
        {"exact tie through nines", 999.875, 2},
        {"negative tie", -2.5, 0},
        {"negative tie carries", -9.5, 0},
        {"negative rounds to zero", -0.04, 1},
        {"negative zero", -0.0, 1},
        {"zero", 0.0, 2},
        {"nearly a tie below", 2.675, 2},
        {"small, many decimals", 0.00031415926, 6},
        {"tiny", 1.234e-30, 32},
        {"large", 123456789.0625, 3},
        {"huge", 1e300, 1},
        {"whole, no decimals", 1234.0, 0},
    };
    for (const auto &r : rows) {
        QTest::addRow("%s", r.name) << "C" << r.value << r.decimals;
        QTest::addRow("%s, German", r.name) << "de_DE" << r.value << r.decimals;
    }
    QTest::newRow("arabic separator") << "ar_EG" << 12.345 << 2;
    QTest::newRow("arabic tie") << "ar_EG" << 0.5 << 0;
}

void tst_Format::writeFixedAsFormatFixed()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    const QLocale l(locale);
    const std::string point = l.decimalPoint().toStdString();
    const auto written = [&](double v, int n) {
        char buffer[512];
        const char *end = wtd::writeFixed(buffer, buffer + sizeof buffer, v, n, point);
        return QString::fromUtf8(buffer, end - buffer);
    };
    QCOMPARE(written(value, decimals), wtd::formatFixed(value, decimals, l));

    // And values near it, ties of every scale among them, at the decimals around.
    std::mt19937_64 random(qHash(QTest::currentDataTag()));
    std::uniform_int_distribution<int> digits(0, 8);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 200; ++i) {
        const int n = digits(random);
        const double v = i % 2 ? value * (1 + unit(random) * 1e-3)
                               : std::ldexp(std::round(unit(random) * 4096), -digits(random));
        QCOMPARE(written(v, n), wtd::formatFixed(v, n, l));
    }
}

QTEST_APPLESS_MAIN(tst_Format)
#include "tst_format.moc"
